#pragma once
// Local dates and times as the file system and the user see them, and the arithmetic the
// age filter needs. Local time has no time zone here: Japan keeps no daylight saving time,
// and the file times are already local.

#include "platform/file_system.hpp"

#include <cstdint>
#include <optional>

namespace stashkit {

struct DateTime {
    int Year = 0;
    int Month = 0; // 1..12
    int Day = 0;   // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

bool IsValidDateTime(const DateTime& value);
// The number of days of `month` (1..12) in `year` of the Gregorian calendar.
int DaysInMonth(int year, int month);

// The fields of a packed MS-DOS date and time (years 1980 to 2107, seconds in 2-second
// steps); nothing when they make no date, as for kNoFile or a month of 0.
std::optional<DateTime> UnpackTime(PackedTime packed);

// Seconds since 0001-01-01 00:00:00 of the proleptic Gregorian calendar, so that spans can be
// taken off a date and time and two of them compared.
std::int64_t SerialSeconds(const DateTime& value);
DateTime FromSerialSeconds(std::int64_t seconds);

bool IsMidnight(const DateTime& value); // exactly 00:00:00

} // namespace stashkit
