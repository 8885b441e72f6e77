/*
 * Tests the calendar helpers: unpacking packed file times, checking each field, numbering dates by
 * serial seconds and back, subtracting spans through serial seconds, and DisplayText. Pack builds
 * raw bit patterns, so fields out of range can be fed to UnpackTime.
 */
#include "platform/date_time.hpp"

#include "platform/date_formats.hpp"
#include "tests/support/fake_clock.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace stashkit {

namespace {

// Seconds in one day, used to turn serial day counts into serial seconds.
constexpr std::int64_t kDay = 86400;

// Packs the fields as they are, out-of-range ones included, to build the invalid cases; the
// last field counts 2-second steps.
PackedTime Pack(int year, int month, int day, int hour, int minute, int secondField) {
    // Fields are placed as shown: years since 1980 from bit 25, month from bit 21, day from bit
    // 16, hour from bit 11, minute from bit 5, and the 2-second count in the low bits. For
    // example, Pack(2026, 1, 1, 0, 0, 30) makes 60 seconds, which must be rejected.
    const auto bits =
        static_cast<std::uint32_t>(year - 1980) << 25 | static_cast<std::uint32_t>(month) << 21 |
        static_cast<std::uint32_t>(day) << 16 | static_cast<std::uint32_t>(hour) << 11 |
        static_cast<std::uint32_t>(minute) << 5 | static_cast<std::uint32_t>(secondField);
    // As the cases below show, years from 2044 on set the top bit, so the PackedTime value is
    // negative.
    return static_cast<PackedTime>(bits);
}

// Valid values from 1980 to 2107, including negative ones, unpack to their fields. Every
// impossible month, day, hour, minute or second gives nullopt.
TEST(DateTimeTest, UnpacksPackedFileTimes) {
    const struct {
        PackedTime packed;
        std::optional<DateTime> expected;
    } cases[] = {
        {2162688, DateTime{1980, 1, 1, 0, 0, 0}},
        {1569802404, DateTime{2026, 12, 17, 9, 5, 8}},
        {677208064, DateTime{2000, 2, 29, 12, 0, 0}},
        {2141175677, DateTime{2043, 12, 31, 23, 59, 58}}, // the largest positive value
        {-2145320960, DateTime{2044, 1, 1, 0, 0, 0}},     // the year takes the sign bit
        {-6307971, DateTime{2107, 12, 31, 23, 59, 58}},   // the last packed second
        {kNoFile, std::nullopt},                          // month 15
        {0, std::nullopt},                                // month 0, day 0
        {Pack(2026, 13, 1, 0, 0, 0), std::nullopt},
        {Pack(2026, 4, 0, 0, 0, 0), std::nullopt},
        {Pack(2026, 4, 31, 0, 0, 0), std::nullopt},
        {Pack(2026, 2, 30, 0, 0, 0), std::nullopt},
        {Pack(2025, 2, 29, 0, 0, 0), std::nullopt},
        {Pack(2100, 2, 29, 0, 0, 0), std::nullopt}, // a century, not a leap year
        {Pack(2026, 1, 1, 24, 0, 0), std::nullopt},
        {Pack(2026, 1, 1, 0, 60, 0), std::nullopt},
        {Pack(2026, 1, 1, 0, 0, 30), std::nullopt}, // 60 seconds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(UnpackTime(c.packed), c.expected);
    }
}

// Years 1 to 9999 are valid, and leap years follow the Gregorian rule: 2000 and 2024 have 29
// February, but 1900 does not.
TEST(DateTimeTest, ValidatesEveryField) {
    const struct {
        DateTime value;
        bool valid;
    } cases[] = {
        {{1, 1, 1, 0, 0, 0}, true},      {{9999, 12, 31, 23, 59, 59}, true},
        {{0, 12, 31, 0, 0, 0}, false},   {{10000, 1, 1, 0, 0, 0}, false},
        {{2000, 2, 29, 0, 0, 0}, true},  {{1900, 2, 29, 0, 0, 0}, false},
        {{2024, 2, 29, 0, 0, 0}, true},  {{2026, 6, 31, 0, 0, 0}, false},
        {{2026, 0, 1, 0, 0, 0}, false},  {{2026, 1, 1, -1, 0, 0}, false},
        {{2026, 1, 1, 0, 0, 60}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.value));
        EXPECT_EQ(IsValidDateTime(c.value), c.valid);
    }
}

