#pragma once
// The run panel of the main window: a run's button, the wait cursor, and the work apart from
// the window's thread with its progress, its 中止 and the shutdown it holds back.

#include "app/run_panel_view.hpp"
#include "app/win32/worker_run.hpp"
#include "platform/win32/win32_api.hpp"

#include <functional>

namespace stashkit {

class RunPanel : public RunPanelView {
public:
    // `taskbarButton` is the window whose button the taskbar shows; `focusMoved` learns of the
    // control that takes the focus, so that it gets it back when the window is activated again.
    RunPanel(HWND form, HWND taskbarButton, std::function<void(HWND)> focusMoved);

    void SetButtonEnabled(MainButton button, bool enabled) override;
    void FocusButton(MainButton button) override;
    void SetBusy(bool busy) override;
    void RunApart(RunKind kind, MessageBoxes& boxes,
                  const std::function<void(RunControl&)>& work) override;

    // The wait cursor stands over the window.
    bool Busy() const { return busy_; }
    // 中止 or Esc: the run under way stops at its next step that can end whole, if it can.
    void AskStop();
    // While a run that writes files works: a run that only reads may be cut off at any time.
    bool HoldsSessionEndBack() const;

private:
    HWND form_;
    HWND taskbarButton_;
    std::function<void(HWND)> focusMoved_;
    bool busy_ = false;
    WorkerRunControl* running_ = nullptr; // the run under way
    RunKind runningKind_ = RunKind::Backup;
};

} // namespace stashkit
