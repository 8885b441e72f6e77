#include "platform/win32/win32_clock.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/win32_date_formats.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stashkit {
namespace {

// The test prefix is a Japanese desktop whose short date is set to yyyy/MM/dd; its long time
// is the ja-JP default H:mm:ss.
TEST(Win32DateFormatsTest, UsesTheUsersJapaneseForms) {
    Win32DateFormats formats;
    const DateTime value{2026, 12, 17, 9, 5, 8};
    EXPECT_EQ(formats.ShortDate(value), "2026/12/17");
    EXPECT_EQ(formats.LongTime(value), "9:05:08");
    EXPECT_EQ(formats.LongTime({2107, 12, 31, 23, 59, 58}), "23:59:58");
    EXPECT_EQ(DisplayText(formats, {1980, 1, 1, 0, 0, 0}), "1980/01/01");
    EXPECT_EQ(DisplayText(formats, value), "2026/12/17 9:05:08");
    EXPECT_EQ(formats.DateSeparator(), "/");
    EXPECT_EQ(formats.TimeSeparator(), ":");
    EXPECT_EQ(formats.Order(), DateOrder::YearMonthDay);
    EXPECT_EQ(formats.MorningMarker(), "午前");
    EXPECT_EQ(formats.AfternoonMarker(), "午後");
}

// The Japanese forms agree with the fallbacks, so other locales show that the settings are
// really read.
TEST(Win32DateFormatsTest, ReadsSeparatorsAndOrderFromTheLocale) {
    struct Case {
        LCID locale;
        const char* date_separator;
        const char* time_separator;
        DateOrder order;
    };
    const Case cases[] = {
        {MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT), ".", ":",
         DateOrder::DayMonthYear},
        {MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT), "/", ":",
         DateOrder::MonthDayYear},
        {MAKELCID(MAKELANGID(LANG_FINNISH, SUBLANG_FINNISH_FINLAND), SORT_DEFAULT), ".", ".",
         DateOrder::DayMonthYear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Win32DateFormats formats(c.locale);
        EXPECT_EQ(formats.DateSeparator(), c.date_separator);
        EXPECT_EQ(formats.TimeSeparator(), c.time_separator);
        EXPECT_EQ(formats.Order(), c.order);
    }
}

TEST(Win32ClockTest, TellsAValidLocalTime) {
    Win32Clock clock;
    const DateTime now = clock.Now();
    EXPECT_TRUE(IsValidDateTime(now));
    EXPECT_GE(now.Year, 2020);
}

} // namespace
} // namespace stashkit