// Serial day 0 is 0001-01-01, 1970-01-01 is day 719162, and the last second of 9999 is one second
// before day 3652059.
TEST(DateTimeTest, NumbersEveryDayOfTheCalendarInOrder) {
    EXPECT_EQ(SerialSeconds({1, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(SerialSeconds({1970, 1, 1, 0, 0, 0}), 719162 * kDay);
    EXPECT_EQ(SerialSeconds({9999, 12, 31, 23, 59, 59}), 3652059 * kDay - 1);

    // Every serial day is one valid date, each later than the one before, and maps back to
    // its number: with both ends fixed above, no date is skipped and none is doubled.
    int previous = 0; // the date before as yyyymmdd
    // Each date becomes a yyyymmdd number, for example 2026-12-17 gives 20261217. That number must
    // rise strictly from one day to the next, and each date must be valid, at midnight, and map
    // back to its own serial day.
    for (std::int64_t day = 0; day < 3652059; ++day) {
        const DateTime date = FromSerialSeconds(day * kDay);
        const int ymd = date.Year * 10000 + date.Month * 100 + date.Day;
        if (!IsValidDateTime(date) || !IsMidnight(date) || ymd <= previous ||
            SerialSeconds(date) != day * kDay) {
            FAIL() << "serial day " << day << " gives " << ::testing::PrintToString(date)
                   << " after " << previous;
        }
        previous = ymd;
    }
}

TEST(DateTimeTest, TakesSpansOffAcrossDayMonthAndYearEnds) {
    const struct {
        DateTime from;
        std::int64_t span;
        DateTime expected;
    } cases[] = {
        {{2026, 5, 12, 0, 10, 0}, 30 * 60, {2026, 5, 11, 23, 40, 0}},
        {{2024, 3, 1, 9, 0, 0}, kDay, {2024, 2, 29, 9, 0, 0}},
        {{2025, 3, 1, 9, 0, 0}, kDay, {2025, 2, 28, 9, 0, 0}},
        {{2000, 3, 1, 9, 0, 0}, kDay, {2000, 2, 29, 9, 0, 0}},
        {{2100, 3, 1, 9, 0, 0}, kDay, {2100, 2, 28, 9, 0, 0}},
        {{2026, 5, 1, 2, 0, 0}, 3 * kDay, {2026, 4, 28, 2, 0, 0}},
        {{2027, 1, 1, 0, 0, 0}, 1, {2026, 12, 31, 23, 59, 59}},
        {{2026, 1, 1, 5, 0, 0}, 6 * 3600, {2025, 12, 31, 23, 0, 0}},
    };
    // Each case is checked both ways: taking the span from the start time gives the expected time,
    // and adding the span back gives the start time again.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from));
        EXPECT_EQ(FromSerialSeconds(SerialSeconds(c.from) - c.span), c.expected);
        EXPECT_EQ(FromSerialSeconds(SerialSeconds(c.expected) + c.span), c.from);
    }
}

// The time is left out only when hour, minute and second are all zero; one second past midnight
// still shows it.
TEST(DateTimeTest, DisplayTextLeavesOutOnlyAMidnightTime) {
    testing::FakeDateFormats formats;
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {{1980, 1, 1, 0, 0, 0}, "1980/01/01"},
        {{2026, 12, 17, 0, 0, 1}, "2026/12/17 0:00:01"},
        {{2026, 12, 17, 0, 1, 0}, "2026/12/17 0:01:00"},
        {{2026, 12, 17, 9, 5, 8}, "2026/12/17 9:05:08"},
        {{2107, 12, 31, 23, 59, 58}, "2107/12/31 23:59:58"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayText(formats, c.value), c.text);
    }
}

} // namespace
} // namespace stashkit
