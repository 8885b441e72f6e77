#include "tests/bench/stashkit_run.hpp"

#include "resources/resource_ids.h"
#include "tests/bench/stopwatch.hpp"
#include "tests/e2e/driver/list_view.hpp"
#include "tests/e2e/driver/message_box.hpp"
#include "tests/e2e/driver/process.hpp"
#include "tests/e2e/driver/sjis_text.hpp"
#include "tests/e2e/driver/stashkit_main_window.hpp"
#include "tests/e2e/driver/wait.hpp"
#include "tests/e2e/driver/windows.hpp"

#include <commctrl.h>
#include <psapi.h>

#include <stdexcept>

namespace bench {
namespace {

constexpr e2e::Milliseconds kStartWait = 60000;
// A reload of a large catalogue under Wine takes seconds; a minute means it hangs or a box
// of the program waits for an answer.
constexpr UINT kAnswerWait = 60000;
constexpr e2e::Milliseconds kCloseWait = 30000;
// A backup or restore of thousands of large thread lists copies hundreds of megabytes.
constexpr e2e::Milliseconds kRunWait = 300000;
constexpr int kTimerStepMs = 200;
// While a run that should end by itself waits: how often it is looked at (has it ended, has
// its window shown), and how often it is asked for a message box and whether its window
// answers. A window that keeps answering for this many asks in a row, with no run's progress
// shown, has no action under way.
constexpr DWORD kLookStepMs = 20;
constexpr DWORD kAskStepMs = 1000;
constexpr UINT kAskWait = 100;
constexpr int kAnswersMeaningOpen = 15;
constexpr int kDefaultStartDelay = 2;

bool Answers(HWND window, UINT message, WPARAM wParam = 0, UINT wait = kAnswerWait) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, message, wParam, 0, SMTO_NORMAL, wait, &result) != 0;
}

// A job that ends its processes when this driver ends, however it ends.
HANDLE NewJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    return job;
}

struct Started {
    HANDLE process;
    DWORD processId;
};

// Stashkit.exe of `programFolder`, with that folder as its current one, inside `job` before
// it runs a single instruction.
Started Start(HANDLE job, const std::wstring& programFolder, const std::wstring& arguments) {
    const std::wstring exe = programFolder + L"\\Stashkit.exe";
    std::wstring commandLine = e2e::CommandLineOf(exe, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, programFolder.c_str(), &startup, &info)) {
        throw std::runtime_error("cannot start " + e2e::ToSjis(exe) + " (error " +
                                 std::to_string(GetLastError()) + ")");
    }
    if (job != nullptr) {
        AssignProcessToJobObject(job, info.hProcess);
    }
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    return {info.hProcess, info.dwProcessId};
}

struct ChildSearch {
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    if (e2e::ClassNameOf(child) == search->className) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

HWND ChildOfClass(HWND parent, const wchar_t* className) {
    ChildSearch search{className, nullptr};
    EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

double Megabytes(SIZE_T bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace

StashkitRun::StashkitRun(const std::wstring& programFolder) : programFolder_(programFolder) {
    job_ = NewJob();
    const Stopwatch watch;
    const Started started = Start(job_, programFolder, L"");
    process_ = started.process;
    processId_ = started.processId;

    e2e::PollUntil(
        [&] {
            main_ = e2e::FindStashkitMainWindow(processId_);
            return main_ != nullptr || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
        },
        kStartWait);
    if (main_ == nullptr) {
        Fail("no main window appeared");
    }
    // The window shows before its start-up reads the catalogue; this answer comes after it.
    WaitForInputIdle(process_, kAnswerWait);
    if (!Answers(main_, WM_NULL)) {
        Fail("the main window does not answer after start-up");
    }
    startMilliseconds_ = watch.Milliseconds();
}

StashkitRun::~StashkitRun() {
    if (process_ != nullptr) {
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_, 255);
            WaitForSingleObject(process_, 5000);
        }
        CloseHandle(process_);
    }
    if (job_ != nullptr) {
        CloseHandle(job_);
    }
}

void StashkitRun::WaitOutStartTimer() const {
    const std::wstring ini = programFolder_ + L"\\Stashkit.ini";
    const int delay =
        static_cast<int>(GetPrivateProfileIntW(L"Exe", L"Delay", kDefaultStartDelay, ini.c_str()));
    // The timer acts on its (delay + 2)th tick after start-up; a few ticks more for slack.
    Sleep(static_cast<DWORD>((delay + 2 + 3) * kTimerStepMs));
    if (!Answers(main_, WM_NULL)) {
        Fail("the main window does not answer after the start-up timer");
    }
}

double StashkitRun::Reload() const {
    const Stopwatch watch;
    if (!Answers(main_, WM_COMMAND, MAKEWPARAM(IDM_F_GETBD, 0))) {
        Fail("the reload did not come back");
    }
    // The handler only invalidates the list; the rows are drawn when the queue runs dry, or
    // here, where the paint is asked for at once.
    RedrawWindow(main_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!Answers(main_, WM_NULL)) {
        Fail("the main window does not answer after the reload");
    }
    return watch.Milliseconds();
}

double StashkitRun::SortForRestore() const {
    const Stopwatch watch;
    if (!Answers(main_, WM_COMMAND, MAKEWPARAM(IDM_F_SORTFORRESTORE, 0))) {
        Fail("the sort for restore did not come back");
    }
    RedrawWindow(main_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!Answers(main_, WM_NULL)) {
        Fail("the main window does not answer after the sort for restore");
    }
    return watch.Milliseconds();
}

double StashkitRun::RepaintList() const {
    HWND list = FindWindowExW(main_, nullptr, WC_LISTVIEWW, nullptr);
    const Stopwatch watch;
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (!Answers(main_, WM_NULL)) {
        Fail("the main window does not answer after a repaint");
    }
    return watch.Milliseconds();
}

double StashkitRun::Backup() const {
    return RunFromButton(IDC_BTNBKUP, "バックアップ完了", "backup");
}

double StashkitRun::Restore() const {
    return RunFromButton(IDC_BTNREST, "書き戻し完了", "restore");
}

double StashkitRun::RunFromButton(int button, const std::string& done,
                                  const std::string& what) const {
    HWND control = GetDlgItem(main_, button);
    if (control == nullptr) {
        Fail("no " + what + " button");
    }
    const Stopwatch watch;
    PostMessageW(control, BM_CLICK, 0, 0);
    auto box = e2e::WaitForMessageBox(processId_, std::nullopt, kRunWait);
    const double milliseconds = watch.Milliseconds();
    if (!box) {
        Fail("the " + what + " did not end");
    }
    // A box can be found before it has been given its text.
    e2e::PollUntil([&] {
        box->text = e2e::ControlText(box->window, 0xFFFF);
        return !box->text.empty();
    });
    if (box->text != done) {
        throw std::runtime_error("the " + what + " ended with \"" + box->text + "\"");
    }
    e2e::Answer(*box, IDOK);
    return milliseconds;
}

void StashkitRun::TickEveryRow() const {
    const e2e::RemoteListView list(e2e::Control(main_, IDC_LISTVIEW1));
    list.SetSelected(-1, true);
    if (!Answers(main_, WM_COMMAND, MAKEWPARAM(IDM_E_CHECK, 0))) {
        Fail("the rows were not ticked");
    }
    for (int row = 0; row < list.Count(); ++row) {
        if (!list.Checked(row)) {
            Fail("row " + std::to_string(row) + " stayed unticked");
        }
    }
}

int StashkitRun::ListedRows() const {
    HWND list = ChildOfClass(main_, L"SysListView32");
    DWORD_PTR count = 0;
    if (list == nullptr ||
        !SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, kAnswerWait, &count)) {
        return -1;
    }
    return static_cast<int>(count);
}

