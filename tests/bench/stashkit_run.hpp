#pragma once
// One Stashkit process, started from its program folder and driven from outside, or left to
// end by itself. It runs in a job that ends it together with this driver, so an interrupted
// bench leaves nothing behind.

#include <windows.h>

#include <string>

namespace bench {

struct PeakMemory {
    double workingSetMegabytes = 0.0;
    double pagefileMegabytes = 0.0;
};

// Its failures are std::runtime_error with Shift-JIS texts, like the program's own.
class StashkitRun {
public:
    // Starts Stashkit.exe of `programFolder` and waits until its main window has been shown,
    // has filled its list and answers. Throws when it does not get there.
    explicit StashkitRun(const std::wstring& programFolder);
    StashkitRun(const StashkitRun&) = delete;
    StashkitRun& operator=(const StashkitRun&) = delete;
    ~StashkitRun();

    // From CreateProcessW to a main window that answers.
    double StartMilliseconds() const { return startMilliseconds_; }

    // Waits until the start-up timer has acted, so that it cannot fall into a measurement.
    void WaitOutStartTimer() const;

    // One "一覧の再取得" as the menu sends it, until the window has painted it and answers
    // again; in ms.
    double Reload() const;
    // One "新しい順に並べ替え" as the menu sends it, until the window has painted the sorted
    // rows and answers again; in ms. Throws when a box of the program opens instead (damaged
    // lists found).
    double SortForRestore() const;
    // The board list drawn afresh, as a reload has it drawn, without the reload; in ms.
    double RepaintList() const;

    // One backup as a click on its button starts it, until its completion message shows
    // (Report=9 in the settings); in ms. The message is closed again.
    double Backup() const;
    // Every row of the list selected and ticked as the Edit menu ticks them. Throws when a row
    // stays unticked.
    void TickEveryRow() const;
    // One restore of the ticked rows as a click on 書き戻し starts it, until its completion
    // message shows (Report=9); in ms. The message is closed again.
    double Restore() const;

    int ListedRows() const;
    PeakMemory Peak() const;
    HWND MainWindow() const { return main_; }
    DWORD ProcessId() const { return processId_; }

    // Closes the main window as the user would and waits for the process to end; false when
    // it had to be ended.
    bool Close();

private:
    // Clicks the button `button` and waits for the box that ends its run, which must say
    // `done`; in ms.
    double RunFromButton(int button, const std::string& done, const std::string& what) const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::wstring programFolder_;
    HANDLE job_ = nullptr;
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    HWND main_ = nullptr;
    double startMilliseconds_ = 0.0;
};

// A run that Stashkit ends on its own, as when Quillby starts it with "/fromquil".
struct SelfEndingRun {
    double windowMilliseconds = 0.0; // from CreateProcessW to the main window shown
    double endMilliseconds = 0.0;    // from CreateProcessW to the process's end
    unsigned long exitCode = 0;
};

// Starts Stashkit.exe of `programFolder` with `arguments` after its name and waits for the
// process to end by itself. Throws, and ends it, when a message box of its shows instead or
// when its window keeps answering without the program ending.
SelfEndingRun RunUntilItEnds(const std::wstring& programFolder, const std::wstring& arguments);

} // namespace bench
