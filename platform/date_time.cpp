#include "platform/date_time.hpp"

#include <cstdint>

namespace stashkit {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Day counts with the year taken to begin in March, so that the leap day falls at its end and
// every month has a fixed offset from the year's start; 400 years form a repeating era.
constexpr std::int64_t kDaysPerEra = 146097; // 400 Gregorian years

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days since 0000-03-01.
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * kDaysPerEra + dayOfEra;
}

void CivilFromDays(std::int64_t days, DateTime& out) {
    const std::int64_t era = FloorDiv(days, kDaysPerEra);
    const std::int64_t dayOfEra = days - era * kDaysPerEra;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    out.Day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    out.Month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    out.Year = static_cast<int>(yearOfEra + era * 400 + (out.Month <= 2 ? 1 : 0));
}

const std::int64_t kFirstDay = DaysFromCivil(1, 1, 1);

} // namespace

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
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
    value.Year = static_cast<int>(bits >> 25) + 1980;
    value.Month = static_cast<int>((bits >> 21) & 0x0F);
    value.Day = static_cast<int>((bits >> 16) & 0x1F);
    value.Hour = static_cast<int>((bits >> 11) & 0x1F);
    value.Minute = static_cast<int>((bits >> 5) & 0x3F);
    value.Second = static_cast<int>(bits & 0x1F) * 2;
    if (!IsValidDateTime(value)) {
        return std::nullopt;
    }
    return value;
}

std::int64_t SerialSeconds(const DateTime& value) {
    const std::int64_t days = DaysFromCivil(value.Year, value.Month, value.Day) - kFirstDay;
    const int secondOfDay = (value.Hour * 60 + value.Minute) * 60 + value.Second;
    return days * kSecondsPerDay + secondOfDay;
}

DateTime FromSerialSeconds(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const auto secondOfDay = static_cast<int>(seconds - days * kSecondsPerDay);
    DateTime value;
    CivilFromDays(days + kFirstDay, value);
    value.Hour = secondOfDay / 3600;
    value.Minute = secondOfDay / 60 % 60;
    value.Second = secondOfDay % 60;
    return value;
}

bool IsMidnight(const DateTime& value) {
    return value.Hour == 0 && value.Minute == 0 && value.Second == 0;
}

} // namespace stashkit
