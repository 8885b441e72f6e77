/*
 * Declares the Win32 launcher for the folder settings dialog. It holds the services passed at
 * construction and the main window set later, and each ShowFolderDialog builds the dialog over
 * them.
 */
#pragma once
// Opens the folder settings dialog over Stashkit's main window.

#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "platform/win32/win32_api.hpp"
#include "platform/message_boxes.hpp"
#include "settings/folder_dialog_launcher.hpp"
#include "settings/folder_settings_dialog.hpp"

namespace stashkit {

class Win32FolderDialogLauncher : public FolderDialogLauncher {
public:
    Win32FolderDialogLauncher(HINSTANCE instance, FileSystem& files, MessageBoxes& boxes,
                              Process& process, StoreCreation createStore);

    // The dialog's owner.
    void SetMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }

    bool ShowFolderDialog(Settings& settings, bool firstStart) override;

private:
    HINSTANCE instance_;
    FileSystem& files_;
    MessageBoxes& boxes_;
    Process& process_;
    StoreCreation createStore_;
    // Null until SetMainWindow is called; it is passed as the dialog's owner.
    HWND mainWindow_ = nullptr;
};

} // namespace stashkit
