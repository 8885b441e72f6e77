// stashkit_kill_driver: works the Stashkit of the restore's kill trials from outside, as the
// user would. scripts/kill-trials starts Stashkit, kills it and counts what is left; this only
// drives its window.
//
// stashkit_kill_driver restore   waits for Stashkit's window with its list filled, ticks every
//                                row, prints "restoring", runs the restore as its menu item
//                                does and prints "restored MS" once the restore has returned
// stashkit_kill_driver close     waits for Stashkit's window, closes it as its close box does
//                                and waits for it to go
//
// Only one Stashkit may run in the Wine prefix. Exits 1 when the window does not come or does
// not do what it is asked.

#include "resources/resource_ids.h"
#include "tests/e2e/driver/list_view.hpp"
#include "tests/e2e/driver/wait.hpp"
#include "tests/e2e/driver/windows.hpp"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr e2e::Milliseconds kStartWait = 60000;
// The restore of a few hundred long thread lists under Wine: keeping each one, then copying.
constexpr UINT kRestoreWait = 600000;

HWND MainWindow() {
    e2e::WindowQuery query;
    query.className = L"TForm1";
    return e2e::WaitForWindow(query, kStartWait);
}

// Sends a menu command and waits until the window has run it.
bool Run(HWND window, int command, UINT wait) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0, SMTO_NORMAL, wait,
                               &ignored) != 0;
}

int Fail(const char* what) {
    std::fprintf(stderr, "stashkit_kill_driver: %s\n", what);
    return 1;
}

int Restore() {
    HWND main = MainWindow();
    if (main == nullptr) {
        return Fail("no Stashkit window");
    }
    const e2e::RemoteListView list(e2e::Control(main, IDC_LISTVIEW1));
    if (!e2e::PollUntil([&] { return list.Count() > 0; }, kStartWait)) {
        return Fail("the list stays empty");
    }
    list.SetSelected(-1, true);
    if (!Run(main, IDM_E_CHECK, kStartWait)) {
        return Fail("the rows were not ticked");
    }
    for (int row = 0; row < list.Count(); ++row) {
        if (!list.Checked(row)) {
            return Fail("a row stayed unticked");
        }
    }
    std::printf("restoring\n");
    std::fflush(stdout);
    const ULONGLONG began = GetTickCount64();
    if (!Run(main, IDM_E_RESTORE, kRestoreWait)) {
        return Fail("the restore did not return");
    }
    std::printf("restored %llu\n", GetTickCount64() - began);
    std::fflush(stdout);
    return 0;
}

int Close() {
    HWND main = MainWindow();
    if (main == nullptr) {
        return Fail("no Stashkit window");
    }
    e2e::PostClose(main);
    return e2e::WaitUntilGone(main, kStartWait) ? 0 : Fail("the window stayed");
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc == 2 ? argv[1] : L"";
    if (mode == L"restore") {
        return Restore();
    }
    if (mode == L"close") {
        return Close();
    }
    std::fprintf(stderr, "usage: stashkit_kill_driver restore|close\n");
    return 2;
}
