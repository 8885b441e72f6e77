// Holds no Japanese text, so it is compiled without the Shift-JIS execution character set
// (see CMakeLists.txt) and can use the standard library's calendar.

#include "platform/date_time.hpp"

#include <chrono>
#include <cstdint>

namespace stashkit {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t kSecondsPerDay = 86400;
// Day zero of the serial count; subtracting it from DayOf gives whole days since 0001-01-01.
constexpr sys_days kFirstDay = std::chrono::year{1} / 1 / 1;

sys_days DayOf(const DateTime& value) {
    return std::chrono::year{value.Year} / static_cast<unsigned>(value.Month) /
           static_cast<unsigned>(value.Day);
}

} // namespace

int DaysInMonth(int year, int month) {
    // year_month_day_last resolves the month's final day, e.g. February gives 29 in 2004 and 28 in
    // 1900.
    const std::chrono::year_month_day_last last{std::chrono::year{year} /
                                                std::chrono::month{static_cast<unsigned>(month)} /
                                                std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool IsValidDateTime(const DateTime& value) {
    return value.Year >= 1 && value.Year <= 9999 && value.Month >= 1 && value.Month <= 12 &&
           value.Day >= 1 && value.Day <= DaysInMonth(value.Year, value.Month) && value.Hour >= 0 &&
           value.Hour < 24 && value.Minute >= 0 && value.Minute < 60 && value.Second >= 0 &&
           value.Second < 60;
}

std::optional<DateTime> UnpackTime(PackedTime packed) {
    // The year field takes the sign bit: years from 2044 on are negative numbers.
    const auto bits = static_cast<std::uint32_t>(packed);
    DateTime value;
    // Bits 25 to 31 hold years after 1980, 21 to 24 the month, 16 to 20 the day, 11 to 15 the
    // hour, 5 to 10 the minute and 0 to 4 half the seconds. kEpoch, 0x210000, gives month 1 and
    // day 1 of 1980 at 00:00:00.
    value.Year = static_cast<int>(bits >> 25) + 1980;
    value.Month = static_cast<int>((bits >> 21) & 0x0F);
    value.Day = static_cast<int>((bits >> 16) & 0x1F);
    value.Hour = static_cast<int>((bits >> 11) & 0x1F);
    value.Minute = static_cast<int>((bits >> 5) & 0x3F);
    value.Second = static_cast<int>(bits & 0x1F) * 2;
    // A month or day of 0, an hour above 23, a minute above 59 or a doubled second of 60 or 62
    // fails here.
    if (!IsValidDateTime(value)) {
        return std::nullopt;
    }
    return value;
}

std::int64_t SerialSeconds(const DateTime& value) {
    const std::int64_t dayNumber = (DayOf(value) - kFirstDay).count();
    const int secondOfDay = (value.Hour * 60 + value.Minute) * 60 + value.Second;
    return dayNumber * kSecondsPerDay + secondOfDay;
}

DateTime FromSerialSeconds(std::int64_t seconds) {
    std::int64_t dayNumber = seconds / kSecondsPerDay;
    // Division truncates toward zero, so -1 second would give day 0 and second -1; the step down
    // gives day -1 and second 86399 instead.
    if (seconds % kSecondsPerDay < 0) {
        --dayNumber; // whole days before, and the second of the day after them
    }
    const auto secondOfDay = static_cast<int>(seconds - dayNumber * kSecondsPerDay);
    const year_month_day date{kFirstDay + days{dayNumber}};
    DateTime value;
    value.Year = static_cast<int>(date.year());
    value.Month = static_cast<int>(static_cast<unsigned>(date.month()));
    value.Day = static_cast<int>(static_cast<unsigned>(date.day()));
    value.Hour = secondOfDay / 3600;
    value.Minute = secondOfDay / 60 % 60;
    value.Second = secondOfDay % 60;
    return value;
}

bool IsMidnight(const DateTime& value) {
    return value.Hour == 0 && value.Minute == 0 && value.Second == 0;
}

} // namespace stashkit
