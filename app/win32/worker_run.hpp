#pragma once
// A run's work on a thread of its own while the window's thread goes on pumping its messages,
// so that the window repaints, moves and answers until the work is done.

#include "platform/run_control.hpp"
#include "platform/win32/win32_api.hpp"

#include <atomic>
#include <exception>
#include <functional>
#include <optional>

namespace stashkit {

// What the work reports and the window asks, shared between the two threads: the counts and
// the stop as atomics, a notice handed over by two events while the work waits.
class WorkerRunControl : public RunControl {
public:
    // `show` shows a notice on the window's thread, the one that makes this control.
    explicit WorkerRunControl(std::function<void(const RunNotice&)> show = nullptr);
    ~WorkerRunControl() override;
    WorkerRunControl(const WorkerRunControl&) = delete;
    WorkerRunControl& operator=(const WorkerRunControl&) = delete;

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
    // From the worker: waits until the window's thread has shown the notice.
    void Tell(const RunNotice& notice) override;

    void AskStop() { stop_ = true; }
    bool Stopping() const { return stop_; }
    int Done() const { return done_; }
    int Total() const { return total_; }
    RunPhase Phase() const { return phase_; }

    // Set while a notice waits to be shown.
    HANDLE Asked() const { return asked_; }
    // On the window's thread: shows the waiting notice and lets the work go on.
    void ShowAsked();

private:
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    std::atomic<bool> stop_{false};
    std::function<void(const RunNotice&)> show_;
    DWORD windowThread_;
    HANDLE asked_;
    HANDLE answered_;
    // Written by the worker before `asked_` is set, read by the window after it; the worker
    // waits for `answered_` before it touches it again.
    std::optional<RunNotice> notice_;
    std::atomic<RunPhase> phase_{RunPhase::Main};
};

// Runs `work` on a worker thread and dispatches the calling thread's messages until it ends,
// `dialog`'s through its dialog navigation (Tab, Esc); `tick` runs on the calling thread about
// every `tickMs` meanwhile, and the notices the work tells are shown as they come. A WM_QUIT
// that arrives is posted again once the work is done. What `work` threw, or nothing.
std::exception_ptr RunOnWorker(HWND dialog, WorkerRunControl& control,
                               const std::function<void(RunControl&)>& work,
                               const std::function<void()>& tick, DWORD tickMs);

} // namespace stashkit
