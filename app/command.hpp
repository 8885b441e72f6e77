#pragma once
// The menu and accelerator commands the main window answers, in menu order: each radio group
// is a run of neighbours, first to last. The Win32 form maps them to its resource ids.

#include <cstddef>

namespace stashkit {

enum class Command {
    // File
    Reload,
    SortForRestore,
    Exit,
    // Edit
    TickSelected,
    UntickSelected,
    Backup,
    Restore,
    UndoRestore,
    BoardHistory,
    // View: one radio group
    ViewHalfHour,
    View1Hour,
    View3Hours,
    View6Hours,
    View24Hours,
    View72Hours,
    ViewAll,
    // Settings
    AutoBackup,
    LaunchHost,
    ConfirmExit,
    ReportAlways, // one radio group up to ReportNone
    ReportAutoBuOnly,
    ReportQuilOnly,
    ReportRstOnly,
    ReportNone,
    RestoreFrom001, // one radio group up to RestoreFrom003
    RestoreFrom002,
    RestoreFrom003,
    FolderSettings,
    // Help
    ViewAllBoards,
    StartHost,
    About,
};

inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::About) + 1;

} // namespace stashkit
