#pragma once
// A run's work on a thread of its own while the window's thread goes on pumping its messages,
// so that the window repaints, moves and answers until the work is done.

#include "platform/run_control.hpp"
#include "platform/win32/win32_api.hpp"

#include <atomic>
#include <exception>
#include <functional>

namespace stashkit {

// What the work reports and the window asks, shared between the two threads.
class WorkerRunControl : public RunControl {
public:
    void EnterPhase(RunPhase phase) override {
        total_ = 0;
        done_ = 0;
        phase_ = phase;
    }
    void Progress(int done, int total) override {
        total_ = total;
        done_ = done;
    }
    bool StopAsked() override { return stop_; }

    void AskStop() { stop_ = true; }
    bool Stopping() const { return stop_; }
    int Done() const { return done_; }
    int Total() const { return total_; }
    RunPhase Phase() const { return phase_; }

private:
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    std::atomic<bool> stop_{false};
    std::atomic<RunPhase> phase_{RunPhase::Main};
};

// Runs `work` on a worker thread and dispatches the calling thread's messages until it ends,
// `dialog`'s through its dialog navigation (Tab, Esc); `tick` runs on the calling thread about
// every `tickMs` meanwhile. A WM_QUIT that arrives is posted again once the work is done.
// What `work` threw, or nothing.
std::exception_ptr RunOnWorker(HWND dialog, WorkerRunControl& control,
                               const std::function<void(RunControl&)>& work,
                               const std::function<void()>& tick, DWORD tickMs);

} // namespace stashkit
