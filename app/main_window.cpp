#include "app/main_window.hpp"

#include "app/version.hpp"
#include "platform/app_error.hpp"
#include "app/command.hpp"

#include <array>
#include <ctime>
#include <exception>

namespace stashkit {

namespace {

constexpr std::array<AgeView, 7> kAgeViews{{
    {Command::ViewHalfHour, "30m", 30},
    {Command::View1Hour, "1h", 60},
    {Command::View3Hours, "3h", 3 * 60},
    {Command::View6Hours, "6h", 6 * 60},
    {Command::View24Hours, "1d", 24 * 60},
    {Command::View72Hours, "3d", 72 * 60},
    {Command::ViewAll, "all", 0},
}};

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
    : view_(ports.view), boxes_(ports.boxes, modal_), process_(ports.process), files_(ports.files),
      shell_(ports.shell), folderDialog_(ports.folderDialog, modal_), clock_(ports.clock),
      dateFormats_(ports.dateFormats), store_(ports.store),
      settingsFile_(ports.files, boxes_, SettingsFilePath(ports.process.ExePath())),
      rows_(ports.view), ageView_(&kAgeViews.back()) {}

void MainWindow::FormCreate() {
    Guarded([this] {
        view_.LoadAppIcon();
        std::string caption = "Stashkit  ";
        caption += GetVersionText();
        view_.SetCaption(caption);
        if (settingsFile_.Missing()) {
            settingsFile_.Create(settings_, folderDialog_);
        } else {
            keepSettingsFileAtClose_ = true;
        }
        LoadSettings();
        DetectHostEnd();
        EmphasizeButtons();
    });
}

void MainWindow::LoadSettings() {
    const LoadOutcome outcome = settingsFile_.Load(settings_);
    if (outcome.position) {
        view_.SetPosition(*outcome.position);
    }
    if (!outcome.complete) {
        return;
    }
    keepSettingsFileAtClose_ = false;

    if (settings_.AutoBackup) {
        view_.SetMenuChecked(Command::AutoBackup, true);
    }
    if (settings_.ConfirmExit) {
        view_.SetMenuChecked(Command::ConfirmExit, true);
    }
    if (settings_.LaunchHost) {
        view_.SetMenuChecked(Command::LaunchHost, true);
    }
    const AgeView* chosen = &kAgeViews.back(); // any other text selects "全て(&A)"
    for (const AgeView& age : kAgeViews) {
        if (settings_.AgeFilter == age.filter) {
            chosen = &age;
            break;
        }
    }
    SelectAgeView(*chosen);
}

void MainWindow::FormShow() {
    Guarded([this] {
        RecoverStoreAtStart();
        LoadBoardCatalogue();
        DropAndCountBoards();
        view_.SetTimerEnabled(true);
        // <chrono> cannot be used here: its "µs" has no Shift-JIS form.
        random_.seed(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    });
}

bool MainWindow::FormClose() {
    if (modal_.Open()) {
        return false;
    }
    if (keepSettingsFileAtClose_) {
        // What the user changed in this session goes with the window; they must hear of it.
        ShowPlainMessage(boxes_, NotSavedAtCloseMessage(settingsFile_.Path()));
        return true;
    }
    return Guarded([this] { settingsFile_.Save(settings_, view_.Position()); });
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
    constexpr auto age = [](W& w, Command c) { w.SelectAgeView(c); };
    constexpr auto report = [](W& w, Command c) { w.SelectReport(c); };
    constexpr auto source = [](W& w, Command c) { w.SelectRestoreSource(c); };
    static constexpr std::array<Entry, kCommandCount> kHandlers{{
        {Command::Reload, [](W& w, Command) { w.Reload(); }},
        {Command::SortForRestore,
         [](W& w, Command) {
             // It may still arrive while its item is disabled (a key, a posted message).
             if (w.sortForRestoreEnabled_) {
                 w.SortForRestore();
             }
         }},
        {Command::Exit, [](W& w, Command) { w.view_.Close(); }},
        {Command::TickSelected, [](W& w, Command) { w.TickSelectedRows(true); }},
        {Command::UntickSelected, [](W& w, Command) { w.TickSelectedRows(false); }},
        {Command::Backup, [](W& w, Command) { w.BackupCommand(); }},
        {Command::Restore, [](W& w, Command) { w.RestoreCommand(); }},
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
        {Command::ViewAllBoards, [](W& w, Command) { w.ViewAllBoards(); }},
        // A failure is reported; Stashkit stays open either way.
        {Command::StartHost, [](W& w, Command) { w.StartHost(); }},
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
    restoreSource_ = static_cast<int>(item) - static_cast<int>(Command::RestoreFrom001) + 1;
    view_.SetMenuRadio(Command::RestoreFrom001, Command::RestoreFrom003, item);
    RefreshBackupColumn();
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
            view_.SelectAllRows();
        }
    });
}

void MainWindow::OnMenuOpen(MainPopup popup) {
    Guarded([this, popup] {
        if (popup == MainPopup::Settings) {
            const bool launchEnabled = settings_.AutoBackup;
            view_.SetMenuEnabled(Command::LaunchHost, launchEnabled);
            view_.SetMenuEnabled(Command::ConfirmExit, launchEnabled && settings_.LaunchHost);
        } else if (popup == MainPopup::Report) {
            for (const ReportItem& item : kReportItems) {
                if (item.level == settings_.Report) {
                    view_.SetMenuRadio(Command::ReportAlways, Command::ReportNone, item.item);
                }
            }
        }
    });
}

void MainWindow::SelectAgeView(Command item) {
    for (const AgeView& age : kAgeViews) {
        if (age.item == item) {
            SelectAgeView(age);
        }
    }
}

void MainWindow::SelectAgeView(const AgeView& age) {
    view_.SetMenuRadio(Command::ViewHalfHour, Command::ViewAll, age.item);
    ageView_ = &age;
    settings_.AgeFilter = age.filter;
}

void MainWindow::ToggleSwitch(Command item) {
    bool& value = item == Command::AutoBackup   ? settings_.AutoBackup
                  : item == Command::LaunchHost ? settings_.LaunchHost
                                                : settings_.ConfirmExit;
    value = !value;
    view_.SetMenuChecked(item, value);
}

void MainWindow::ShowAboutBox() {
    boxes_.Show("Stashkit  Version " + GetVersionText() + "\r\n\r\n" + kAboutCredits,
                "バージョン情報", MsgButtons::Ok, MsgIcon::None);
}

} // namespace stashkit
