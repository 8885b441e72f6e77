#pragma once
// What the main window shows while a long run works: what it does and how far it is, in place
// of the status mark and the board count, on the taskbar button where Windows offers that, and
// a 中止 button in place of the restore button. Windows is asked to hold a shutdown back
// meanwhile, with the run's own reason.

#include "app/run_kinds.hpp"
#include "platform/win32/win32_api.hpp"

#include <shobjidl.h>

#include <string>

namespace stashkit {

class RunDisplay {
public:
    // `form` holds the controls; `taskbarButton` is the window whose button the taskbar shows.
    RunDisplay(HWND form, HWND taskbarButton, RunKind kind);
    ~RunDisplay();
    RunDisplay(const RunDisplay&) = delete;
    RunDisplay& operator=(const RunDisplay&) = delete;

    // Shows the progress from now on; before, the window looks as it does when idle.
    void Show();
    bool Shown() const { return shown_; }
    void Update(RunPhase phase, int done, int total, bool stopping);

private:
    void SwapControls(bool running);

    HWND form_;
    HWND taskbarButton_;
    RunKind kind_;
    bool shown_ = false;
    bool blocking_ = false;
    std::wstring text_;
    ITaskbarList3* taskbar_ = nullptr;
};

} // namespace stashkit
