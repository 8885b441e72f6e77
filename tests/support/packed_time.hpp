/*
 * Builds packed MS-DOS date-times for test fixtures: years counted from 1980 in the top seven
 * bits, then month, day, hour and minute, with seconds halved into the low bits.
 */
#pragma once
// Packed MS-DOS times for test fixtures.

#include "platform/file_system.hpp"

#include <cstdint>

namespace stashkit::testing {

constexpr PackedTime Packed(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0) {
    // Odd seconds are lost, so 59 is stored as 29 and reads back as 58; Packed(1980, 1, 1) gives 1
    // << 21 | 1 << 16, that is 0x00210000.
    const std::uint32_t bits =
        (static_cast<std::uint32_t>(year - 1980) << 25) |
        (static_cast<std::uint32_t>(month) << 21) | (static_cast<std::uint32_t>(day) << 16) |
        (static_cast<std::uint32_t>(hour) << 11) | (static_cast<std::uint32_t>(minute) << 5) |
        static_cast<std::uint32_t>(second / 2);
    return static_cast<PackedTime>(bits);
}

} // namespace stashkit::testing
