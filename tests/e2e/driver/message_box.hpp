#pragma once
// Standard message boxes (MessageBoxW) of another process.

#include "tests/e2e/driver/wait.hpp"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct MessageBoxSeen {
    HWND window = nullptr;
    std::string caption;      // Shift-JIS
    std::string text;         // Shift-JIS, lines joined by CR LF as the program gave them
    std::vector<int> buttons; // IDs of the visible buttons, IDOK .. IDCONTINUE
};

// A visible message box of the process (any caption when `caption` is empty).
std::optional<MessageBoxSeen> WaitForMessageBox(DWORD processId,
                                                const std::optional<std::string>& caption = {},
                                                Milliseconds timeout = kDefaultWait);
// Every visible message box of the process, in no particular order.
std::vector<MessageBoxSeen> MessageBoxesOf(DWORD processId);
// Presses `button` and waits until the box is gone, so the next wait cannot find it again.
bool Answer(const MessageBoxSeen& box, int button, Milliseconds timeout = kDefaultWait);

} // namespace e2e
