#pragma once
// Finding and driving the windows of another process. Texts are Shift-JIS bytes.

#include "tests/e2e/driver/wait.hpp"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Which top-level window to look for; empty fields match anything.
struct WindowQuery {
    DWORD processId = 0;
    std::wstring className;
    std::optional<std::string> caption; // Shift-JIS, compared exactly
    bool visibleOnly = true;
    std::function<bool(HWND)> also; // further condition, e.g. a control it must hold
};

std::vector<HWND> FindTopWindows(const WindowQuery& query);
// The first matching window, or nullptr when none appeared within `timeout`.
HWND WaitForWindow(const WindowQuery& query, Milliseconds timeout = kDefaultWait);
// True when `window` was destroyed within `timeout`.
bool WaitUntilGone(HWND window, Milliseconds timeout = kDefaultWait);

std::wstring ClassNameOf(HWND window);
DWORD ProcessOf(HWND window);
// WM_GETTEXT through SendMessageTimeoutW; empty when the window does not answer.
std::string TextOf(HWND window);
bool IsShown(HWND window);

HWND Control(HWND parent, int id);
std::string ControlText(HWND parent, int id);
// WM_SETTEXT; false when the control is missing or does not answer.
bool SetControlText(HWND parent, int id, const std::string& sjis);
// Posts BM_CLICK to the button `id` of `dialog`, or WM_COMMAND when it has no such child.
void ClickButton(HWND dialog, int id);
// Menu commands and closing are posted: a modal box they open must not block the driver.
void PostCommand(HWND window, int id);
void PostClose(HWND window);
// A key pressed and released (F5, F6, ...), posted the way the keyboard would deliver it to
// `target`, so the program's accelerator table sees it.
void PostKey(HWND target, UINT virtualKey);
// The control of `window`'s thread that has the keyboard focus, or nullptr.
HWND FocusOf(HWND window);

} // namespace e2e
