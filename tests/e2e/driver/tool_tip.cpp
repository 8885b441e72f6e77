/*
 * Reads a control's tool-tip text out of another process. Each tool-tip window of the owner's
 * process, hidden ones included, gets a remote block holding a TTTOOLINFOW followed by a text
 * buffer. The tool is looked up first and its text is fetched only from the first window that
 * knows it.
 */
#include "tests/e2e/driver/tool_tip.hpp"

#include "tests/e2e/driver/remote_memory.hpp"
#include "tests/e2e/driver/sjis_text.hpp"
#include "tests/e2e/driver/windows.hpp"

#include <commctrl.h>

#include <algorithm>

namespace e2e {
namespace {

constexpr int kTextCapacity = 1024; // wide characters
// The text buffer starts right after the tool structure, so both fit in one block.
constexpr std::size_t kTextOffset = sizeof(TTTOOLINFOW);

} // namespace

std::optional<std::string> ToolTipText(HWND owner, HWND control) {
    WindowQuery query;
    query.processId = ProcessOf(owner);
    query.className = TOOLTIPS_CLASSW;
    query.visibleOnly = false;
    for (HWND tips : FindTopWindows(query)) {
        // A fresh block for each tool-tip window, released when the loop moves on or returns.
        RemoteMemory remote(tips, kTextOffset + kTextCapacity * sizeof(wchar_t));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = owner;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        remote.Put(tool);
        // Whether the tool is known at all, before its text is asked for.
        if (!AskWindow(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(remote.At()))) {
            continue;
        }
        // The text pointer must be an address in the tool-tip's own process, so it points into the
        // remote block.
        tool.lpszText = static_cast<wchar_t*>(remote.At(kTextOffset));
        remote.Put(tool);
        // A terminator is written first, so a TTM_GETTEXTW that writes nothing reads back as empty
        // text.
        const wchar_t none = L'\0';
        remote.Put(none, kTextOffset);
        AskWindow(tips, TTM_GETTEXTW, kTextCapacity, reinterpret_cast<LPARAM>(remote.At()));
        std::wstring text(kTextCapacity, L'\0');
        remote.Read(kTextOffset, text.data(), text.size() * sizeof(wchar_t));
        // The text ends at the first null; if the whole buffer is filled without one, find gives
        // npos and the full capacity is kept.
        text.resize(std::min(text.find(L'\0'), text.size()));
        return ToSjis(text);
    }
    return std::nullopt;
}

} // namespace e2e
