/*
 * Converts date-times to and from calendar fields, text, time_t and file times. A TDateTime counts
 * days from 30 December 1899 and carries the time of day as its fraction. Decoding goes through
 * Split, which separates day and milliseconds, and Compose joins date and time again.
 * DateFormatter writes text from format strings, while TryDate and TryTime read it through
 * Numbers. The format strings and separators are shared mutable globals used in both directions,
 * so changing one affects output and can affect what input is accepted.
 */
#include "rtl/DateTime.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <vector>

#include "rtl/Exception.h"
#include "rtl/Strings.h"

namespace rtl {

// Also decides the order in which TryDate reads day, month and year.
std::string ShortDateFormat = "dd/mm/yyyy";
std::string LongDateFormat = "dd mmmm yyyy";
std::string ShortTimeFormat = "hh:nn";
std::string LongTimeFormat = "hh:nn:ss";
char DateSeparator = '/';
char TimeSeparator = ':';
std::string TimeAMString = "AM";
std::string TimePMString = "PM";
const char* const ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[12] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
const char* const ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

namespace {

constexpr long long kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the very end, where it shifts no other month.
  y -= m <= 2;
  // Integer division rounds toward zero; subtracting 399 first makes it round down for negative
  // years, which keeps yoe within 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March gives 0 and 1 January gives 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 Gregorian years have 146097 days, and 719468 days lie between 1 March of year 0 and 1
  // January 1970.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Exact inverse of DaysFromCivil: finds the 400-year era, the year within it, then the March-based
// month and day.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Month index 0 is March, so 0..9 become March to December and 10..11 become January and
  // February, which the next line moves into the following calendar year.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// Equals -25569, so 1 January 1970 is day 25569 as a TDateTime.
const long long kEpochDays = DaysFromCivil(1899, 12, 30);

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table directly and must be 1..12; TryEncodeDate tests it before calling.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The day number and the milliseconds since midnight of a TDateTime.
void Split(TDateTime dateTime, long long& days, long long& ms) {
  // NaN and infinity have no integer value to cast to, so they are treated as day 0 at midnight.
  if (!std::isfinite(dateTime)) dateTime = 0;
  const double whole = std::trunc(dateTime);
  days = static_cast<long long>(whole);
  // The fraction counts forward from midnight even for negative values: -1.25 is day -1 at 06:00,
  // giving 21600000 ms.
  ms = std::llround(std::fabs(dateTime - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {  // rounding reached the next midnight
    ms = 0;
    // The carry moves away from zero in the direction of the value's sign: 1.9999999999 becomes
    // day 2 at midnight. Without it the hour could come out as 24.
    days += dateTime < 0 ? -1 : 1;
  }
}

// Counterpart of Split: before day 0 the time is subtracted, so day -1 with 0.25 gives -1.25,
// which Split reads back as 06:00 of day -1.
TDateTime Compose(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

TDateTime FromTm(const std::tm& tm, int ms) {
  // tm_sec can be 60 in a leap second, which EncodeTime would reject with an exception, hence the
  // cap at 59.
  return Compose(EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                 EncodeTime(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), ms));
}

std::string Padded(int value, int digits) {
  std::string s = std::to_string(value);
  // Only pads; a value with more digits than asked for is written whole.
  if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  return s;
}

bool StartsWithNoCase(std::string_view s, std::size_t pos, std::string_view prefix) {
  // pos must not exceed s.size(), or the unsigned subtraction would wrap around.
  return s.size() - pos >= prefix.size() && SameText(s.substr(pos, prefix.size()), prefix);
}

// Does the format ask for a 12-hour clock (an am/pm, a/p or ampm outside quotes)?
bool UsesTwelveHours(std::string_view format) {
  char quote = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote) {
      // Only the quote character that opened the text closes it, so the other kind may appear
      // inside.
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (StartsWithNoCase(format, i, "am/pm") || StartsWithNoCase(format, i, "a/p") ||
               StartsWithNoCase(format, i, "ampm")) {
      return true;
    }
  }
  return false;
}

// Writes one date-time by a format string. The fields are decoded once in the constructor, and
// Append calls itself for tokens that stand for one of the global formats, so nested formats print
// the same instant.
class DateFormatter {
 public:
  explicit DateFormatter(TDateTime dateTime) : dateTime_(dateTime) {
    DecodeDate(dateTime, year_, month_, day_);
    DecodeTime(dateTime, hour_, minute_, second_, ms_);
  }

  void Append(std::string_view format, std::string& out, int depth = 0) {
    // The caller's format runs at depth 0 and two nested levels are expanded. A ShortDateFormat
    // containing "c" would otherwise recurse forever.
    if (depth > 2) return;  // formats naming formats: no loops
    // Decided for each format string on its own: an am/pm marker in the outer format does not
    // switch a nested LongTimeFormat to 12 hours.
    const bool twelve = UsesTwelveHours(format);
    bool afterHour = false;
    std::size_t i = 0;
    while (i < format.size()) {
      const char c = format[i];
      const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
      auto run = [&]() {  // length of the run of this letter
        std::size_t n = 1;
        while (i + n < format.size() && (format[i + n] | 0x20) == lower) ++n;
        return n;
      };
      bool hour = false;
      if (c == '\'' || c == '"') {
        const auto close = format.find(c, i + 1);
        // A quote that is never closed runs to the end of the format; i then lies past the end and
        // the loop stops.
        const std::size_t end = close == std::string_view::npos ? format.size() : close;
        out.append(format.substr(i + 1, end - i - 1));
        i = end + 1;
      } else if (StartsWithNoCase(format, i, "am/pm")) {
        // The case of the first letter decides the case of the whole marker.
        const bool upper = c == 'A';
        out += hour_ < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
        i += 5;
      } else if (StartsWithNoCase(format, i, "a/p")) {
        out += hour_ < 12 ? (c == 'A' ? 'A' : 'a') : (c == 'A' ? 'P' : 'p');
        i += 3;
      } else if (StartsWithNoCase(format, i, "ampm")) {
        // Unlike the two markers above, this one writes the configurable strings.
        out += hour_ < 12 ? TimeAMString : TimePMString;
        i += 4;
      } else if (lower == 'c') {
        Append(ShortDateFormat, out, depth + 1);
        // At exactly midnight only the date is written.
        if (hour_ || minute_ || second_ || ms_) {
          out += ' ';
          Append(LongTimeFormat, out, depth + 1);
        }
        ++i;
      } else if (lower == 'd') {
        const std::size_t n = run();
        if (n == 1) out += std::to_string(day_);
        if (n == 2) out += Padded(day_, 2);
        // DayOfWeek returns 1 for Sunday, while the name tables start at 0.
        if (n == 3) out += ShortDayNames[DayOfWeek(dateTime_) - 1];
        if (n == 4) out += LongDayNames[DayOfWeek(dateTime_) - 1];
        if (n == 5) Append(ShortDateFormat, out, depth + 1);
        if (n >= 6) Append(LongDateFormat, out, depth + 1);
        // At most six letters are consumed; a longer run starts a new token with the rest.
        i += std::min<std::size_t>(n, 6);
      } else if (lower == 'm') {
        const std::size_t n = std::min<std::size_t>(run(), 4);
        // One or two m's after an hour are minutes, as in "hh:mm"; three or four name the month
        // even there.
        if (afterHour && n <= 2) {
          out += n == 1 ? std::to_string(minute_) : Padded(minute_, 2);
        } else {
          if (n == 1) out += std::to_string(month_);
          if (n == 2) out += Padded(month_, 2);
          if (n == 3) out += ShortMonthNames[month_ - 1];
          if (n == 4) out += LongMonthNames[month_ - 1];
        }
        i += n;
      } else if (lower == 'y') {
        const std::size_t n = run();
        // The whole run is consumed: up to two letters give 24 for 2024, three or more give at
        // least four digits.
        out += n <= 2 ? Padded(year_ % 100, 2) : Padded(year_, 4);
        i += n;
      } else if (lower == 'h') {
        const std::size_t n = std::min<std::size_t>(run(), 2);
        int h = hour_;
        // On a 12-hour clock both 0 and 12 show as 12, and 13 shows as 1.
        if (twelve) h = h % 12 == 0 ? 12 : h % 12;
        out += n == 1 ? std::to_string(h) : Padded(h, 2);
        i += n;
        hour = true;
      } else if (lower == 'n') {
        const std::size_t n = std::min<std::size_t>(run(), 2);
        out += n == 1 ? std::to_string(minute_) : Padded(minute_, 2);
        i += n;
      } else if (lower == 's') {
        const std::size_t n = std::min<std::size_t>(run(), 2);
        out += n == 1 ? std::to_string(second_) : Padded(second_, 2);
        i += n;
      } else if (lower == 'z') {
        const std::size_t n = run();
        // With 7 milliseconds, "z" gives 7 and "zzz" gives 007.
        out += n >= 3 ? Padded(ms_, 3) : std::to_string(ms_);
        i += n >= 3 ? 3 : 1;
      } else if (lower == 't') {
        const std::size_t n = std::min<std::size_t>(run(), 2);
        Append(n == 1 ? ShortTimeFormat : LongTimeFormat, out, depth + 1);
        i += n;
      } else if (c == '/') {
        out += DateSeparator;
        ++i;
      } else if (c == ':') {
        out += TimeSeparator;
        ++i;
      } else {
        out += c;
        ++i;
      }
      // A blank or separator between h and m keeps m meaning minutes ("hh:mm").
      if (hour) {
        afterHour = true;
      } else if (std::isalpha(static_cast<unsigned char>(c))) {
        // Looks at the first character of the token just handled, so any other letter ends the
        // hour context, while quoted text leaves it alone: in "hh'h'mm" the mm is still minutes.
        afterHour = false;
      }
    }
  }

 private:
  TDateTime dateTime_;
  int year_, month_, day_, hour_, minute_, second_, ms_;
};

// Reads numbers joined by the date separator, the time separator or a dot, and sets end to where
// reading stopped. Blanks after a number are consumed too, so "12/03/2024 10:30" gives 12, 3 and
// 2024 with end at the "1" of "10:30".
std::vector<int> Numbers(std::string_view s, std::size_t& end) {
  std::vector<int> numbers;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size() || s[i] < '0' || s[i] > '9') break;
    long value = 0;
    // Stopping once the value reaches 100000 keeps it from overflowing; further digits stay unread
    // and, not being a separator, end the list.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && value < 100000)
      value = value * 10 + (s[i++] - '0');
    numbers.push_back(static_cast<int>(value));
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && (s[i] == DateSeparator || s[i] == TimeSeparator || s[i] == '.')) {
      ++i;
    } else {
      break;
    }
  }
  end = i;
  return numbers;
}

