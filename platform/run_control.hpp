#pragma once
// What a long run over the files tells the window as it goes, and how it learns that the user
// asked it to stop. The run calls it from the thread it works on; the window reads it from its
// own.

#include "platform/message_boxes.hpp"

#include <string>

namespace stashkit {

// A message a run must show while it works, before it goes on: a plain message, or the
// default error report.
struct RunNotice {
    std::string text;
    bool plain = true;
};

inline void ShowNotice(MessageBoxes& boxes, const RunNotice& notice) {
    if (notice.plain) {
        ShowPlainMessage(boxes, notice.text);
    } else {
        ShowErrorReport(boxes, notice.text);
    }
}

// The parts of a run that the window names apart: a restore first keeps what it will replace
// (Preparing), then writes the lists back (Main).
enum class RunPhase { Main, Preparing };

class RunControl {
public:
    virtual ~RunControl() = default;

    // The run enters `phase`; its steps are counted afresh from there. A run starts in Main.
    virtual void EnterPhase(RunPhase phase) { static_cast<void>(phase); }
    // `done` of `total` steps (lists, boards) are behind the run.
    virtual void Progress(int done, int total) = 0;
    // True once the user asked the run to stop; it stops at the next step that can end whole.
    virtual bool StopAsked() = 0;
    // Shows `notice` in the window and returns once the user has closed it: the run keeps
    // what it holds (the store) meanwhile, as an archiver waits for its question's answer.
    virtual void Tell(const RunNotice& notice) = 0;
};

// For runs nobody watches or stops; what they would tell is in their results.
class UnwatchedRun : public RunControl {
public:
    void Progress(int, int) override {}
    bool StopAsked() override { return false; }
    void Tell(const RunNotice&) override {}
};

} // namespace stashkit
