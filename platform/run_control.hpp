#pragma once
// What a long run over the files tells the window as it goes, and how it learns that the user
// asked it to stop. The run calls it from the thread it works on; the window reads it from its
// own.

namespace stashkit {

class RunControl {
public:
    virtual ~RunControl() = default;

    // `done` of `total` steps (lists, boards) are behind the run.
    virtual void Progress(int done, int total) = 0;
    // True once the user asked the run to stop; it stops at the next step that can end whole.
    virtual bool StopAsked() = 0;
};

// For runs nobody watches or stops.
class UnwatchedRun : public RunControl {
public:
    void Progress(int, int) override {}
    bool StopAsked() override { return false; }
};

} // namespace stashkit
