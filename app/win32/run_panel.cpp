#include "app/win32/run_panel.hpp"

#include "app/win32/main_form_layout.hpp"
#include "app/win32/run_display.hpp"

#include <exception>
#include <utility>

namespace stashkit {

namespace {

// A run that ends sooner shows nothing but the wait cursor, as it always has.
constexpr ULONGLONG kShowProgressAfterMs = 500;
// How often the shown progress is brought up to date: ten times a second reads as smooth, and
// each redraw costs the run a little under Wine.
constexpr DWORD kProgressTickMs = 100;

} // namespace

RunPanel::RunPanel(HWND form, HWND taskbarButton, std::function<void(HWND)> focusMoved)
    : form_(form), taskbarButton_(taskbarButton), focusMoved_(std::move(focusMoved)) {}

void RunPanel::SetButtonEnabled(MainButton button, bool enabled) {
    EnableWindow(MainButtonOf(form_, button), enabled ? TRUE : FALSE);
}

void RunPanel::FocusButton(MainButton button) {
    HWND control = MainButtonOf(form_, button);
    if (GetActiveWindow() == form_) {
        SetFocus(control);
    }
    focusMoved_(control);
}

void RunPanel::SetBusy(bool busy) {
    busy_ = busy;
    POINT cursor{};
    GetCursorPos(&cursor);
    HWND under = WindowFromPoint(cursor);
    if (under == form_ || IsChild(form_, under)) {
        SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
    }
}

void RunPanel::RunApart(RunKind kind, MessageBoxes& boxes,
                        const std::function<void(RunControl&)>& work) {
    WorkerRunControl control([&boxes](const RunNotice& notice) { ShowNotice(boxes, notice); });
    RunDisplay display(form_, taskbarButton_, kind);
    running_ = &control;
    runningKind_ = kind;
    const ULONGLONG started = GetTickCount64();
    const std::exception_ptr failure = RunOnWorker(
        form_, control, work,
        [&] {
            if (!display.Shown() && GetTickCount64() - started >= kShowProgressAfterMs) {
                display.Show();
            }
            display.Update(control.Phase(), control.Done(), control.Total(), control.Stopping());
        },
        kProgressTickMs);
    running_ = nullptr;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void RunPanel::AskStop() {
    if (running_ != nullptr && CanStop(runningKind_)) {
        running_->AskStop();
    }
}

bool RunPanel::HoldsSessionEndBack() const {
    return running_ != nullptr && !EndSessionBlockReason(runningKind_).empty();
}

} // namespace stashkit
