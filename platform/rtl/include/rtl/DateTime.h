#pragma once
// Dates and times as the original platform keeps them: a TDateTime is the number of days since
// 30 December 1899, its fraction the time of day (0.5 is noon). For days before that date the
// whole part is negative and the fraction still counts forward from midnight (-1.25 is
// 29 December 1899, 06:00).

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace rtl {

using TDateTime = double;

// The formats and names FormatDateTime, DateToStr and friends use.
extern std::string ShortDateFormat;  // "dd/mm/yyyy"
extern std::string LongDateFormat;   // "dd mmmm yyyy"
extern std::string ShortTimeFormat;  // "hh:nn"
extern std::string LongTimeFormat;   // "hh:nn:ss"
extern char DateSeparator;           // '/'
extern char TimeSeparator;           // ':'
extern std::string TimeAMString;     // "AM"
extern std::string TimePMString;     // "PM"
extern const char* const ShortMonthNames[12];
extern const char* const LongMonthNames[12];
extern const char* const ShortDayNames[7];  // Sunday first
extern const char* const LongDayNames[7];

// Raise EConvertError ("Invalid argument to date encode") for dates outside 1/1/1 .. 31/12/9999
// or days that do not exist.
TDateTime EncodeDate(int year, int month, int day);
// Raises EConvertError ("Invalid argument to time encode") for values out of range.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time);
void DecodeDate(TDateTime dateTime, int& year, int& month, int& day);
void DecodeTime(TDateTime dateTime, int& hour, int& minute, int& second, int& millisecond);
int DayOfWeek(TDateTime dateTime);  // 1 = Sunday .. 7 = Saturday
bool IsLeapYear(int year);

TDateTime Now();   // local time
TDateTime Date();  // today, midnight
TDateTime Time();  // the time of day

// Specifiers (without regard to case): c, d, dd, ddd, dddd, ddddd (short date), dddddd (long
// date), m, mm, mmm, mmmm (minutes when right after h or hh), yy, yyyy, h, hh, n, nn, s, ss,
// z, zzz, t (short time), tt (long time), am/pm, a/p, ampm (12-hour clock for h), "/" and ":"
// (the separators), and literal text in '...' or "...". Anything else is copied.
std::string FormatDateTime(std::string_view format, TDateTime dateTime);
std::string DateToStr(TDateTime dateTime);
std::string TimeToStr(TDateTime dateTime);
std::string DateTimeToStr(TDateTime dateTime);  // date, and the time unless it is midnight

// Parse numbers in ShortDateFormat's day/month/year order (missing year: this year; two-digit
// years: 1950..2049) and h:n[:s] times with an optional AM/PM. Raise EConvertError
// ("'x' is not a valid date", "... valid time", "... valid date and time").
TDateTime StrToDate(std::string_view s);
TDateTime StrToTime(std::string_view s);
TDateTime StrToDateTime(std::string_view s);

// Local time.
TDateTime TimeTToDateTime(std::time_t time);
std::time_t DateTimeToTimeT(TDateTime dateTime);
TDateTime FileTimeToDateTime(std::filesystem::file_time_type fileTime);
std::filesystem::file_time_type DateTimeToFileTime(TDateTime dateTime);

}  // namespace rtl
