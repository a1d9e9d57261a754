// The short date: the locale's numeric form, narrow enough for a column.

#include <gtest/gtest.h>

#include <string>

#include "framework/Date.h"

namespace {

// Noon (UTC) of a day, in seconds since the start of 1904.
double Noon(int year, int month, int day) {
  // Days since 1 March of year 0, as the civil calendar counts them.
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = era * 146097L + doe - 719468L;  // since 1970
  return (static_cast<double>(days) + 24107) * 86400 + 43200;
}

TEST(ShortDate, TheLocalesNumericFormTightenedWithATwoDigitYear) {
  struct Row {
    const char* locale;
    const char* december14;  // 14 December 2026
    const char* april8;      // 8 April 2027
  };
  // clang-format off
  const Row rows[] = {
      {"C",     "12/14/26",    "04/08/27"},
      {"en_US", "12/14/26",    "4/8/27"},
      {"en_GB", "14/12/26",    "08/04/27"},
      {"de_DE", "14.12.26",    "08.04.27"},
      {"fr_FR", "14/12/26",    "08/04/27"},
      {"ja_JP", "26/12/14",    "27/04/08"},
      {"bg_BG", "14.12.26",    "8.04.27"},     // the year sign left out
      {"hr_HR", "14.12.26.",   "08.04.27."},   // blanks go, the closing period stays
      {"hu_HU", "26.12.14.",   "27.04.08."},
      {"ko_KR", "26.12.14.",   "27.4.8."},
      {"kkj_CM", "14/12 26",   "08/04 27"},    // a blank alone still parts two numbers
      {"ar_EG", "14\u200f/12\u200f/26", "8\u200f/4\u200f/27"},  // direction marks kept
      // Latin digits where the locale has its own, as every figure of the game
      {"bn_BD", "14/12/26",    "8/4/27"},
      {"ff_Adlm_SN", "14-12-26", "8-4-27"},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.locale);
    Date::SetLocaleForTests(row.locale);
    EXPECT_EQ(Date(Noon(2026, 12, 14)).ShortDate(), row.december14);
    EXPECT_EQ(Date(Noon(2027, 4, 8)).ShortDate(), row.april8);
  }
  // The years of the century keep their two digits.
  Date::SetLocaleForTests("en_GB");
  EXPECT_EQ(Date(Noon(2000, 1, 1)).ShortDate(), "01/01/00");
  EXPECT_EQ(Date(Noon(2099, 12, 31)).ShortDate(), "31/12/99");
}

}  // namespace
