#pragma once
// The windows of Stashkit and Stashoff as the tests meet them.

#include "resources/version.h"
#include "tests/e2e/driver/message_box.hpp"
#include "tests/e2e/driver/process.hpp"
#include "tests/e2e/driver/windows.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

inline const std::string kMainCaption = "Stashkit  " STASHKIT_VERSION_TEXT;
inline const std::string kAppTitle = "Stashkit";
inline const std::string kStashoffTitle = "Stashoff for Stashkit";
inline const std::string kFolderDialogCaption = "フォルダ設定";
inline const std::string kFirstStartDialogCaption = "Stashkit - フォルダ設定";

// Stashkit's visible main window in `processId`, or nullptr after the wait.
HWND WaitForMainWindow(DWORD processId, Milliseconds timeout = kDefaultWait);
// The folder settings dialog with `caption`, or nullptr after the wait.
HWND WaitForFolderDialog(DWORD processId, const std::string& caption,
                         Milliseconds timeout = kDefaultWait);

// Answers every message box (No where it asks, else OK) until the main window shows. Used where
// a test is about something else and start-up may ask questions that later work adds.
HWND DismissBoxesUntilMainWindow(DWORD processId, std::vector<std::string>* textsSeen = nullptr,
                                 Milliseconds timeout = kDefaultWait);

// A Stashkit main window of any process whose program file lies in `folder` (one that another
// program started), taken in charge so that it is ended with the test.
Process WaitForStashkitStartedIn(const std::filesystem::path& folder, HWND* mainWindow,
                                 Milliseconds timeout = kDefaultWait);

// The answer to a message sent from outside, or nothing when none came within `timeoutMs`.
std::optional<LRESULT> Ask(HWND window, UINT message, WPARAM wParam, UINT timeoutMs = 5000);

// Closes the main window and returns the exit code, or nothing when the program stays.
std::optional<DWORD> CloseMainWindow(const Process& process, HWND mainWindow);

} // namespace e2e
