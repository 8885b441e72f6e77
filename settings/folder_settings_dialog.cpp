/*
 * Carries the folder settings dialog's behaviour: it fills the two fields from the settings, runs
 * the system choosers to refill them, and on OK checks both paths before storing them. The window
 * reaches it only through FolderDialogView, so these methods read and write the fields and never
 * touch controls. The settings change only in ButtonOkClick, and only when both paths exist.
 */
#include "settings/folder_settings_dialog.hpp"

#include "platform/sjis_path.hpp"

#include <utility>

namespace stashkit {

FolderSettingsDialog::FolderSettingsDialog(Settings& settings, FileSystem& files,
                                           MessageBoxes& boxes, PathChoosers& choosers,
                                           Process& process, StoreCreation createStore)
    : settings_(settings), files_(files), boxes_(boxes), choosers_(choosers), process_(process),
      createStore_(std::move(createStore)) {}

void FolderSettingsDialog::FormCreate(FolderDialogView& view) {
    view.SetFieldText(FolderDialogField::ExePath, settings_.HostExePath);
    view.SetFieldText(FolderDialogField::LogDir, settings_.HostLogDir);
}

void FolderSettingsDialog::BrowseForProgramFile(FolderDialogView& view) {
    const std::string folder = ExtractFileDir(view.FieldText(FolderDialogField::ExePath));
    const CurrentFolderKeeper keeper(process_);
    if (auto chosen = choosers_.ChooseProgramFile(folder)) {
        view.SetFieldText(FolderDialogField::ExePath, *chosen);
    }
}

void FolderSettingsDialog::BrowseForLogFolder(FolderDialogView& view) {
    // Quillby keeps its logs in "log" below its program folder unless told otherwise.
    std::string start = ExtractFileDir(view.FieldText(FolderDialogField::ExePath)) + "\\log";
    // When that folder is absent the start falls back to the field's own text, then to the
    // process's current folder, so ChooseFolder is handed a folder that exists, as it requires.
    if (!files_.FolderExists(start)) {
        start = view.FieldText(FolderDialogField::LogDir);
        if (!files_.FolderExists(start)) {
            start = process_.CurrentFolder();
        }
    }
    const CurrentFolderKeeper keeper(process_);
    if (auto chosen = choosers_.ChooseFolder(start)) {
        view.SetFieldText(FolderDialogField::LogDir, *chosen);
    }
}

bool FolderSettingsDialog::ButtonOkClick(FolderDialogView& view) {
    const std::string exePath = view.FieldText(FolderDialogField::ExePath);
    const std::string logDir = view.FieldText(FolderDialogField::LogDir);
    const bool fileFound = files_.FileExists(exePath);
    const bool folderFound = files_.FolderExists(logDir);

    if (fileFound && folderFound) {
        settings_.HostExePath = exePath;
        settings_.HostLogDir = logDir;
        // The paths are stored before the store is created, and a creation error is only reported:
        // OK still returns true and the dialog closes.
        if (const SystemError error = createStore_(); error != 0) {
            ShowErrorReport(boxes_, "I/O エラー " + std::to_string(error));
        }
        return true;
    }
    // Only the missing path is named and focused; with both missing, both are named and the
    // program-file field, first in tab order, takes the focus. The settings stay untouched.
    if (folderFound) {
        ShowPlainMessage(boxes_, "ファイル " + exePath + " が見つかりません.\r\n" +
                                     "右端にある 「ファイル選択ボタン」 を使ってみて下さい.");
        view.FocusField(FolderDialogField::ExePath);
    } else if (fileFound) {
        ShowPlainMessage(boxes_, "フォルダ " + logDir + " が見つかりません.\r\n" +
                                     "右端にある 「フォルダ選択ボタン」 を使ってみて下さい.");
        view.FocusField(FolderDialogField::LogDir);
    } else {
        ShowPlainMessage(boxes_,
                         "ファイル " + exePath + "\r\nフォルダ " + logDir +
                             "\r\n が見つかりません.\r\n\r\n右端のボタンを使ってみて下さい.");
        view.FocusField(FolderDialogField::ExePath);
    }
    return false;
}

} // namespace stashkit
