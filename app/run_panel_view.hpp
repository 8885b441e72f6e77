#pragma once
// What a run needs of the window: its button, the wait cursor, and the work apart from the
// window's thread with its progress and 中止.

#include "app/run_kinds.hpp"
#include "platform/message_boxes.hpp"
#include "platform/run_control.hpp"

#include <functional>

namespace stashkit {

class RunPanelView {
public:
    virtual ~RunPanelView() = default;

    virtual void SetButtonEnabled(MainButton button, bool enabled) = 0;
    virtual void FocusButton(MainButton button) = 0;
    // The wait cursor over the window while a long run works.
    virtual void SetBusy(bool busy) = 0;
    // Runs `work` away from the window's thread and returns once it has ended, throwing what it
    // threw. Meanwhile the window repaints, moves and answers; once the run has lasted about
    // half a second it shows what the run does and how far it is, and a 中止 button (and Esc)
    // that asks the run to stop. What the run tells the user while it works is shown through
    // `boxes` on the window's thread while the run waits. The caller holds the window modal for
    // the whole run: `work` gets copies of what it reads and touches no window and no state of
    // the window's.
    virtual void RunApart(RunKind kind, MessageBoxes& boxes,
                          const std::function<void(RunControl&)>& work) = 0;
};

} // namespace stashkit
