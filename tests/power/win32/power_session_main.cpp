// stashkit_power_session: one session of Stashkit for the power trials, worked from outside as
// a user would work it.
//
//   stashkit_power_session fromquil PROGRAM_FOLDER
//       starts Stashkit.exe of PROGRAM_FOLDER as Quillby does ("/fromquil") and waits for it
//       to back up and end by itself
//   stashkit_power_session start PROGRAM_FOLDER
//       starts Stashkit.exe, waits until its window answers and closes it
//   stashkit_power_session restore PROGRAM_FOLDER GENERATION
//       the same, and in between ticks every board and restores it from GENERATION (1 to 3)
//
// The settings should ask for no report after a backup or restore (Report=1). Every message
// box the program shows is printed as "box: TEXT" (UTF-8) and answered with its first button;
// a /fromquil run that showed one stays open, and is closed. Exits 0 when the session went
// through without a box, 1 when it went through with boxes, 2 when the program did not get as
// far. The trials end it, with the program, when the power goes.

#include "resources/resource_ids.h"
#include "tests/e2e/driver/list_view.hpp"
#include "tests/e2e/driver/message_box.hpp"
#include "tests/e2e/driver/process.hpp"
#include "tests/e2e/driver/sjis_text.hpp"
#include "tests/e2e/driver/stashkit_main_window.hpp"
#include "tests/e2e/driver/windows.hpp"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

namespace {

constexpr e2e::Milliseconds kWait = 60000;
constexpr UINT kAnswerWait = 60000;
constexpr int kTimerStepMs = 200;
constexpr int kDefaultStartDelay = 2;

int boxesSeen = 0;

void AnswerBoxes(DWORD processId) {
    for (const e2e::MessageBoxSeen& box : e2e::MessageBoxesOf(processId)) {
        std::printf("box: %s\n", e2e::SjisToUtf8(box.text).c_str());
        std::fflush(stdout);
        ++boxesSeen;
        e2e::Answer(box, box.buttons.empty() ? IDOK : box.buttons.front());
    }
}

// Sends `message` from a thread of its own while this one answers the boxes the program shows
// meanwhile; false when the window did not take it.
bool SendAnsweringBoxes(const e2e::Process& stashkit, HWND window, UINT message, WPARAM wParam) {
    std::atomic<bool> done{false};
    bool taken = false;
    std::thread sender([&] {
        DWORD_PTR ignored = 0;
        taken = SendMessageTimeoutW(window, message, wParam, 0, SMTO_NORMAL, kAnswerWait,
                                    &ignored) != 0;
        done = true;
    });
    while (!done) {
        AnswerBoxes(stashkit.Id());
        Sleep(20);
    }
    sender.join();
    return taken;
}

// The start-up timer acts once, on its (delay + 2)th tick; a few ticks more for slack. Rows
// ticked before it could be listed anew.
void WaitOutStartTimer(const std::wstring& programFolder) {
    const std::wstring ini = programFolder + L"\\Stashkit.ini";
    const int delay =
        static_cast<int>(GetPrivateProfileIntW(L"Exe", L"Delay", kDefaultStartDelay, ini.c_str()));
    Sleep(static_cast<DWORD>((delay + 2 + 3) * kTimerStepMs));
}

bool Restore(const e2e::Process& stashkit, HWND main, int generation) {
    const e2e::RemoteListView list(e2e::Control(main, IDC_LISTVIEW1));
    list.SetChecked(-1, true);
    const int rows = list.Count();
    for (int row = 0; row < rows; ++row) {
        if (!list.Checked(row)) {
            std::printf("row %d is not ticked\n", row);
            return false;
        }
    }
    std::printf("ticked %d\n", rows);
    std::fflush(stdout);
    return SendAnsweringBoxes(stashkit, main, WM_COMMAND,
                              MAKEWPARAM(IDM_T_RESTSRC_001 + generation - 1, 0)) &&
           SendAnsweringBoxes(stashkit, main, WM_COMMAND, MAKEWPARAM(IDM_E_RESTORE, 0));
}

// Waits for the program to end, answering its boxes; one that was shown a box is closed.
bool WaitForEnd(const e2e::Process& stashkit) {
    bool closing = false;
    return e2e::PollUntil(
        [&] {
            AnswerBoxes(stashkit.Id());
            if (boxesSeen > 0 && !closing) {
                if (HWND main = e2e::FindStashkitMainWindow(stashkit.Id())) {
                    e2e::PostClose(main);
                    closing = true;
                }
            }
            return !stashkit.Running();
        },
        kWait);
}

int FromQuil(const std::wstring& programFolder) {
    const e2e::Process stashkit =
        e2e::Process::Start(programFolder + L"\\Stashkit.exe", L"/fromquil", programFolder);
    if (!WaitForEnd(stashkit)) {
        std::printf("the program did not end\n");
        return 2;
    }
    std::printf("ended\n");
    return boxesSeen == 0 ? 0 : 1;
}

int Session(const std::wstring& programFolder, int restoreFrom) {
    const e2e::Process stashkit =
        e2e::Process::Start(programFolder + L"\\Stashkit.exe", L"", programFolder);
    HWND main = nullptr;
    e2e::PollUntil(
        [&] {
            AnswerBoxes(stashkit.Id());
            main = e2e::FindStashkitMainWindow(stashkit.Id());
            return main != nullptr || !stashkit.Running();
        },
        kWait);
    // The window shows, and answers while it settles the store, before it has listed the boards.
    if (main == nullptr || !SendAnsweringBoxes(stashkit, main, WM_NULL, 0) ||
        !e2e::PollUntil(
            [&] {
                AnswerBoxes(stashkit.Id());
                return e2e::RemoteListView(e2e::Control(main, IDC_LISTVIEW1)).Count() > 0;
            },
            kWait)) {
        std::printf("no main window that lists the boards\n");
        return 2;
    }
    if (restoreFrom != 0) {
        WaitOutStartTimer(programFolder);
        if (!Restore(stashkit, main, restoreFrom)) {
            std::printf("the restore did not go through\n");
            return 2;
        }
        std::printf("restored\n");
    }
    e2e::PostClose(main);
    if (!WaitForEnd(stashkit)) {
        std::printf("the program did not end\n");
        return 2;
    }
    std::printf("closed\n");
    return boxesSeen == 0 ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool fromQuil = argc == 3 && std::wcscmp(argv[1], L"fromquil") == 0;
    const bool start = argc == 3 && std::wcscmp(argv[1], L"start") == 0;
    const bool restore = argc == 4 && std::wcscmp(argv[1], L"restore") == 0;
    const int generation = restore ? static_cast<int>(std::wcstol(argv[3], nullptr, 10)) : 0;
    if (!(fromQuil || start || (restore && generation >= 1 && generation <= 3))) {
        std::fprintf(stderr, "usage: stashkit_power_session fromquil PROGRAM_FOLDER\n"
                             "       stashkit_power_session start PROGRAM_FOLDER\n"
                             "       stashkit_power_session restore PROGRAM_FOLDER GENERATION\n");
        return 2;
    }
    try {
        return fromQuil ? FromQuil(argv[2]) : Session(argv[2], generation);
    } catch (const std::exception& error) {
        std::printf("%s\n", e2e::SjisToUtf8(error.what()).c_str());
        return 2;
    }
}