bool TryDate(std::string_view s, TDateTime& date, std::size_t& end) {
  std::size_t stop = 0;
  std::vector<int> n = Numbers(s, stop);
  // Set even on failure, so end then tells only where number reading stopped.
  end = stop;
  if (n.size() < 2 || n.size() > 3) return false;
  // The order of day, month and year as the short date format gives it.
  std::string order;
  // Collects the first appearance of each letter: "dd/mm/yyyy" gives "dmy" and "yyyy-mm-dd" gives
  // "ymd".
  for (char c : ShortDateFormat) {
    const char lower = static_cast<char>(c | 0x20);
    if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == std::string::npos) {
      order += lower;
    }
  }
  // A format that lacks one of the three letters falls back to day, month, year, so order has an
  // entry for each number and find('y') below succeeds.
  if (order.size() != 3) order = "dmy";
  int year = 0, month = 0, day = 0;
  // Two numbers mean day and month of the current local year; removing 'y' keeps the order aligned
  // with the numbers, "mdy" becoming "md".
  if (n.size() == 2) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    year = tm.tm_year + 1900;
    order.erase(order.find('y'), 1);
  }
  for (std::size_t i = 0; i < n.size(); ++i) {
    if (order[i] == 'd') day = n[i];
    if (order[i] == 'm') month = n[i];
    if (order[i] == 'y') {
      year = n[i];
      // Two-digit years fall in 1950..2049: 49 becomes 2049 and 50 becomes 1950.
      if (year < 100) year += year < 50 ? 2000 : 1900;
    }
  }
  // Impossible dates such as 31 February are refused here.
  return TryEncodeDate(year, month, day, date);
}

