/*
 * Drives the main form's status labels and button fonts. The constructor gives the mark its large
 * font, fits the caption and the count to their texts, and attaches the tooltips. SetStatusMark
 * stores a colour that LabelColours hands out when the mark is painted. Rescale remakes only the
 * fonts this panel owns and fits the two labels again.
 */
#include "app/win32/status_panel.hpp"

#include "app/win32/main_form_layout.hpp"
#include "platform/win32/encoding.hpp"
#include "resources/resource_ids.h"

namespace stashkit {

namespace {

// Lime, Red and Yellow map to fixed RGB values; WindowText, and any other value, gives the system
// window-text colour read at call time.
COLORREF ColourOf(MarkColor color) {
    switch (color) {
    case MarkColor::Lime:
        return RGB(0, 255, 0);
    case MarkColor::Red:
        return RGB(255, 0, 0);
    case MarkColor::Yellow:
        return RGB(255, 255, 0);
    case MarkColor::WindowText:
        break;
    }
    return GetSysColor(COLOR_WINDOWTEXT);
}

} // namespace

StatusPanel::StatusPanel(HWND form, const UiFont& font, const DpiScale& scale)
    : form_(form), font_(font), boldFont_(kFormFace, 12, FontWeight::Bold, scale),
      markFont_(kFormFace, 21, FontWeight::Bold, scale), markColour_(GetSysColor(COLOR_WINDOWTEXT)),
      tips_(form) {
    // Only the mark gets a font of its own here; the caption and the count keep the font the form
    // gave them.
    HWND statusCaption = GetDlgItem(form_, IDC_STATUS_CAPTION);
    HWND statusMark = GetDlgItem(form_, IDC_STATUS_MARK);
    HWND boardCount = GetDlgItem(form_, IDC_BOARD_COUNT);
    ApplyFont(statusMark, markFont_);
    FitLabelToText(statusCaption);
    FitLabelToText(boardCount);
    tips_.Add(statusCaption, L"Quilの終了ステータス");
    tips_.Add(statusMark, L"Quilの終了ステータス");
    // The count's tooltip starts empty until SetBoardCountHint gives it text.
    tips_.Add(boardCount, L"");
}

void StatusPanel::SetStatusMark(const std::string& text, MarkColor color) {
    // The colour is stored before the invalidate, so the repaint's WM_CTLCOLORSTATIC already finds
    // it; TRUE also erases the old background.
    markColour_ = ColourOf(color);
    HWND statusMark = GetDlgItem(form_, IDC_STATUS_MARK);
    SetWindowTextW(statusMark, ToWide(text).c_str());
    InvalidateRect(statusMark, nullptr, TRUE);
}

void StatusPanel::SetBoardCount(const std::string& text) {
    // The label's colour is the window-text colour whenever it is drawn.
    HWND boardCount = GetDlgItem(form_, IDC_BOARD_COUNT);
    SetWindowTextW(boardCount, ToWide(text).c_str());
    // The label is fitted again because a new text can be wider or narrower than the old one.
    FitLabelToText(boardCount);
    InvalidateRect(boardCount, nullptr, TRUE);
}

void StatusPanel::SetBoardCountHint(const std::string& hint) {
    // The hint is set on the tooltip of the count label, not on the label's own text.
    tips_.SetText(GetDlgItem(form_, IDC_BOARD_COUNT), ToWide(hint));
}

void StatusPanel::SetButtonBold(MainButton button, bool bold) {
    HWND control = MainButtonOf(form_, button);
    const UiFont& font = bold ? boldFont_ : font_;
    // A new font repaints the button even when it is the one it has.
    if (reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)) != font.Handle()) {
        ApplyFont(control, font);
    }
}

// Both the text background and the returned brush are the button-face colour, so every label
// blends with the form; only the mark's text colour varies.
LRESULT StatusPanel::LabelColours(HDC dc, HWND label) const {
    const COLORREF text =
        GetDlgCtrlID(label) == IDC_STATUS_MARK ? markColour_ : GetSysColor(COLOR_WINDOWTEXT);
    SetTextColor(dc, text);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void StatusPanel::Rescale(const DpiScale& scale) {
    // `font_` belongs to the form, which rescales it itself; here only the bold and mark fonts are
    // remade.
    for (UiFont* font : {&boldFont_, &markFont_}) {
        font->Rescale(scale, form_);
    }
    // Fitted again because the form's font, which these labels use, has changed size.
    FitLabelToText(GetDlgItem(form_, IDC_STATUS_CAPTION));
    FitLabelToText(GetDlgItem(form_, IDC_BOARD_COUNT));
}

} // namespace stashkit
