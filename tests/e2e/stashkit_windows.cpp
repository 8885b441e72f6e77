/*
 * Finds Stashkit's windows by process and window class, answers start-up boxes, and sends or posts
 * messages to the main window. Every wait goes through WaitForWindow or PollUntil with the
 * caller's timeout. Ask and CloseMainWindow then drive a window once it has been found.
 */
#include "tests/e2e/stashkit_windows.hpp"

#include <algorithm>
#include <cwctype>

namespace e2e {
namespace {

WindowQuery MainWindowQuery(DWORD processId) {
    WindowQuery query;
    query.processId = processId;
    query.className = L"TForm1";
    return query;
}

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

} // namespace

HWND WaitForMainWindow(DWORD processId, Milliseconds timeout) {
    return WaitForWindow(MainWindowQuery(processId), timeout);
}

HWND WaitForFolderDialog(DWORD processId, const std::string& caption, Milliseconds timeout) {
    WindowQuery query;
    query.processId = processId;
    // "#32770" is the Windows dialog class, so the caption is what tells this dialog from the
    // others.
    query.className = L"#32770";
    query.caption = caption;
    return WaitForWindow(query, timeout);
}

HWND DismissBoxesUntilMainWindow(DWORD processId, std::vector<std::string>* textsSeen,
                                 Milliseconds timeout) {
    HWND main = nullptr;
    // Each round looks for the main window first, then answers at most one box. The loop ends when
    // the main window shows or the timeout passes, and in the second case nullptr is returned.
    PollUntil(
        [&] {
            main = WaitForMainWindow(processId, Milliseconds(0));
            if (main != nullptr) {
                return true;
            }
            if (auto box = WaitForMessageBox(processId, std::nullopt, Milliseconds(0))) {
                if (textsSeen != nullptr) {
                    textsSeen->push_back(box->text);
                }
                // A box with a No button is taken as a question and gets No; every other box gets
                // OK.
                const bool asks =
                    std::find(box->buttons.begin(), box->buttons.end(), IDNO) != box->buttons.end();
                Answer(*box, asks ? IDNO : IDOK);
            }
            return false;
        },
        timeout);
    return main;
}

Process WaitForStashkitStartedIn(const std::filesystem::path& folder, HWND* mainWindow,
                                 Milliseconds timeout) {
    // Both sides are lowercased because Windows paths ignore case. The trailing backslash keeps
    // "C:\a" from matching a program in "C:\ab".
    const std::wstring prefix = Lower(folder.wstring() + L"\\");
    WindowQuery query;
    query.className = L"TForm1";
    query.also = [&](HWND window) {
        return Lower(ProcessImagePath(ProcessOf(window))).starts_with(prefix);
    };
    *mainWindow = WaitForWindow(query, timeout);
    return *mainWindow != nullptr ? Process::Adopt(ProcessOf(*mainWindow)) : Process();
}

std::optional<LRESULT> Ask(HWND window, UINT message, WPARAM wParam, UINT timeoutMs) {
    DWORD_PTR answer = 0;
    // SMTO_ABORTIFHUNG returns at once for a hung window instead of waiting out the timeout; a
    // return of zero means failure or timeout.
    if (SendMessageTimeoutW(window, message, wParam, 0, SMTO_ABORTIFHUNG, timeoutMs, &answer) ==
        0) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(answer);
}

std::optional<DWORD> CloseMainWindow(const Process& process, HWND mainWindow) {
    // The close is posted, so this call returns before the window handles it, and WaitForExit then
    // waits for the process to end.
    PostClose(mainWindow);
    return process.WaitForExit();
}

} // namespace e2e