bool TryTime(std::string_view s, TDateTime& time) {
  std::size_t end = 0;
  std::vector<int> n = Numbers(s, end);
  if (n.empty() || n.size() > 3) return false;
  // Text such as "5 pm" passes this test, because end stops at the "p".
  if (n.size() == 1 && end == s.size()) return false;  // a lone number is no time
  std::string rest = Trim(s.substr(end));
  int hour = n[0];
  if (!rest.empty()) {
    // Plain "pm" and "am" are accepted in any case, even when the configurable strings differ.
    const bool pm = SameText(rest, TimePMString) || SameText(rest, "pm");
    const bool am = SameText(rest, TimeAMString) || SameText(rest, "am");
    if (!pm && !am) return false;
    if (hour < 1 || hour > 12) return false;
    // The remainder turns 12 into 0 first, so 12 am is 0, 12 pm is 12 and 5 pm is 17.
    hour = hour % 12 + (pm ? 12 : 0);
  }
  // Missing minutes and seconds count as 0.
  return TryEncodeTime(hour, n.size() > 1 ? n[1] : 0, n.size() > 2 ? n[2] : 0, 0, time);
}

[[noreturn]] void NotValid(std::string_view s, const char* what) {
  std::string message = "'";
  message += s;
  message += "' is not a valid ";
  message += what;
  throw EConvertError(message);
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Returns false and leaves date untouched unless the fields form a real date in years 1 to 9999.
// The month is tested before DaysInMonth uses it as an index. 1 January 1900 gives 2.
bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    return false;
  }
  date = static_cast<double>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    return false;
  }
  // Gives the fraction of a day: 06:00 is 21600000 of 86400000 ms, or 0.25. As in TryEncodeDate,
  // the output is written only on success.
  time =
      static_cast<double>(((hour * 60LL + minute) * 60 + second) * 1000 + millisecond) / kMsPerDay;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date))
    throw EConvertError("Invalid argument to date encode");
  return date;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  TDateTime time = 0;
  if (!TryEncodeTime(hour, minute, second, millisecond, time)) {
    throw EConvertError("Invalid argument to time encode");
  }
  return time;
}

