#pragma once
// The status panel of the main window: the mark of Quillby's last end with its colour, the
// board count with its hint, the tooltips of the three labels, and which button stands out in
// bold. It owns the fonts only it uses.

#include "app/status_panel_view.hpp"
#include "platform/win32/dpi_scale.hpp"
#include "platform/win32/tool_tips.hpp"
#include "platform/win32/ui_font.hpp"
#include "platform/win32/win32_api.hpp"

#include <optional>
#include <string>

namespace stashkit {

class StatusPanel : public StatusPanelView {
public:
    // `form` holds the labels and buttons already; `font` is the form's own, which a button
    // gets back when it is no longer bold.
    StatusPanel(HWND form, const UiFont& font, const DpiScale& scale);

    void SetStatusMark(const std::string& text, MarkColor color) override;
    void SetBoardCount(const std::string& text) override;
    void SetBoardCountHint(const std::string& hint) override;
    void SetButtonBold(MainButton button, bool bold) override;

    // WM_CTLCOLORSTATIC of a label: the mark in its colour, the others in the window text's.
    LRESULT LabelColours(HDC dc, HWND label) const;
    // The panel's fonts made for `scale`, and the labels fitted to their texts again.
    void Rescale(const DpiScale& scale);

private:
    HWND form_;
    const UiFont& font_;
    UiFont boldFont_;
    UiFont markFont_;
    COLORREF markColour_;
    ToolTips tips_;
};

} // namespace stashkit
