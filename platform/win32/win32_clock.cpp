/*
 * Reads the local wall-clock time to the second; milliseconds and the weekday are dropped.
 */
#include "platform/win32/win32_clock.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {

DateTime Win32Clock::Now() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

} // namespace stashkit
