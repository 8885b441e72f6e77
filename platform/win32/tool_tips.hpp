#pragma once
// Hints: a tool tip that appears when the mouse rests on a control.

#include "platform/win32/win32_api.hpp"

#include <string>

namespace stashkit {

class ToolTips {
public:
    // The tip window is owned by `form` and goes away with it.
    explicit ToolTips(HWND form);

    // A label needs SS_NOTIFY, or the mouse passes through it and its hint never shows.
    void Add(HWND control, const std::wstring& text);
    void SetText(HWND control, const std::wstring& text);

private:
    HWND form_;
    HWND tips_;
};

} // namespace stashkit
