#pragma once
// The main window's behaviour: start-up, closing and the menu commands, apart from the
// window system. The window keeps the ports, the settings and the modal state, and hands each
// command to the part that owns what it changes: the board list, the restore source, the runs
// over the store and the link to Quillby. Every public handler is an event boundary: an
// unexpected failure ends the handler, is shown in the default error box, and the window stays
// usable.

#include "app/age_views.hpp"
#include "app/board_list_pane.hpp"
#include "app/button_emphasis.hpp"
#include "app/command.hpp"
#include "app/history_command.hpp"
#include "app/host_link.hpp"
#include "app/main_view.hpp"
#include "app/modal_state.hpp"
#include "app/restore_source.hpp"
#include "app/store_runs.hpp"
#include "backup/backup_store.hpp"
#include "boards/board_row.hpp"
#include "platform/clock.hpp"
#include "platform/date_formats.hpp"
#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"
#include "platform/process.hpp"
#include "settings/folder_dialog_launcher.hpp"
#include "settings/settings.hpp"
#include "settings/settings_file.hpp"

#include <exception>
#include <string>

namespace stashkit {

struct MainWindowPorts {
    MainViews views;
    MessageBoxes& boxes;
    FileSystem& files;
    Process& process;
    Shell& shell;
    FolderDialogLauncher& folderDialog;
    Clock& clock;
    DateFormats& dateFormats;
    const BackupStore& store;
};

// The keyboard and mouse state of a key event.
struct ShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool MouseButton = false;
};

// Shown at close when the settings file was not read in full at start and so is kept as it is.
std::string NotSavedAtCloseMessage(const std::string& settingsPath);

class MainWindow {
public:
    explicit MainWindow(const MainWindowPorts& ports);

    // The history window's launcher, given once the window that owns it exists.
    void SetHistoryDialog(HistoryDialogLauncher& launcher) { history_.SetLauncher(launcher); }

    void FormCreate();
    void FormShow();
    // Marks and enables the popup's items from the settings; it changes nothing.
    void OnMenuOpen(MainPopup popup);

    // While one of the window's message boxes, the folder settings dialog or a backup or
    // restore is open, the handlers below do nothing, whatever reaches them through the open
    // box's message loop: the timer waits, a close leaves the window open.

    // False when the window must stay open.
    bool FormClose();
    // Windows ends the session while the window is idle: the settings are saved as a close
    // saves them, since the program is ended without one.
    void SessionEnds();
    void OnCommand(Command command);
    void StartupTimer();
    // A double click on the window's free area.
    void FormDblClick();
    // The user ticked or unticked a row in the list.
    void OnRowChecked(std::size_t row, bool checked);
    void ListKeyUp(int virtualKey, ShiftState shift);

    // For the tests, which read what the window keeps but shows only in part.
    const Settings& CurrentSettings() const { return settings_; }
    // The HostEndStatus text of the judgement, as the status mark's table names it.
    std::string HostEndStatus() const { return host_.Status(); }
    int RestoreSource() const { return source_.Generation(); }
    const BoardRows& Rows() const { return boards_.Rows(); }

private:
    template <class Handler> bool Guarded(Handler&& handler);

    // What each command does, in the order of the commands; a radio group shares one handler.
    using CommandHandler = void (*)(MainWindow& window, Command command);
    static CommandHandler HandlerOf(Command command);
    void SelectRestoreSource(Command item);
    void SelectReport(Command item);
    void SelectAgeFilter(AgeFilterValue filter);
    void ToggleSwitch(Command item);
    void ShowAboutBox();
    void LoadSettings();

    // The system as the logic sees it. Its boxes and folder dialog are reached only through
    // boxes_ and folderDialog_, which hold the window modal while they are open.
    MainWindowPorts ports_;
    ModalState modal_;
    // Every box of the window, the settings file's and the runs' ones included.
    ModalBoxes boxes_;
    ModalFolderDialog folderDialog_;
    SettingsFile settingsFile_;
    Settings settings_;
    // A settings file that existed at start but could not be read in full is not overwritten
    // at close: a scanner holding it for a moment must not cost the user's settings.
    bool keepSettingsFileAtClose_ = false;

    // The parts, each owning its state; built in this order, each given the ones before it.
    ButtonEmphasis emphasis_;
    class RestoreSource source_;
    BoardListPane boards_;
    StoreRuns runs_;
    HostLink host_;
    HistoryCommand history_;
};

template <class Handler> bool MainWindow::Guarded(Handler&& handler) {
    bool done = false;
    std::string failure;
    try {
        handler();
        done = true;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // What the handler did before a failure stays, and the list shows it behind the error box.
    boards_.ShowIfChanged();
    if (!done) {
        ShowErrorReport(boxes_, failure);
    }
    return done;
}

} // namespace stashkit
