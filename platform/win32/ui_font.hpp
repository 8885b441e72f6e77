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

// Owns one font handle, made for one scale from a design that it keeps for the next.
class UiFont {
public:
    UiFont(const wchar_t* face, int designedHeight, FontWeight weight, const DpiScale& scale);
    // `font` as shown at `fontDpi`, made for `scale` instead: a dialog template's font.
    static UiFont Like(HFONT font, int fontDpi, const DpiScale& scale);
    ~UiFont();
    UiFont(UiFont&& other) noexcept;
    UiFont& operator=(UiFont&& other) noexcept;
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    HFONT Handle() const { return font_; }

    // Makes the font anew for `scale`. Every child of `parent` (none when it is null) that
    // showed the old font shows the new one before the old one goes.
    void Rescale(const DpiScale& scale, HWND parent = nullptr);

private:
    UiFont(const LOGFONTW& design, int designDpi, const DpiScale& scale);

    LOGFONTW design_; // lfHeight at designDpi_
    int designDpi_;
    HFONT font_;
};

void ApplyFont(HWND control, const UiFont& font);

// Gives every window below `parent` that shows the font `from` the font `to` instead.
void ReplaceChildFont(HWND parent, HFONT from, HFONT to);

// The whole text of a window or control.
std::wstring WindowText(HWND window);

// Sizes a label to its text in its own font, keeping its top-left corner, as labels that
// size themselves do.
void FitLabelToText(HWND label);

} // namespace stashkit
