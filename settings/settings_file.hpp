#pragma once
// Creating, loading and saving the settings file beside the program file.

#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"
#include "settings/folder_dialog_launcher.hpp"
#include "settings/ini_image.hpp"
#include "settings/settings.hpp"

#include <optional>
#include <string>

namespace stashkit {

// The program file's path with its extension replaced by ".ini".
std::string SettingsFilePath(const std::string& exePath);

struct LoadOutcome {
    // False when reading stopped early; the caller then leaves the menu marks and the view
    // as the window was built.
    bool complete = false;
    std::optional<WindowPos> position;
};

class SettingsFile {
public:
    SettingsFile(FileSystem& files, MessageBoxes& boxes, std::string path);

    const std::string& Path() const { return path_; }
    bool Missing();

    // First start: writes the creation values and offers the folder settings dialog.
    // A failed write is reported and then thrown on, so that start-up stops there.
    void Create(Settings& settings, FolderDialogLauncher& dialog);

    // Throws when the file exists but cannot be opened or read.
    LoadOutcome Load(Settings& settings);

    // Writes the ten keys from memory, keeping every other line of the file as it is now on
    // disk. Throws when the file exists but cannot be opened or read; a failed write is
    // reported and not thrown.
    void Save(const Settings& settings, WindowPos position);

private:
    IniImage ReadImage();

    FileSystem& files_;
    MessageBoxes& boxes_;
    std::string path_;
};

} // namespace stashkit
