#include "app/main_window.hpp"

#include "app/version.hpp"
#include "platform/app_error.hpp"
#include "resources/resource_ids.h"

#include <array>
#include <ctime>
#include <exception>

namespace stashkit {

namespace {

constexpr std::array<AgeView, 7> kAgeViews{{
    {IDM_V_HALF, "30m", 1024, 30},
    {IDM_V_1H, "1h", 2048, 60},
    {IDM_V_3H, "3h", 6144, 3 * 60},
    {IDM_V_6H, "6h", 12288, 6 * 60},
    {IDM_V_24H, "1d", 65536, 24 * 60},
    {IDM_V_72H, "3d", 196608, 72 * 60},
    {IDM_V_ALL, "all", 0, 0},
}};

struct ReportItem {
    int itemId;
    ReportLevel level;
};

constexpr std::array<ReportItem, 5> kReportItems{{
    {IDM_T_REPORT_ALWAYS, ReportLevel::ReportAlways},
    {IDM_T_REPORT_AUTOBUONLY, ReportLevel::ReportAutoBuOnly},
    {IDM_T_REPORT_QUILONLY, ReportLevel::ReportQuilOnly},
    {IDM_T_REPORT_RSTONLY, ReportLevel::ReportRstOnly},
    {IDM_T_REPORT_NONE, ReportLevel::ReportNone},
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
      dateFormats_(ports.dateFormats),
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
        view_.SetMenuChecked(IDM_T_AUTOBU, true);
    }
    if (settings_.ConfirmExit) {
        view_.SetMenuChecked(IDM_T_CONFIRM, true);
    }
    if (settings_.LaunchHost) {
        view_.SetMenuChecked(IDM_T_QUILEXEC, true);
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
        DropBoardsWithoutThreadList(); // counts the rows that are left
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

void MainWindow::OnCommand(int commandId) {
    if (modal_.Open()) {
        return;
    }
    Guarded([this, commandId] {
        switch (commandId) {
        case IDM_F_GETBD:
            Reload();
            return;
        case IDM_H_VIEWALLBOARD:
            ViewAllBoards();
            return;
        case IDM_F_SORTFORRESTORE:
            // It may still arrive while its item is disabled (a key, a posted message).
            if (sortForRestoreEnabled_) {
                SortForRestore();
            }
            return;
        case IDM_E_BACKUP:
            BackupCommand();
            return;
        case IDM_E_RESTORE:
            RestoreCommand();
            return;
        case IDM_E_CHECK:
        case IDM_E_UNCHECK:
            TickSelectedRows(commandId == IDM_E_CHECK);
            return;
        case IDM_F_EXIT:
            view_.Close();
            return;
        case IDM_T_AUTOBU:
        case IDM_T_QUILEXEC:
        case IDM_T_CONFIRM:
            ToggleSwitch(commandId);
            return;
        case IDM_T_RESTSRC_001:
        case IDM_T_RESTSRC_002:
        case IDM_T_RESTSRC_003:
            restoreSource_ = commandId - IDM_T_RESTSRC_001 + 1;
            view_.SetMenuRadio(IDM_T_RESTSRC_001, IDM_T_RESTSRC_003, commandId);
            RefreshBackupColumn();
            return;
        case IDM_T_SETDIR:
            folderDialog_.ShowFolderDialog(settings_, /*firstStart=*/false);
            return;
        case IDM_H_QUIL:
            StartHost(); // a failure is reported; Stashkit stays open either way
            return;
        case IDM_H_ABOUT:
            ShowAboutBox();
            return;
        default:
            break;
        }
        for (const ReportItem& item : kReportItems) {
            if (item.itemId == commandId) {
                settings_.Report = item.level; // the mark follows when the submenu opens
                return;
            }
        }
        for (const AgeView& age : kAgeViews) {
            if (age.itemId == commandId) {
                SelectAgeView(age);
                return;
            }
        }
    });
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
            view_.SetMenuEnabled(IDM_T_QUILEXEC, launchEnabled);
            view_.SetMenuEnabled(IDM_T_CONFIRM, launchEnabled && settings_.LaunchHost);
        } else if (popup == MainPopup::Report) {
            for (const ReportItem& item : kReportItems) {
                if (item.level == settings_.Report) {
                    view_.SetMenuRadio(IDM_T_REPORT_ALWAYS, IDM_T_REPORT_NONE, item.itemId);
                }
            }
        }
    });
}

void MainWindow::SelectAgeView(const AgeView& age) {
    view_.SetMenuRadio(IDM_V_HALF, IDM_V_ALL, age.itemId);
    ageView_ = &age;
    settings_.AgeFilter = age.filter;
}

void MainWindow::ToggleSwitch(int itemId) {
    bool& value = itemId == IDM_T_AUTOBU     ? settings_.AutoBackup
                  : itemId == IDM_T_QUILEXEC ? settings_.LaunchHost
                                             : settings_.ConfirmExit;
    value = !value;
    view_.SetMenuChecked(itemId, value);
}

void MainWindow::ShowAboutBox() {
    boxes_.Show("Stashkit  Version " + GetVersionText() + "\r\n\r\n" + kAboutCredits,
                "バージョン情報", MsgButtons::Ok, MsgIcon::None);
}

} // namespace stashkit
