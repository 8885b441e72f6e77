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

const LCID kJapanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT);
const LCID kEnglish = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
const LCID kGerman = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);

// Midnight, the hours either side of noon, single- and double-digit fields, the first and last
// years a file time can hold.
const DateTime kValues[] = {
    {1980, 1, 1, 0, 0, 0},      {1980, 1, 1, 0, 0, 2},      {2009, 12, 27, 9, 5, 8},
    {2026, 2, 7, 11, 59, 58},   {2026, 2, 7, 12, 0, 0},     {2026, 10, 17, 12, 30, 4},
    {2026, 11, 30, 13, 45, 20}, {2099, 12, 31, 23, 59, 58}, {2107, 12, 31, 23, 59, 58},
};

std::string SystemText(LCID locale, const wchar_t* picture, const DateTime& value, bool time) {
    const SYSTEMTIME system = ToSystemTime(value);
    wchar_t text[128] = {};
    const int written = time ? GetTimeFormatW(locale, 0, &system, picture, text, 128)
                             : GetDateFormatW(locale, 0, &system, picture, text, 128);
    EXPECT_GT(written, 0);
    return ToSjis(text);
}

// The program writes the user's pictures itself; each element it knows is held here against
// the system's own text for the same picture.
TEST(Win32DateFormatsTest, PicturesAppliedInTheProgramGiveTheSystemsTexts) {
    const wchar_t* const datePictures[] = {
        L"yyyy/MM/dd",   L"yy/MM/dd",           L"yyyy/M/d",     L"yy/M/d",
        L"M/d/yyyy",     L"dd.MM.yyyy",         L"d.M.yy",       L"yyyy'年'M'月'd'日'",
        L"yyyy年M月d日", L"'Date:' yyyy-MM-dd", L"ＥyyyyＭMＤd",
    };
    const wchar_t* const timePictures[] = {
        L"H:mm:ss",           L"HH:mm:ss",    L"H:m:s",       L"h:mm:ss tt",
        L"hh:mm:ss tt",       L"tt h:mm:ss",  L"tt hh:mm:ss", L"h:mm:ss t",
        L"H'時'mm'分'ss'秒'", L"H時mm分ss秒", L"'at' HH.mm",
    };
    for (const LCID locale : {kJapanese, kEnglish, kGerman, LCID{LOCALE_USER_DEFAULT}}) {
        SCOPED_TRACE(locale);
        Win32DateFormats formats(locale);
        for (const wchar_t* picture : datePictures) {
            SCOPED_TRACE(ToSjis(picture));
            const std::optional<DatePicture> compiled = DatePicture::OfDate(ToSjis(picture));
            ASSERT_TRUE(compiled);
            for (const DateTime& value : kValues) {
                std::string text;
                compiled->AppendTo(text, value);
                EXPECT_EQ(text, SystemText(locale, picture, value, false));
            }
        }
        for (const wchar_t* picture : timePictures) {
            SCOPED_TRACE(ToSjis(picture));
            const std::optional<DatePicture> compiled = DatePicture::OfTime(
                ToSjis(picture), formats.MorningMarker(), formats.AfternoonMarker());
            ASSERT_TRUE(compiled);
            for (const DateTime& value : kValues) {
                std::string text;
                compiled->AppendTo(text, value);
                EXPECT_EQ(text, SystemText(locale, picture, value, true));
            }
        }
    }
}

TEST(Win32DateFormatsTest, DisplayTextsFromTheUsersPicturesEqualTheSystemsOwn) {
    for (const LCID locale : {kJapanese, kEnglish, kGerman, LCID{LOCALE_USER_DEFAULT}}) {
        SCOPED_TRACE(locale);
        Win32DateFormats formats(locale);
        ASSERT_TRUE(formats.Pictures());
        const DisplayTextWriter displayText(formats);
        for (const DateTime& value : kValues) {
            EXPECT_EQ(displayText(value), DisplayText(formats, value));
        }
    }
    Win32DateFormats user;
    const std::optional<DisplayPictures> pictures = user.Pictures();
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->shortDate, "yyyy/MM/dd");
    EXPECT_EQ(pictures->longTime, "H:mm:ss");
}

TEST(Win32ClockTest, TellsAValidLocalTime) {
    Win32Clock clock;
    const DateTime now = clock.Now();
    EXPECT_TRUE(IsValidDateTime(now));
    EXPECT_GE(now.Year, 2020);
}

} // namespace
} // namespace stashkit