PeakMemory StashkitRun::Peak() const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process_, &counters, sizeof counters)) {
        Fail("no memory figures (error " + std::to_string(GetLastError()) + ")");
    }
    return {Megabytes(counters.PeakWorkingSetSize), Megabytes(counters.PeakPagefileUsage)};
}

bool StashkitRun::Close() {
    PostMessageW(main_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_, kCloseWait) == WAIT_OBJECT_0) {
        return true;
    }
    TerminateProcess(process_, 255);
    WaitForSingleObject(process_, 5000);
    return false;
}

void StashkitRun::Fail(const std::string& what) const {
    std::string message = what;
    if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        message += "; Stashkit ended with exit code " + std::to_string(code);
    } else if (const auto box = e2e::WaitForMessageBox(processId_, std::nullopt, 0)) {
        message += "; Stashkit shows \"" + box->text + "\"";
    }
    throw std::runtime_error(message);
}

SelfEndingRun RunUntilItEnds(const std::wstring& programFolder, const std::wstring& arguments) {
    struct Handles {
        HANDLE job = nullptr;
        HANDLE process = nullptr;
        ~Handles() {
            if (process != nullptr) {
                TerminateProcess(process, 255);
                CloseHandle(process);
            }
            if (job != nullptr) {
                CloseHandle(job);
            }
        }
    } handles;
    handles.job = NewJob();
    const Stopwatch watch;
    const Started started = Start(handles.job, programFolder, arguments);
    handles.process = started.process;

    SelfEndingRun run;
    HWND main = nullptr;
    double nextAsk = kAskStepMs;
    int answersInARow = 0;
    while (WaitForSingleObject(started.process, kLookStepMs) == WAIT_TIMEOUT) {
        const double now = watch.Milliseconds();
        if (main == nullptr && (main = e2e::FindStashkitMainWindow(started.processId)) != nullptr) {
            run.windowMilliseconds = now;
        }
        if (now < nextAsk) {
            continue;
        }
        nextAsk = now + kAskStepMs;
        if (now > kRunWait) {
            throw std::runtime_error("Stashkit did not end within " +
                                     std::to_string(kRunWait / 1000) + " s");
        }
        // A box may come before the main window shows, from the window's creation.
        if (const auto boxes = e2e::MessageBoxesOf(started.processId); !boxes.empty()) {
            throw std::runtime_error("Stashkit shows \"" + boxes.front().text +
                                     "\" instead of ending");
        }
        // A backup answers too while it works, and shows its progress meanwhile.
        const bool idle = main != nullptr && Answers(main, WM_NULL, 0, kAskWait) &&
                          !IsWindowVisible(e2e::Control(main, IDC_RUN_TEXT));
        answersInARow = idle ? answersInARow + 1 : 0;
        if (answersInARow >= kAnswersMeaningOpen) {
            throw std::runtime_error("Stashkit stays open: its window has answered for " +
                                     std::to_string(kAnswersMeaningOpen) + " s");
        }
    }
    run.endMilliseconds = watch.Milliseconds();
    DWORD code = 0;
    GetExitCodeProcess(started.process, &code);
    run.exitCode = code;
    return run;
}

} // namespace bench
