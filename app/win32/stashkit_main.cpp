// Stashkit: guards Quillby's thread lists with rotating backups.

#include "app/main_window.hpp"
#include "app/win32/history_dialog.hpp"
#include "app/win32/main_form.hpp"
#include "backup/backup_store.hpp"
#include "platform/win32/win32_api.hpp"
#include "platform/win32/win32_clock.hpp"
#include "platform/win32/win32_date_formats.hpp"
#include "platform/win32/win32_file_system.hpp"
#include "platform/win32/win32_message_boxes.hpp"
#include "platform/win32/win32_process.hpp"
#include "platform/win32/window_procedure.hpp"
#include "resources/resource_ids.h"
#include "settings/win32/win32_folder_dialog_launcher.hpp"

#include <commctrl.h>
#include <objbase.h>

#include <optional>

using namespace stashkit;

namespace {

int RunMessageLoop(HWND form, HACCEL keys) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsWindow(form)) {
            if (keys != nullptr && TranslateAcceleratorW(form, keys, &message)) {
                continue;
            }
            // Tab between the controls and the buttons' Alt letters, as on a dialog.
            if (IsDialogMessageW(form, &message)) {
                continue;
            }
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The open-file dialog hosts shell objects, which want a single-threaded apartment.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    int exitCode = 0;
    {
        Win32FileSystem files;
        Win32MessageBoxes boxes;
        Win32Process process;
        Win32Shell shell;
        Win32Clock clock;
        Win32DateFormats dateFormats;
        const BackupStore store(process.ExePath());
        Win32FolderDialogLauncher folderDialog(instance, files, boxes, process,
                                               [&] { return store.CreateIfMissing(files); });
        Win32HistoryDialogLauncher historyDialog(instance);
        // Made once the window's parts exist, and gone only after the window: a message that
        // reaches the window as it is destroyed still finds its logic.
        std::optional<MainWindow> logic;
        MainForm form(instance, dateFormats);
        if (form.Create()) {
            logic.emplace(MainWindowPorts{form.Views(), boxes, files, process, shell, folderDialog,
                                          clock, dateFormats, store});
            logic->SetHistoryDialog(historyDialog);
            boxes.SetMainWindow(form.Handle());
            FailureReportBoxes().SetMainWindow(form.Handle());
            folderDialog.SetMainWindow(form.Handle());
            historyDialog.SetMainWindow(form.Handle());
            files.SetOwnerWindow(form.Handle()); // of the shell's file operations
            shell.SetOwnerWindow(form.Handle());
            form.Open(*logic, showCommand);
            exitCode = RunMessageLoop(
                form.Handle(), LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS)));
            FailureReportBoxes().SetMainWindow(nullptr);
        }
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return exitCode;
}
