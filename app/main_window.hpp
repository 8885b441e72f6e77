#pragma once
// The main window's behaviour: start-up, closing and the menu commands, apart from the
// window system. Every public handler is an event boundary: an unexpected failure ends the
// handler, is shown in the default error box, and the window stays usable.

#include "app/main_view.hpp"
#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"
#include "platform/process.hpp"
#include "settings/folder_dialog_launcher.hpp"
#include "settings/settings.hpp"
#include "settings/settings_file.hpp"

#include <random>
#include <string>

namespace stashkit {

struct MainWindowPorts {
    MainView& view;
    MessageBoxes& boxes;
    FileSystem& files;
    Process& process;
    Shell& shell;
    FolderDialogLauncher& folderDialog;
};

class MainWindow {
public:
    explicit MainWindow(const MainWindowPorts& ports);

    void FormCreate();
    void FormShow();
    // False when the window must stay open.
    bool FormClose();
    void OnCommand(int commandId);
    void OnMenuOpen(MainPopup popup);
    void Timer1Timer();

    const Settings& CurrentSettings() const { return settings_; }
    const std::string& HostEndStatus() const { return hostEndStatus_; }
    int AgeSpan() const { return ageSpan_; }
    int RestoreSource() const { return restoreSource_; }

private:
    template <class Handler> bool Guarded(Handler&& handler);

    void LoadSettings();
    void SelectAgeView(int itemId);
    void ToggleSwitch(int itemId);
    void ShowAboutBox();

    MainView& view_;
    MessageBoxes& boxes_;
    Process& process_;
    [[maybe_unused]] Shell& shell_;
    FolderDialogLauncher& folderDialog_;
    SettingsFile settingsFile_;

    Settings settings_;
    std::string hostEndStatus_ = "?";
    int startCounter_ = 0;
    int ageSpan_ = 0;
    int restoreSource_ = 1;
    // A settings file that existed at start but could not be read in full is not overwritten
    // at close: a scanner holding it for a moment must not cost the user's settings.
    bool keepSettingsFileAtClose_ = false;
    std::mt19937 random_;
};

} // namespace stashkit
