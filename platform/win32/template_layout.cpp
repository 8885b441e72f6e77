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
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        controls_.push_back(Control{child, rect, IsComboBox(child)});
    }
}

void TemplateLayout::Rescale(const DpiScale& scale) {
    // The font first: a combo box given one sizes itself anew, its drop-down list with it.
    UiFont font = UiFont::Like(templateFont_, dpi_, scale);
    const HFONT shown = font_ ? font_->Handle() : templateFont_;
    for (const Control& control : controls_) {
        if (reinterpret_cast<HFONT>(SendMessageW(control.window, WM_GETFONT, 0, 0)) == shown) {
            ApplyFont(control.window, font);
        }
    }
    font_ = std::move(font); // the template's own stays the dialog's, which deletes it
    const int to = scale.Dpi();
    for (const Control& control : controls_) {
        const RECT& at = control.rect;
        int height = Scaled(at.bottom - at.top, to, dpi_);
        if (control.comboBox) {
            // Its window is the closed box, whose height follows its font. A height given to
            // it also sets how far its list drops, which its own height would cut short.
            RECT closed{};
            GetWindowRect(control.window, &closed);
            height = closed.bottom - closed.top;
        }
        SetWindowPos(control.window, nullptr, Scaled(at.left, to, dpi_), Scaled(at.top, to, dpi_),
                     Scaled(at.right - at.left, to, dpi_), height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace stashkit
