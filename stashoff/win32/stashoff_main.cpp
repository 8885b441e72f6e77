// Stashoff: switches Stashkit's AutoBackup off and, with /exec, starts Stashkit.

#include "platform/win32/win32_api.hpp"
#include "platform/win32/win32_file_system.hpp"
#include "platform/win32/win32_message_boxes.hpp"
#include "platform/win32/win32_process.hpp"
#include "stashoff/stashoff.hpp"

using namespace stashkit;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Win32FileSystem files;
    Win32MessageBoxes boxes; // task-modal: Stashoff has no window of its own
    Win32Shell shell;
    Win32Process process;
    return RunStashoff(files, boxes, shell, process);
}
