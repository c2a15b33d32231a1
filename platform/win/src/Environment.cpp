/*
 * Uses QRV_PREFIX as the prefix folder when it is set and not empty, else a dot folder under HOME,
 * or under /tmp without a HOME.
 */
#include "win/Environment.h"

#include <cstdlib>

namespace win {

std::filesystem::path EnvironmentPrefix() { return EnvironmentPrefixText(); }

std::string EnvironmentPrefixText() {
  if (const char* prefix = std::getenv("QRV_PREFIX"); prefix && *prefix) return prefix;
  const char* home = std::getenv("HOME");
  return (std::filesystem::path(home && *home ? home : "/tmp") / ".quorvane").string();
}

void SetEnvironmentPrefix(const std::filesystem::path& prefix) {
  ::setenv("QRV_PREFIX", prefix.c_str(), 1);
}

}  // namespace win
