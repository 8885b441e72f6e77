#pragma once
// A thread of the driver's that keeps sending a window WM_NULL while something runs and keeps
// the longest stretch the window left it unanswered: how long a user's click or a system's
// question would have waited.

#include <windows.h>

#include <cstddef>

namespace bench {

// How long one probe waits for its answer: long enough that a stall is measured rather than
// cut off; a longer one goes on as a stretch of several probes.
constexpr UINT kProbeWaitMs = 5000;

struct Liveliness {
    std::size_t probes = 0;
    // From the sending of the first probe of a stretch without answers to the answer that
    // ended it; a probe answered at once is a stretch of its own round trip.
    double longestUnansweredMs = 0.0;
    // Each came back without an answer: it waited the full wait, or the window was gone.
    std::size_t probesUnanswered = 0;
};

class WindowProbe {
public:
    // Starts probing `window` at once.
    explicit WindowProbe(HWND window);
    WindowProbe(const WindowProbe&) = delete;
    WindowProbe& operator=(const WindowProbe&) = delete;
    ~WindowProbe();

    // Stops probing, waiting out the probe under way; a stretch still unanswered then counts
    // until now.
    Liveliness Stop();

private:
    static DWORD WINAPI Run(void* self);
    void Probe();

    HWND window_;
    HANDLE stop_ = nullptr;
    HANDLE thread_ = nullptr;
    Liveliness figures_;
};

} // namespace bench
