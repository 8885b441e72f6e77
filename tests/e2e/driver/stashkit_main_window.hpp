#pragma once
// Stashkit's main window as the drivers outside the tests find it: its class and its caption.

#include "tests/e2e/driver/windows.hpp"

namespace e2e {

// The visible main window of `processId` once its caption names the program, or nullptr.
HWND FindStashkitMainWindow(DWORD processId);

} // namespace e2e
