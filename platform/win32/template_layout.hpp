#pragma once
// A dialog laid out by its template alone, scaled to another DPI as a whole: every control's
// place and size and the template's font, each time from the layout the dialog opened with,
// so that moves back and forth between monitors never add up rounding.

#include "platform/win32/win32_api.hpp"
#include "platform/win32/dpi_scale.hpp"
#include "platform/win32/ui_font.hpp"

#include <optional>
#include <vector>

namespace stashkit {

class TemplateLayout {
public:
    // Takes down the layout of `dialog` as it opened, shown at `scale`.
    TemplateLayout(HWND dialog, const DpiScale& scale);

    // Places and sizes every control for `scale` and gives them the template's font made for
    // it; the dialog's own frame is the caller's.
    void Rescale(const DpiScale& scale);

private:
    struct Control {
        HWND window;
        RECT rect; // in the dialog's client area
        bool comboBox;
    };

    HWND dialog_;
    int dpi_;
    std::vector<Control> controls_;
    HFONT templateFont_;
    std::optional<UiFont> font_; // once the scale changed
};

} // namespace stashkit
