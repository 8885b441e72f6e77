#include "platform/win32/template_layout.hpp"

#include <cwchar>
#include <iterator>
#include <utility>

namespace stashkit {

namespace {

bool IsComboBox(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    return _wcsicmp(className, L"ComboBox") == 0;
}

int Scaled(LONG value, int to, int from) {
    return MulDiv(static_cast<int>(value), to, from);
}

} // namespace

TemplateLayout::TemplateLayout(HWND dialog, const DpiScale& scale)
    : dialog_(dialog), dpi_(scale.Dpi()),
      templateFont_(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0))) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        if (IsComboBox(child)) {
            // Its height as a window is the closed box's; the size it is given also sets how
            // far its list drops.
            RECT dropped{};
            if (SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0,
                             reinterpret_cast<LPARAM>(&dropped))) {
                rect.bottom = rect.top + (dropped.bottom - dropped.top);
            }
        }
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        controls_.push_back(Control{child, rect});
    }
}

void TemplateLayout::Rescale(const DpiScale& scale) {
    const int to = scale.Dpi();
    for (const Control& control : controls_) {
        const RECT& at = control.rect;
        SetWindowPos(control.window, nullptr, Scaled(at.left, to, dpi_), Scaled(at.top, to, dpi_),
                     Scaled(at.right - at.left, to, dpi_), Scaled(at.bottom - at.top, to, dpi_),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    UiFont font = UiFont::Like(templateFont_, dpi_, scale);
    const HFONT shown = font_ ? font_->Handle() : templateFont_;
    for (const Control& control : controls_) {
        if (reinterpret_cast<HFONT>(SendMessageW(control.window, WM_GETFONT, 0, 0)) == shown) {
            ApplyFont(control.window, font);
        }
    }
    font_ = std::move(font); // the template's own stays the dialog's, which deletes it
}

} // namespace stashkit
