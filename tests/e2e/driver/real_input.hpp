#pragma once
// Input as the keyboard and mouse give it (SendInput): the program sees the keys' state in
// GetKeyState and the mouse where the pointer is, which posted messages cannot fake.

#include "tests/e2e/driver/wait.hpp"

#include <windows.h>

#include <initializer_list>

namespace e2e {

// Makes `window` the foreground window, so that it receives the keyboard; false when it did
// not become so within `timeout`.
bool BringToFront(HWND window, Milliseconds timeout = kDefaultWait);
// Presses `key` while holding `modifiers` (VK_CONTROL, VK_SHIFT, ...), then lets all go.
void PressChord(std::initializer_list<WORD> modifiers, WORD key);
// Moves the pointer to `point` in `window`'s client area and clicks the left button there.
void ClickAt(HWND window, POINT point);

} // namespace e2e
