#pragma once
// The folder settings dialog's behaviour, apart from its window: where the user names
// Quillby's program file and log folder.

#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"
#include "platform/process.hpp"
#include "settings/settings.hpp"

#include <functional>
#include <optional>
#include <string>

namespace stashkit {

enum class FolderDialogField { ExePath, LogDir }; // the two edit fields, in tab order

// What the logic needs of the dialog's window.
class FolderDialogView {
public:
    virtual ~FolderDialogView() = default;
    virtual std::string FieldText(FolderDialogField field) = 0;
    virtual void SetFieldText(FolderDialogField field, const std::string& text) = 0;
    virtual void FocusField(FolderDialogField field) = 0;
};

// The system's file and folder choosers; nullopt when the user cancels.
class PathChoosers {
public:
    virtual ~PathChoosers() = default;
    virtual std::optional<std::string> ChooseProgramFile(const std::string& initialFolder) = 0;
    // `startFolder` exists. The result has no trailing backslash except for a drive root.
    virtual std::optional<std::string> ChooseFolder(const std::string& startFolder) = 0;
};

// Makes ready what the program keeps beside itself once the user's paths are accepted: the
// owner's backup store. The system error code of a failure, or 0.
using StoreCreation = std::function<SystemError()>;

class FolderSettingsDialog {
public:
    FolderSettingsDialog(Settings& settings, FileSystem& files, MessageBoxes& boxes,
                         PathChoosers& choosers, Process& process, StoreCreation createStore);

    void FormCreate(FolderDialogView& view);
    void BrowseForProgramFile(FolderDialogView& view);
    void BrowseForLogFolder(FolderDialogView& view);
    // True when the dialog may end with OK; otherwise it stays open.
    bool ButtonOkClick(FolderDialogView& view);

private:
    Settings& settings_;
    FileSystem& files_;
    MessageBoxes& boxes_;
    PathChoosers& choosers_;
    Process& process_;
    StoreCreation createStore_;
};

} // namespace stashkit
