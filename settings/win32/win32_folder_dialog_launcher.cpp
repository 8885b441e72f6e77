#include "settings/win32/win32_folder_dialog_launcher.hpp"

#include "settings/win32/folder_settings_form.hpp"
#include "settings/win32/win32_path_choosers.hpp"

#include <utility>

namespace stashkit {

Win32FolderDialogLauncher::Win32FolderDialogLauncher(HINSTANCE instance, FileSystem& files,
                                                     MessageBoxes& boxes, Process& process,
                                                     StoreCreation createStore)
    : instance_(instance), files_(files), boxes_(boxes), process_(process),
      createStore_(std::move(createStore)) {}

bool Win32FolderDialogLauncher::ShowFolderDialog(Settings& settings, bool firstStart) {
    Win32PathChoosers choosers(files_, process_);
    FolderSettingsDialog logic(settings, files_, boxes_, choosers, process_, createStore_);
    FolderSettingsForm form(logic, choosers);
    // At the first start the main window is still being created and not yet visible, so the
    // dialog centres itself on the screen and says which program it belongs to.
    const bool ok = firstStart ? form.ShowModal(instance_, mainWindow_, L"Stashkit - フォルダ設定",
                                                FolderFormPlacement::ScreenCentre)
                               : form.ShowModal(instance_, mainWindow_, nullptr,
                                                FolderFormPlacement::OverOwner);
    return ok;
}

} // namespace stashkit
