/*
 * Builds fonts from a kept LOGFONT design whose height is in pixels at a design DPI, creating the
 * handle scaled to a DpiScale. Rescale remakes the handle from that same design, so repeated
 * changes never compound rounding. UiFont owns its handle: moves transfer it and leave the source
 * null, and the destructor deletes it. ReplaceChildFont switches child windows from the old handle
 * to the new one before Rescale deletes the old. FitLabelToText measures a label in the font it
 * currently shows.
 */
#include "platform/win32/ui_font.hpp"

#include <string>
#include <utility>

namespace stashkit {

namespace {

HFONT CreateScaled(LOGFONTW font, int designDpi, const DpiScale& scale) {
    // MulDiv rounds to nearest and keeps the sign: a height of -12 designed at 96 DPI becomes -18
    // at 144 DPI, still a character height.
    font.lfHeight = MulDiv(font.lfHeight, scale.Dpi(), designDpi);
    return CreateFontIndirectW(&font);
}

LOGFONTW DesignOf(const wchar_t* face, int designedHeight, FontWeight weight) {
    LOGFONTW font{};
    font.lfHeight = -designedHeight; // character height, without the internal leading
    font.lfWeight = weight == FontWeight::Bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // lstrcpynW copies at most LF_FACESIZE-1 characters and always terminates, so a longer face
    // name is cut short.
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return font;
}

struct FontSwap {
    HFONT from;
    HFONT to;
};

BOOL CALLBACK SwapFont(HWND child, LPARAM data) {
    const auto* swap = reinterpret_cast<const FontSwap*>(data);
    if (reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)) == swap->from) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(swap->to), TRUE);
    }
    return TRUE;
}

} // namespace

UiFont::UiFont(const wchar_t* face, int designedHeight, FontWeight weight, const DpiScale& scale)
    : UiFont(DesignOf(face, designedHeight, weight), DpiScale::kDesignDpi, scale) {}

UiFont::UiFont(const LOGFONTW& design, int designDpi, const DpiScale& scale)
    : design_(design), designDpi_(designDpi > 0 ? designDpi : DpiScale::kDesignDpi),
      font_(CreateScaled(design_, designDpi_, scale)) {}

UiFont UiFont::Like(HFONT font, int fontDpi, const DpiScale& scale) {
    LOGFONTW design{};
    // A null font, or one GetObjectW cannot fully describe, is replaced by the stock GUI font,
    // taken as drawn at a default DpiScale's DPI.
    if (font == nullptr || GetObjectW(font, sizeof(design), &design) != sizeof(design)) {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(design), &design);
        fontDpi = DpiScale().Dpi();
    }
    return UiFont(design, fontDpi, scale);
}

UiFont::~UiFont() {
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
}

UiFont::UiFont(UiFont&& other) noexcept
    : design_(other.design_), designDpi_(other.designDpi_),
      font_(std::exchange(other.font_, nullptr)) {}

UiFont& UiFont::operator=(UiFont&& other) noexcept {
    // A self-move would otherwise delete the handle and then take it back as its own.
    if (this != &other) {
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        design_ = other.design_;
        designDpi_ = other.designDpi_;
        font_ = std::exchange(other.font_, nullptr);
    }
    return *this;
}

void UiFont::Rescale(const DpiScale& scale, HWND parent) {
    HFONT rescaled = CreateScaled(design_, designDpi_, scale);
    if (rescaled == nullptr) {
        return; // the old one still serves, if at the old size
    }
    if (parent != nullptr) {
        // Children are switched before the old handle is deleted, so no window is left showing a
        // deleted font.
        ReplaceChildFont(parent, font_, rescaled);
    }
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    font_ = rescaled;
}

void ApplyFont(HWND control, const UiFont& font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), TRUE);
}

void ReplaceChildFont(HWND parent, HFONT from, HFONT to) {
    if (from == nullptr) {
        return; // a control without a font of its own shows the system's, which stays
    }
    FontSwap swap{from, to};
    EnumChildWindows(parent, SwapFont, reinterpret_cast<LPARAM>(&swap));
}

std::wstring WindowText(HWND window) {
    // One more character than the text length leaves room for the NUL that GetWindowTextW writes.
    // The string is then cut to the count it reports, which may be shorter.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void FitLabelToText(HWND label) {
    const std::wstring text = WindowText(label);

    HDC dc = GetDC(label);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    // A label with no font set is measured in the stock GUI font. The previous selection is put
    // back before the DC is released.
    HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT bounds{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);

    // DT_CALCRECT grows bounds from 0,0, so right and bottom are the text's width and height;
    // SWP_NOMOVE keeps the top-left corner.
    SetWindowPos(label, nullptr, 0, 0, bounds.right, bounds.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace stashkit
