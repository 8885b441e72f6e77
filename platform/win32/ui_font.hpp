#pragma once
// Fonts of the forms: faces and heights in designed pixels, always the Shift-JIS character set
// so that the Japanese captions never fall back to a Western face.

#include "platform/win32/win32_api.hpp"
#include "platform/win32/dpi_scale.hpp"

#include <string>

namespace stashkit {

inline constexpr const wchar_t* kFormFace = L"ＭＳ Ｐゴシック";
inline constexpr const wchar_t* kFixedPitchFace = L"ＭＳ ゴシック";

enum class FontWeight { Normal, Bold };

// Owns one font handle.
class UiFont {
public:
    UiFont(const wchar_t* face, int designedHeight, FontWeight weight, const DpiScale& scale);
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    HFONT Handle() const { return font_; }

private:
    HFONT font_;
};

void ApplyFont(HWND control, const UiFont& font);

// The whole text of a window or control.
std::wstring WindowText(HWND window);

// Sizes a label to its text in its own font, keeping its top-left corner, as labels that
// size themselves do.
void FitLabelToText(HWND label);

} // namespace stashkit
