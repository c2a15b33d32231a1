/*
 * Checks date and time values stored as a double, with whole days counted from 30 December 1899
 * and the time of day as a fraction. Encoding and decoding come first, then formatting and
 * parsing, and last the conversions to and from host clocks and file times. Formatting and parsing
 * read process-wide settings, so the expected strings rely on the day-first defaults being in
 * place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace {

using namespace rtl;

TEST(DateTime, KnownSerials) {
  struct Case {
    int year, month, day;
    double serial;
    int dayOfWeek;
  };
  // Weekdays run from 1 for Sunday to 7 for Saturday. 1900 is not a leap year: 1 January is 2, and
  // 31 + 28 days later 1 March is 61.
  const Case cases[] = {
      {1899, 12, 30, 0, 7},    {1899, 12, 31, 1, 1},   {1900, 1, 1, 2, 2},
      {1900, 3, 1, 61, 5},     {2000, 1, 1, 36526, 7}, {2000, 2, 29, 36585, 3},
      {1899, 12, 29, -1, 6},   {1, 1, 1, -693593, 2},  {9999, 12, 31, 2958465, 6},
      {2024, 2, 29, 45351, 5},
  };
  for (const auto& c : cases) {
    // Exact comparison works because whole day numbers of this size are exact in a double.
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial) << c.year << "-" << c.month;
    int y = 0, m = 0, d = 0;
    DecodeDate(c.serial, y, m, d);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(DayOfWeek(c.serial), c.dayOfWeek) << c.serial;
  }
}

TEST(DateTime, TimeOfDayAndNegativeDates) {
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  int h, n, s, ms;
  DecodeTime(36526 + EncodeTime(13, 45, 30, 250), h, n, s, ms);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(n, 45);
  EXPECT_EQ(s, 30);
  EXPECT_EQ(ms, 250);
  // Before the epoch the fraction still counts from midnight.
  int y, m, d;
  // The whole part is truncated toward zero and the fraction's magnitude is the time: -1.25 is day
  // -1, 29 December, at 0.25 of a day, 06:00. Rounding down would give the 28th at 18:00.
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ(d, 29);
  EXPECT_EQ(h, 6);
  // A value a hair before midnight rounds to the next day, not to 24:00.
  DecodeTime(36526.99999999999, h, n, s, ms);
  DecodeDate(36526.99999999999, y, m, d);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(d, 2);

  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(2000, 13, 1), EConvertError);
  EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
}

TEST(DateTime, FormatSpecifiers) {
  const TDateTime dt = EncodeDate(2005, 3, 7) + EncodeTime(14, 5, 9, 42);  // a Monday
  struct Case {
    const char* format;
    const char* expected;
  };
  // Specifiers ignore case, quoted text is copied literally, and an am/pm marker anywhere in the
  // format switches the hour to the 12-hour clock, so 14 shows as 2.
  const Case cases[] = {
      {"d/m/yy", "7/3/05"},
      {"dd/mm/yyyy", "07/03/2005"},
      {"ddd dddd", "Mon Monday"},
      {"mmm mmmm", "Mar March"},
      {"h:n:s", "14:5:9"},
      {"hh:nn:ss.zzz", "14:05:09.042"},
      {"hh:mm", "14:05"},  // m right after h means minutes
      {"h:mm am/pm", "2:05 pm"},
      {"h:mm AM/PM", "2:05 PM"},
      {"hh a/p", "02 p"},
      {"hh ampm", "02 PM"},
      {"'Day' d 'of' mmmm", "Day 7 of March"},
      {"\"yyyy\"-yyyy", "yyyy-2005"},
      {"ddddd", "07/03/2005"},
      {"tt", "14:05:09"},
      {"t", "14:05"},
      {"c", "07/03/2005 14:05:09"},
      {"YYYY-MM-DD", "2005-03-07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(c.format, dt), c.expected) << c.format;
  }
  // Hour 0 reads as 12 on the 12-hour clock.
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
  EXPECT_EQ(DateToStr(36526), "01/01/2000");
  EXPECT_EQ(TimeToStr(0.75), "18:00:00");
  EXPECT_EQ(DateTimeToStr(36526), "01/01/2000");  // no time at midnight
  EXPECT_EQ(DateTimeToStr(36526.5), "01/01/2000 12:00:00");
}

TEST(DateTime, FormatsFollowTheGlobals) {
  const std::string savedDate = ShortDateFormat;
  const char savedSeparator = DateSeparator;
  // A slash in the format stands for DateSeparator, which is why the output has dashes. Parsing
  // takes its field order from the same format.
  ShortDateFormat = "yyyy/mm/dd";
  DateSeparator = '-';
  EXPECT_EQ(DateToStr(36526), "2000-01-01");
  EXPECT_EQ(StrToDate("2000-02-29"), EncodeDate(2000, 2, 29));
  // Other tests in this process share these globals. EXPECT does not leave the function on a
  // mismatch, so the restore still runs.
  ShortDateFormat = savedDate;
  DateSeparator = savedSeparator;
}

TEST(DateTime, Parsing) {
  EXPECT_EQ(StrToDate("01/01/2000"), 36526);
  EXPECT_EQ(StrToDate("29/2/2000"), EncodeDate(2000, 2, 29));
  // The century for two-digit years changes between 49 and 50: 49 is read as 2049 and 50 as 1950.
  EXPECT_EQ(StrToDate("1/3/49"), EncodeDate(2049, 3, 1));
  EXPECT_EQ(StrToDate("1/3/50"), EncodeDate(1950, 3, 1));
  EXPECT_DOUBLE_EQ(StrToTime("14:05:09"), EncodeTime(14, 5, 9, 0));
  EXPECT_DOUBLE_EQ(StrToTime("2:05 PM"), EncodeTime(14, 5, 0, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime("07/03/2005 14:05"),
                   EncodeDate(2005, 3, 7) + EncodeTime(14, 5, 0, 0));
  // The first string is well formed but names a day that does not exist; the others are no date,
  // too many fields, empty, and a stray letter.
  for (const char* bad : {"31/02/2000", "abc", "1/2/3/4", "", "12/2000x"}) {
    EXPECT_THROW(StrToDate(bad), EConvertError) << bad;
  }
  try {
    // The loop above has already shown that this input throws, so only the message is examined
    // here.
    StrToDate("abc");
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid date");
  }
  EXPECT_THROW(StrToTime("25:00"), EConvertError);
  // With an AM or PM marker the hour must fit the 12-hour clock, so 13 is refused.
  EXPECT_THROW(StrToTime("13:00 PM"), EConvertError);
}

TEST(DateTime, HostTimesInLocalTime) {
  const std::time_t t = 1700000000;  // 2023-11-14 22:13:20 UTC
  std::tm local{};
  // Expected fields come from the host's own conversion, so the test does not depend on the
  // machine's time zone.
  localtime_r(&t, &local);
  const TDateTime dt = TimeTToDateTime(t);
  int y, m, d, h, n, s, ms;
  DecodeDate(dt, y, m, d);
  DecodeTime(dt, h, n, s, ms);
  EXPECT_EQ(y, local.tm_year + 1900);
  EXPECT_EQ(m, local.tm_mon + 1);
  EXPECT_EQ(d, local.tm_mday);
  EXPECT_EQ(h, local.tm_hour);
  EXPECT_EQ(n, local.tm_min);
  EXPECT_EQ(DateTimeToTimeT(dt), t);

  const auto file =
      std::filesystem::temp_directory_path() / ("rtl_datetime_" + std::to_string(::getpid()));
  // The temporary stream closes at the end of this statement, so no later write can disturb the
  // timestamp set below.
  std::ofstream(file) << "x";
  const auto stamp = DateTimeToFileTime(EncodeDate(2001, 5, 6) + EncodeTime(7, 8, 9, 500));
  std::filesystem::last_write_time(file, stamp);
  const TDateTime back = FileTimeToDateTime(std::filesystem::last_write_time(file));
  std::filesystem::remove(file);
  // Comparing text at millisecond precision shows that the half second survives and tolerates
  // finer rounding differences.
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", back), "2001-05-06 07:08:09.500");
  // The clock is read twice, so a difference of up to five seconds, expressed in days, is allowed.
  EXPECT_LT(std::abs(Now() - TimeTToDateTime(std::time(nullptr))), 5.0 / 86400);
  EXPECT_EQ(Date(), std::trunc(Now()));
}

}  // namespace
