#pragma once
// What the main window's logic needs of the window itself: its icon, caption and place, its
// menu bar, the start-up timer and the close.

#include "app/command.hpp"
#include "settings/settings.hpp"

#include <string>

namespace stashkit {

// The start-up timer's period; its delay is counted in these steps.
inline constexpr int kStartupTimerPeriodMs = 200;

class WindowView {
public:
    virtual ~WindowView() = default;

    // Makes the icon group "A1" of the program's resources the application icon, if it loads.
    virtual void LoadAppIcon() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetPosition(WindowPos position) = 0;
    virtual WindowPos Position() = 0;

    virtual void SetMenuChecked(Command item, bool checked) = 0;
    // Puts the radio mark on `checked` and takes it off the other items of first..last.
    virtual void SetMenuRadio(Command first, Command last, Command checked) = 0;
    virtual void SetMenuEnabled(Command item, bool enabled) = 0;

    virtual void SetTimerEnabled(bool enabled) = 0; // the start-up timer
    virtual void Close() = 0;                       // closes the window as its close box does
};

} // namespace stashkit