void DecodeDate(TDateTime dateTime, int& year, int& month, int& day) {
  long long days = 0, ms = 0;
  // DecodeTime uses the same Split, so a value that rounds up to midnight moves to the next date
  // here and reads 00:00 there.
  Split(dateTime, days, ms);
  CivilFromDays(days + kEpochDays, year, month, day);
}

void DecodeTime(TDateTime dateTime, int& hour, int& minute, int& second, int& millisecond) {
  long long days = 0, ms = 0;
  Split(dateTime, days, ms);
  millisecond = static_cast<int>(ms % 1000);
  second = static_cast<int>(ms / 1000 % 60);
  minute = static_cast<int>(ms / 60000 % 60);
  hour = static_cast<int>(ms / 3600000);
}

int DayOfWeek(TDateTime dateTime) {
  // Yields 1 for Sunday to 7 for Saturday. Adding 7 after the first remainder keeps days before
  // the epoch from giving a negative result: day -1 gives 6, a Friday.
  long long days = 0, ms = 0;
  Split(dateTime, days, ms);
  // Day 0 (30 December 1899) was a Saturday.
  return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

TDateTime Now() {
  // Seconds and milliseconds come from one clock reading, so they belong to the same instant; the
  // result is in local time.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return FromTm(tm, static_cast<int>(ms < 0 ? ms + 1000 : ms));
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
  // One reading serves both operands; two calls to Now could straddle midnight.
  const TDateTime now = Now();
  return now - std::trunc(now);
}

std::string FormatDateTime(std::string_view format, TDateTime dateTime) {
  std::string out;
  // An empty format acts as "c", the short date plus any time that is not midnight.
  DateFormatter(dateTime).Append(format.empty() ? std::string_view("c") : format, out);
  return out;
}

// Five d's stand for ShortDateFormat and two t's for LongTimeFormat, so these results follow the
// globals.
std::string DateToStr(TDateTime dateTime) { return FormatDateTime("ddddd", dateTime); }
std::string TimeToStr(TDateTime dateTime) { return FormatDateTime("tt", dateTime); }
std::string DateTimeToStr(TDateTime dateTime) { return FormatDateTime("c", dateTime); }

TDateTime StrToDate(std::string_view s) {
  TDateTime date = 0;
  std::size_t end = 0;
  // Only blanks may follow the date; a time after it makes the text invalid.
  if (!TryDate(s, date, end) || !Trim(s.substr(end)).empty()) NotValid(s, "date");
  return date;
}

TDateTime StrToTime(std::string_view s) {
  TDateTime time = 0;
  if (!TryTime(s, time)) NotValid(s, "time");
  return time;
}

TDateTime StrToDateTime(std::string_view s) {
  TDateTime date = 0, time = 0;
  std::size_t end = 0;
  if (!TryDate(s, date, end)) NotValid(s, "date and time");
  // The time is optional. In "12/03/2024 5 pm" TryDate stops before the 5 and TryTime reads the
  // rest as 17:00.
  const std::string rest = Trim(s.substr(end));
  if (!rest.empty() && !TryTime(rest, time)) NotValid(s, "date and time");
  return Compose(date, time);
}

TDateTime TimeTToDateTime(std::time_t time) {
  std::tm tm{};
  // The result is local time, which DateTimeToTimeT expects in return.
  localtime_r(&time, &tm);
  return FromTm(tm, 0);
}

std::time_t DateTimeToTimeT(TDateTime dateTime) {
  int year, month, day, hour, minute, second, ms;
  DecodeDate(dateTime, year, month, day);
  DecodeTime(dateTime, hour, minute, second, ms);
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TDateTime FileTimeToDateTime(std::filesystem::file_time_type fileTime) {
  using namespace std::chrono;
  const auto ms = floor<milliseconds>(file_clock::to_sys(fileTime));
  // Rounding down instead of toward zero keeps the milliseconds in 0..999 before 1970: -1 ms
  // becomes second -1 plus 999 ms.
  const auto seconds = floor<std::chrono::seconds>(ms);
  const std::time_t time = system_clock::to_time_t(system_clock::time_point(seconds));
  std::tm tm{};
  localtime_r(&time, &tm);
  return FromTm(tm, static_cast<int>((ms - seconds).count()));
}

std::filesystem::file_time_type DateTimeToFileTime(TDateTime dateTime) {
  int hour, minute, second, ms;
  DecodeTime(dateTime, hour, minute, second, ms);
  // DateTimeToTimeT drops the milliseconds, so they are decoded separately and added back.
  const auto system = std::chrono::system_clock::from_time_t(DateTimeToTimeT(dateTime)) +
                      std::chrono::milliseconds(ms);
  return std::chrono::file_clock::from_sys(system);
}

}  // namespace rtl
