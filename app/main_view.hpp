#pragma once
// What the main window's logic needs of the window itself. The Win32 window implements it;
// tests use a recording fake.

#include "app/command.hpp"
#include "app/run_progress.hpp"
#include "boards/board_row.hpp"
#include "platform/run_control.hpp"
#include "settings/settings.hpp"

#include <functional>
#include <string>

namespace stashkit {

enum class MainButton { Backup, Restore }; // BtnBkup, BtnRest

// The start-up timer's period; its delay is counted in these steps.
inline constexpr int kStartupTimerPeriodMs = 200;
enum class MarkColor { WindowText, Lime, Red, Yellow };
// Popup menus whose opening the logic reacts to.
enum class MainPopup { Settings, Report, Edit, Other };

class MainView {
public:
    virtual ~MainView() = default;

    // Makes the icon group "A1" of the program's resources the application icon, if it loads.
    virtual void LoadAppIcon() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetPosition(WindowPos position) = 0;
    virtual WindowPos Position() = 0;

    virtual void SetMenuChecked(Command item, bool checked) = 0;
    // Puts the radio mark on `checked` and takes it off the other items of first..last.
    virtual void SetMenuRadio(Command first, Command last, Command checked) = 0;
    virtual void SetMenuEnabled(Command item, bool enabled) = 0;

    virtual void SetStatusMark(const std::string& text, MarkColor color) = 0;
    virtual void SetButtonBold(MainButton button, bool bold) = 0;
    virtual void SetButtonEnabled(MainButton button, bool enabled) = 0;
    virtual void FocusButton(MainButton button) = 0;
    // The wait cursor over the window while a long run works.
    virtual void SetBusy(bool busy) = 0;
    // Runs `work` away from the window's thread and returns once it has ended, throwing what it
    // threw. Meanwhile the window repaints, moves and answers; once the run has lasted about
    // half a second it shows what the run does and how far it is, and a 中止 button (and Esc)
    // that asks the run to stop. The caller holds the window modal for the whole run: `work`
    // touches no window and no state of the window's.
    virtual void RunApart(RunKind kind, const std::function<void(RunControl&)>& work) = 0;

    // ListView1 shows `rows`, which the logic owns for the window's whole life: their count,
    // texts and ticks, and a selection made of the rows marked Selected. Called after every
    // change to the rows.
    virtual void ShowRows(const BoardRows& rows) = 0;
    // Scrolls the list back to its first row; otherwise every showing keeps the scroll place.
    virtual void ScrollToFirstRow() = 0;
    // What the list time column shows for the epoch from now on: the all-board view's
    // emoticon, or nothing for the date itself.
    virtual void ShowEpochAs(const std::string& emoticon) = 0;
    // Paints the list now rather than when the window is next idle.
    virtual void PaintRowsNow() = 0;
    // Marks each row Selected when it is selected in the list, before rows move or go.
    virtual void ReadSelection(BoardRows& rows) = 0;
    virtual void SelectAllRows() = 0;
    virtual void SetBackupColumnCaption(const std::string& caption) = 0;
    // The board count label, in the window-text colour, and its hint.
    virtual void SetBoardCount(const std::string& text) = 0;
    virtual void SetBoardCountHint(const std::string& hint) = 0;

    virtual void SetTimerEnabled(bool enabled) = 0; // the start-up timer
    virtual void Close() = 0;                       // closes the window as its close box does
};

} // namespace stashkit
