/*
 * Repeats a check every 20 ms until it holds or the deadline on the tick count passes; even a zero
 * timeout runs the check once.
 */
#include "tests/e2e/driver/wait.hpp"

#include <windows.h>

namespace e2e {

bool PollUntil(const std::function<bool()>& done, Milliseconds timeout) {
    const ULONGLONG end = GetTickCount64() + timeout;
    for (;;) {
        if (done()) {
            return true;
        }
        if (GetTickCount64() >= end) {
            return false;
        }
        Sleep(20);
    }
}

} // namespace e2e
