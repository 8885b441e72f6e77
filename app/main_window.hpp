#pragma once
// The main window's behaviour: start-up, closing and the menu commands, apart from the
// window system. Every public handler is an event boundary: an unexpected failure ends the
// handler, is shown in the default error box, and the window stays usable.

#include "app/command.hpp"
#include "app/host_end.hpp"
#include "app/listed_rows.hpp"
#include "app/main_view.hpp"
#include "app/modal_state.hpp"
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
#include <random>
#include <set>
#include <string>

namespace stashkit {

// One item of the View menu: the age filter it chooses.
struct AgeView {
    Command item;
    const char* filter; // the AgeFilter setting's text
    int minutes;        // what the filter keeps, as the item's caption says; 0: all
};

struct MainWindowPorts {
    MainView& view;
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

    void FormCreate();
    void FormShow();
    // Marks and enables the popup's items from the settings; it changes nothing.
    void OnMenuOpen(MainPopup popup);

    // While one of the window's message boxes, the folder settings dialog or a backup or
    // restore is open, the handlers below do nothing, whatever reaches them through the open
    // box's message loop: the timer waits, a close leaves the window open.

    // False when the window must stay open.
    bool FormClose();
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
    std::string HostEndStatus() const { return MarkOf(hostEnd_).status; }
    int RestoreSource() const { return restoreSource_; }
    const BoardRows& Rows() const { return rows_.Read(); }

private:
    template <class Handler> bool Guarded(Handler&& handler);

    // What each command does, in the order of the commands; a radio group shares one handler.
    using CommandHandler = void (*)(MainWindow& window, Command command);
    static CommandHandler HandlerOf(Command command);
    void SelectRestoreSource(Command item);
    void SelectReport(Command item);

    void LoadSettings();
    void DetectHostEnd();
    void EmphasizeButtons();
    void SelectAgeView(const AgeView& age);
    void SelectAgeView(Command item);
    void ToggleSwitch(Command item);
    void ShowAboutBox();

    // Backup and restore (main_window_backup.cpp). The runs show their own failures and
    // report whether everything went through; the commands add the completion message.
    void BackupCommand();
    void RestoreCommand();
    bool RunBackup();
    bool RunRestore();
    // Finishes or throws away what an interrupted run left, before any generation is read.
    void RecoverStoreAtStart();
    std::set<std::string> SharedNamesOfCatalogue();

    // Quillby (main_window_host.cpp). StartHost reports a failure itself.
    void ActOnHostEnd(); // the start-up action, once its delay has run
    void AutoBackupAndLaunch();
    bool StartHost();
    // Closes the window now, or once the box that is open has been answered.
    void CloseWhenFree();
    void RefreshThreadListTimes();

    // The board list (main_window_boards.cpp).
    void ShowRowsNow();
    void EnableSortForRestore(bool enabled);
    void LoadBoardCatalogue();
    void ReadBoardFiles();
    void DropAndCountBoards(); // the rows without a thread list go; the rest are counted
    void UpdateBoardCount();
    void CountAfterDrop(); // the count, and the hint that keeps it until the next drop
    void ResetButtonEmphasis();
    void RefreshBackupColumn();
    void Reload();
    void SortForRestore();
    void ViewAllBoards();
    void TickSelectedRows(bool checked);

    MainView& view_;
    ModalState modal_;
    // Every box of the window, the settings file's and the runs' ones included.
    ModalBoxes boxes_;
    Process& process_;
    FileSystem& files_;
    Shell& shell_;
    ModalFolderDialog folderDialog_;
    Clock& clock_;
    DateFormats& dateFormats_;
    const BackupStore& store_;
    SettingsFile settingsFile_;

    ListedRows rows_;
    bool sortForRestoreEnabled_ = true;
    Settings settings_;
    HostEnd hostEnd_ = HostEnd::Undecided;
    int startCounter_ = 0;
    const AgeView* ageView_; // "全て(&A)" until the settings choose another
    int restoreSource_ = 1;
    // A settings file that existed at start but could not be read in full is not overwritten
    // at close: a scanner holding it for a moment must not cost the user's settings.
    bool keepSettingsFileAtClose_ = false;
    std::mt19937 random_;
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
    rows_.ShowIfChanged();
    if (!done) {
        ShowErrorReport(boxes_, failure);
    }
    return done;
}

} // namespace stashkit
