/*
 * Measures how long a window goes without answering. A background thread sends the window WM_NULL
 * about every kProbeStepMs and records the longest run of unanswered probes in figures_. The
 * constructor starts the thread. Stop sets the event, waits for the thread to end and then returns
 * figures_, so the two threads never use figures_ at the same time.
 */
#include "tests/bench/window_probe.hpp"

#include "tests/bench/stopwatch.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace bench {
namespace {

// Often enough to catch a stall of a few frames, seldom enough to cost the run nothing
// noticeable.
constexpr DWORD kProbeStepMs = 15;

} // namespace

WindowProbe::WindowProbe(HWND window) : window_(window) {
    // The event is manual-reset, so once it is set, every later wait in the loop sees it.
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (stop_ == nullptr) {
        throw std::runtime_error("cannot create the probe's stop event");
    }
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    if (thread_ == nullptr) {
        // The destructor does not run when the constructor throws, so the event is closed here.
        CloseHandle(stop_);
        throw std::runtime_error("cannot start the probe's thread");
    }
}

WindowProbe::~WindowProbe() {
    if (thread_ != nullptr) {
        Stop();
    }
    CloseHandle(stop_);
}

Liveliness WindowProbe::Stop() {
    if (thread_ != nullptr) {
        SetEvent(stop_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    return figures_;
}

DWORD WINAPI WindowProbe::Run(void* self) {
    static_cast<WindowProbe*>(self)->Probe();
    return 0;
}

void WindowProbe::Probe() {
    const Stopwatch watch;
    std::optional<double> unansweredSince;
    DWORD pause = 0;
    do {
        const double sent = watch.Milliseconds();
        DWORD_PTR result = 0;
        // SMTO_NORMAL: a window that looks hung to the system is waited for all the same.
        const bool answered =
            SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kProbeWaitMs, &result) != 0;
        const double now = watch.Milliseconds();
        ++figures_.probes;
        if (answered) {
            figures_.longestUnansweredMs =
                std::max(figures_.longestUnansweredMs, now - unansweredSince.value_or(sent));
            unansweredSince.reset();
        } else {
            ++figures_.probesUnanswered;
            unansweredSince = unansweredSince.value_or(sent);
        }
        const double next = sent + kProbeStepMs;
        // A probe sent at 0 and answered at 4 pauses 11 ms; one answered at 20 does not pause.
        pause = now < next ? static_cast<DWORD>(next - now) : 0;
    } while (WaitForSingleObject(stop_, pause) == WAIT_TIMEOUT);
    // A stretch still unanswered when the stop comes counts until now.
    if (unansweredSince) {
        figures_.longestUnansweredMs =
            std::max(figures_.longestUnansweredMs, watch.Milliseconds() - *unansweredSince);
    }
}

} // namespace bench
