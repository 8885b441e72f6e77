// The main window moved to a monitor of another scale: fonts, labels, columns and places made
// anew for it, in the frame Windows suggests.

#include "app/win32/board_list_control.hpp"
#include "app/win32/main_form.hpp"
#include "app/win32/main_form_layout.hpp"
#include "platform/win32/dpi_change.hpp"
#include "resources/resource_ids.h"

namespace stashkit {

std::optional<LRESULT> MainForm::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    Rescale(ChangedScale(wParam));
    TakeSuggestedFrame(window_, lParam);
    // Also where the suggested frame kept the client's size, which sends no WM_SIZE.
    PlaceMainControls(window_, scale_);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return 0;
}

void MainForm::MatchWindowDpi() {
    const DpiScale shown = DpiScale::OfWindow(window_);
    if (shown.Dpi() == scale_.Dpi()) {
        return;
    }
    Rescale(shown);
    RECT frame{0, 0, scale_(kMainClientWidth), scale_(kMainClientHeight)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceMainControls(window_, scale_);
}

void MainForm::Rescale(const DpiScale& scale) {
    scale_ = scale;
    font_.Rescale(scale_, window_);
    if (status_ != nullptr) {
        status_->Rescale(scale_);
    }
    if (list_ != nullptr) {
        list_->Rescale(scale_);
    }
}

} // namespace stashkit
