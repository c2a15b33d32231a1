#include "Clock.h"

#include <chrono>
#include <cmath>

namespace sourcesafe {

namespace {
constexpr double kUnixEpoch = 25569.0;  // 1970-01-01 as a TDateTime
constexpr double kSecondsPerDay = 86400.0;

long UtcOffsetAt(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}
}  // namespace

TDateTime FromUnixSeconds(double seconds) {
  auto whole = static_cast<std::time_t>(std::floor(seconds));
  return kUnixEpoch + (seconds + static_cast<double>(UtcOffsetAt(whole))) / kSecondsPerDay;
}

double ToUnixSeconds(TDateTime date) {
  double local = (date - kUnixEpoch) * kSecondsPerDay;
  // The offset of the moment itself; near a DST switch the guess is refined once.
  double guess = local - static_cast<double>(UtcOffsetAt(static_cast<std::time_t>(local)));
  return local - static_cast<double>(UtcOffsetAt(static_cast<std::time_t>(guess)));
}

TDateTime Now() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return FromUnixSeconds(std::chrono::duration<double>(now).count());
}

}  // namespace sourcesafe
