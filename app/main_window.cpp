#include "app/main_window.hpp"

#include "app/command.hpp"
#include "app/version.hpp"
#include "platform/app_error.hpp"

#include <array>
#include <ctime>
#include <exception>

namespace stashkit {

namespace {

struct ReportItem {
    Command item;
    ReportLevel level;
};

constexpr std::array<ReportItem, 5> kReportItems{{
    {Command::ReportAlways, ReportLevel::ReportAlways},
    {Command::ReportAutoBuOnly, ReportLevel::ReportAutoBuOnly},
    {Command::ReportQuilOnly, ReportLevel::ReportQuilOnly},
    {Command::ReportRstOnly, ReportLevel::ReportRstOnly},
    {Command::ReportNone, ReportLevel::ReportNone},
}};

constexpr int kVirtualKeyA = 0x41;

const char* const kAboutCredits = "Quillby のスレッド一覧を守るバックアップツール\r\n"
                                  "Copyright (C) 2026 Stashkit 開発チーム\r\n"
                                  "このソフトウェアはフリーソフトウェアです。\r\n";

} // namespace

std::string NotSavedAtCloseMessage(const std::string& settingsPath) {
    return "設定ファイル " + settingsPath +
           " は起動時に読み込めなかったため、上書きせずに終了します。\r\n"
           "今回変更した設定は保存されていません。";
}

MainWindow::MainWindow(const MainWindowPorts& ports)
    : ports_(ports), boxes_(ports.boxes, modal_), folderDialog_(ports.folderDialog, modal_),
      settingsFile_(ports.files, boxes_, SettingsFilePath(ports.process.ExePath())),
      emphasis_(ports.views.status),
      source_(ports.views.window, ports.views.list, ports.files, ports.store),
      boards_({ports.views.list, ports.views.window, ports.views.status, ports.views.run},
              emphasis_, boxes_, modal_, ports.files, ports.clock, settings_, source_),
      runs_({ports.views.window, ports.views.run, boxes_, modal_, ports.files, ports.clock,
             ports.dateFormats, ports.store},
            settings_, boards_, source_),
      host_({ports.views.window, ports.views.status, emphasis_, boxes_, folderDialog_, modal_,
             ports.files, ports.process, ports.shell},
            settings_, boards_, runs_),
      history_({ports.views.list, boxes_, modal_, ports.files, ports.dateFormats, ports.store},
               settings_, boards_, runs_) {}

void MainWindow::FormCreate() {
    Guarded([this] {
        ports_.views.window.LoadAppIcon();
        std::string caption = "Stashkit  ";
        caption += GetVersionText();
        ports_.views.window.SetCaption(caption);
        if (settingsFile_.Missing()) {
            settingsFile_.Create(settings_, folderDialog_);
        } else {
            keepSettingsFileAtClose_ = true;
        }
        LoadSettings();
        host_.DetectHostEnd();
        host_.EmphasizeButtons();
    });
}

void MainWindow::LoadSettings() {
    const LoadOutcome outcome = settingsFile_.Load(settings_);
    if (outcome.position) {
        ports_.views.window.SetPosition(*outcome.position);
    }
    if (!outcome.complete) {
        return;
    }
    keepSettingsFileAtClose_ = false;

    if (settings_.AutoBackup) {
        ports_.views.window.SetMenuChecked(Command::AutoBackup, true);
    }
    if (settings_.ConfirmExit) {
        ports_.views.window.SetMenuChecked(Command::ConfirmExit, true);
    }
    if (settings_.LaunchHost) {
        ports_.views.window.SetMenuChecked(Command::LaunchHost, true);
    }
    SelectAgeFilter(settings_.AgeFilter);
}

void MainWindow::FormShow() {
    Guarded([this] {
        runs_.RecoverStoreAtStart();
        boards_.FillAtShow();
        ports_.views.window.SetTimerEnabled(true);
        // <chrono> cannot be used here: its "µs" has no Shift-JIS form.
        boards_.SeedFaces(static_cast<unsigned>(std::time(nullptr)));
    });
}

bool MainWindow::FormClose() {
    if (modal_.Open()) {
        // The store's settling at start is nothing the user asked for: a close that comes
        // meanwhile (the taskbar's, a shutdown tool's) is carried out once it is done.
        if (runs_.Recovering()) {
            modal_.WhenFree([this] { ports_.views.window.Close(); });
        }
        return false;
    }
    if (keepSettingsFileAtClose_) {
        // What the user changed in this session goes with the window; they must hear of it.
        ShowPlainMessage(boxes_, NotSavedAtCloseMessage(settingsFile_.Path()));
        return true;
    }
    return Guarded([this] { settingsFile_.Save(settings_, ports_.views.window.Position()); });
}

void MainWindow::SessionEnds() {
    // A box may be open (the About box, a run's report or question), or a check that only
    // reads the lists; what they wait for is lost with the session, the settings need not be.
    // No run that writes files works here: Windows waits for one to end. The folder settings
    // dialog's choices are half made.
    if (!modal_.SettingsSavable() || keepSettingsFileAtClose_) {
        return;
    }
    Guarded([this] { settingsFile_.Save(settings_, ports_.views.window.Position()); });
}

void MainWindow::OnCommand(Command command) {
    if (modal_.Open()) {
        return;
    }
    Guarded([this, command] { HandlerOf(command)(*this, command); });
}

// A table, one line a command: longer than a function should be, shorter than its switch.
MainWindow::CommandHandler MainWindow::HandlerOf(Command command) {
    using W = MainWindow;
    struct Entry {
        Command command;
        CommandHandler handler;
    };
    constexpr auto toggle = [](W& w, Command c) { w.ToggleSwitch(c); };
    constexpr auto age = [](W& w, Command c) { w.SelectAgeFilter(AgeFilterOfItem(c)); };
    constexpr auto report = [](W& w, Command c) { w.SelectReport(c); };
    constexpr auto source = [](W& w, Command c) { w.SelectRestoreSource(c); };
    static constexpr std::array<Entry, kCommandCount> kHandlers{{
        {Command::Reload, [](W& w, Command) { w.boards_.Reload(); }},
        {Command::SortForRestore,
         [](W& w, Command) {
             // It may still arrive while its item is disabled (a key, a posted message).
             if (w.boards_.SortForRestoreEnabled()) {
                 w.boards_.SortForRestore();
             }
         }},
        {Command::Exit, [](W& w, Command) { w.ports_.views.window.Close(); }},
        {Command::TickSelected, [](W& w, Command) { w.boards_.TickSelectedRows(true); }},
        {Command::UntickSelected, [](W& w, Command) { w.boards_.TickSelectedRows(false); }},
        {Command::Backup, [](W& w, Command) { w.runs_.BackupCommand(); }},
        {Command::Restore, [](W& w, Command) { w.runs_.RestoreCommand(); }},
        {Command::UndoRestore, [](W& w, Command) { w.runs_.UndoRestoreCommand(); }},
        {Command::BoardHistory, [](W& w, Command) { w.history_.Run(); }},
        {Command::ViewHalfHour, age},
        {Command::View1Hour, age},
        {Command::View3Hours, age},
        {Command::View6Hours, age},
        {Command::View24Hours, age},
        {Command::View72Hours, age},
        {Command::ViewAll, age},
        {Command::AutoBackup, toggle},
        {Command::LaunchHost, toggle},
        {Command::ConfirmExit, toggle},
        {Command::ReportAlways, report},
        {Command::ReportAutoBuOnly, report},
        {Command::ReportQuilOnly, report},
        {Command::ReportRstOnly, report},
        {Command::ReportNone, report},
        {Command::RestoreFrom001, source},
        {Command::RestoreFrom002, source},
        {Command::RestoreFrom003, source},
        {Command::FolderSettings,
         [](W& w, Command) {
             w.folderDialog_.ShowFolderDialog(w.settings_, /*firstStart=*/false);
         }},
        {Command::ViewAllBoards, [](W& w, Command) { w.boards_.ViewAllBoards(); }},
        // A failure is reported; Stashkit stays open either way.
        {Command::StartHost, [](W& w, Command) { w.host_.StartHost(); }},
        {Command::About, [](W& w, Command) { w.ShowAboutBox(); }},
    }};
    static_assert(
        [] {
            for (std::size_t i = 0; i < kHandlers.size(); ++i) {
                if (static_cast<std::size_t>(kHandlers[i].command) != i) {
                    return false;
                }
            }
            return true;
        }(),
        "one entry a command, in the order of the commands");
    return kHandlers[static_cast<std::size_t>(command)].handler;
}

void MainWindow::SelectRestoreSource(Command item) {
    source_.Select(item);
    boards_.RefreshBackupColumn();
}

void MainWindow::SelectReport(Command item) {
    for (const ReportItem& report : kReportItems) {
        if (report.item == item) {
            settings_.Report = report.level; // the mark follows when the submenu opens
        }
    }
}

void MainWindow::ListKeyUp(int virtualKey, ShiftState shift) {
    if (modal_.Open()) {
        return;
    }
    Guarded([&] {
        if (virtualKey == kVirtualKeyA && shift.Ctrl && !shift.Shift && !shift.Alt &&
            !shift.MouseButton) {
            boards_.SelectAllRows();
        }
    });
}

void MainWindow::OnMenuOpen(MainPopup popup) {
    Guarded([this, popup] {
        if (popup == MainPopup::Settings) {
            const bool launchEnabled = settings_.AutoBackup;
            ports_.views.window.SetMenuEnabled(Command::LaunchHost, launchEnabled);
            ports_.views.window.SetMenuEnabled(Command::ConfirmExit,
                                               launchEnabled && settings_.LaunchHost);
        } else if (popup == MainPopup::Edit) {
            ports_.views.window.SetMenuEnabled(Command::BoardHistory, history_.Enabled());
        } else if (popup == MainPopup::Report) {
            for (const ReportItem& item : kReportItems) {
                if (item.level == settings_.Report) {
                    ports_.views.window.SetMenuRadio(Command::ReportAlways, Command::ReportNone,
                                                     item.item);
                }
            }
        }
    });
}

void MainWindow::SelectAgeFilter(AgeFilterValue filter) {
    // The settings own the filter; the next sort for restore reads it there.
    ports_.views.window.SetMenuRadio(Command::ViewHalfHour, Command::ViewAll, AgeViewItem(filter));
    settings_.AgeFilter = filter;
}

void MainWindow::ToggleSwitch(Command item) {
    bool& value = item == Command::AutoBackup   ? settings_.AutoBackup
                  : item == Command::LaunchHost ? settings_.LaunchHost
                                                : settings_.ConfirmExit;
    value = !value;
    ports_.views.window.SetMenuChecked(item, value);
}

void MainWindow::ShowAboutBox() {
    boxes_.Show("Stashkit  Version " + GetVersionText() + "\r\n\r\n" + kAboutCredits,
                "バージョン情報", MsgButtons::Ok, MsgIcon::None);
}

void MainWindow::StartupTimer() {
    // A run or the folder dialog holds the action back, and its delay does not run on
    // meanwhile: the action would rebuild the rows a run is walking, or back up into a folder
    // still being chosen. A box of no run (the About box) does not: the user asked for nothing
    // that the action could spoil.
    if (modal_.Working()) {
        return;
    }
    Guarded([this] { host_.StartupTimer(); });
}

void MainWindow::FormDblClick() {
    if (modal_.Open()) {
        return;
    }
    Guarded([this] {
        // A double click calls off a start-up action that has not come yet.
        ports_.views.window.SetTimerEnabled(false);
        boards_.RefreshThreadListTimes();
    });
}

void MainWindow::OnRowChecked(std::size_t row, bool checked) {
    // The list draws the ticks from the rows, so a tick refused here is undone on screen.
    if (modal_.Open()) {
        return;
    }
    boards_.Tick(row, checked);
}

} // namespace stashkit
