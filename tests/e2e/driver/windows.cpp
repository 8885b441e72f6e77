/*
 * Looks up and drives the windows of another process, always by message or system call, never by
 * waiting without a time limit. FindTopWindows enumerates the top-level windows and keeps those
 * that Matches accepts. WaitForWindow and WaitUntilGone repeat such checks through PollUntil.
 * Reads and writes of window text go through SendMessageTimeoutW and convert between Shift-JIS and
 * UTF-16. Clicks, menu commands, closing and keys are posted, so their calls return without
 * waiting for the program to handle them.
 */
#include "tests/e2e/driver/windows.hpp"

#include "tests/e2e/driver/sjis_text.hpp"

namespace e2e {
namespace {

constexpr UINT kAnswerTimeout = 5000;

// Carries the query in and the matches out through the single LPARAM of EnumWindows.
struct Search {
    const WindowQuery* query;
    std::vector<HWND> found;
};

// The checks run in order and the first one that fails ends the test, so a window of another
// process is never sent WM_GETTEXT for the caption test.
bool Matches(HWND window, const WindowQuery& query) {
    if (query.processId != 0 && ProcessOf(window) != query.processId) {
        return false;
    }
    if (query.visibleOnly && !IsWindowVisible(window)) {
        return false;
    }
    if (!query.className.empty() && ClassNameOf(window) != query.className) {
        return false;
    }
    if (query.caption && TextOf(window) != *query.caption) {
        return false;
    }
    return !query.also || query.also(window);
}

BOOL CALLBACK Collect(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (Matches(window, *search->query)) {
        search->found.push_back(window);
    }
    // TRUE keeps EnumWindows going, so every top-level window is looked at.
    return TRUE;
}

} // namespace

std::vector<HWND> FindTopWindows(const WindowQuery& query) {
    Search search{&query, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForWindow(const WindowQuery& query, Milliseconds timeout) {
    HWND found = nullptr;
    PollUntil(
        [&] {
            const auto windows = FindTopWindows(query);
            // Only the first match is kept, in the order EnumWindows reports windows.
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        timeout);
    return found;
}

bool WaitUntilGone(HWND window, Milliseconds timeout) {
    return PollUntil([&] { return !IsWindow(window); }, timeout);
}

std::wstring ClassNameOf(HWND window) {
    wchar_t name[256];
    // A failed call returns 0 and gives an empty name; names longer than the 256-character buffer
    // come back cut short.
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

std::string TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeout,
                             &length)) {
        return {};
    }
    // One more character than the reported length leaves room for the terminator that WM_GETTEXT
    // writes.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kAnswerTimeout, &copied)) {
        return {};
    }
    // WM_GETTEXT answers with the number of characters copied, terminator excluded, which trims
    // the buffer to the actual text.
    text.resize(copied);
    return ToSjis(text);
}

bool IsShown(HWND window) {
    return IsWindow(window) && IsWindowVisible(window);
}

HWND Control(HWND parent, int id) {
    return GetDlgItem(parent, id);
}

std::string ControlText(HWND parent, int id) {
    HWND control = Control(parent, id);
    return control != nullptr ? TextOf(control) : std::string();
}

bool SetControlText(HWND parent, int id, const std::string& sjis) {
    HWND control = Control(parent, id);
    if (control == nullptr) {
        return false;
    }
    const std::wstring wide = ToWide(sjis);
    DWORD_PTR result = 0;
    // True only when the control answered and WM_SETTEXT reported success.
    return SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()),
                               SMTO_ABORTIFHUNG, kAnswerTimeout, &result) != 0 &&
           result != 0;
}

void ClickButton(HWND dialog, int id) {
    if (HWND button = Control(dialog, id)) {
        PostMessageW(button, BM_CLICK, 0, 0);
    } else {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
}

void PostCommand(HWND window, int id) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void PostClose(HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
}

void PostKey(HWND target, UINT virtualKey) {
    // The scan code goes in bits 16 to 23 and the repeat count of 1 in the low word.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, virtualKey, scan | 1);
    // Bit 30 marks the key as previously down and bit 31 marks a release, as for a real key-up.
    PostMessageW(target, WM_KEYUP, virtualKey, scan | 1 | (LPARAM(1) << 30) | (LPARAM(1) << 31));
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Without a thread id argument, GetWindowThreadProcessId returns the thread that owns the
    // window, and the focus is read from that thread's GUI state.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
        return nullptr;
    }
    return info.hwndFocus;
}

} // namespace e2e
