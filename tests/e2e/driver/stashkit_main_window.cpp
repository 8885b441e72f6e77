/*
 * Finds the visible top-level window of a process whose class and whole caption match Stashkit's
 * main window.
 */
#include "tests/e2e/driver/stashkit_main_window.hpp"

#include "resources/version.h"

namespace e2e {

HWND FindStashkitMainWindow(DWORD processId) {
    WindowQuery query;
    query.processId = processId;
    query.className = L"TForm1";
    // Literal concatenation: the name, two spaces, then the version text, matched exactly.
    query.caption = "Stashkit  " STASHKIT_VERSION_TEXT;
    const auto found = FindTopWindows(query);
    return found.empty() ? nullptr : found.front();
}

} // namespace e2e
