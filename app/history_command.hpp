#pragma once
// The main window's side of a board's history window: the item "この板の履歴(&H)..." and the
// Enter key on the list open it for the one selected row, holding the main window meanwhile,
// and the copy the user chose there is put back by the restore run.

#include "app/history_window.hpp"
#include "app/board_list_view.hpp"
#include "app/modal_state.hpp"
#include "backup/backup_store.hpp"
#include "boards/board_row.hpp"
#include "platform/date_formats.hpp"
#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"
#include "settings/settings.hpp"

#include <cstddef>
#include <optional>

namespace stashkit {

class BoardListPane;
class StoreRuns;

// Shows the history window modally over the main window until it closes.
class HistoryDialogLauncher {
public:
    virtual ~HistoryDialogLauncher() = default;
    virtual void ShowHistory(HistoryWindow& window) = 0;
};

struct HistoryCommandPorts {
    BoardListView& list; // the selection
    MessageBoxes& boxes; // the window's modal ones
    ModalState& modal;
    FileSystem& files;
    DateFormats& dateFormats;
    const BackupStore& store;
};

class HistoryCommand {
public:
    HistoryCommand(const HistoryCommandPorts& ports, const Settings& settings,
                   BoardListPane& boards, StoreRuns& runs)
        : ports_(ports), settings_(settings), boards_(boards), runs_(runs) {}

    // Until it is given, the command does nothing.
    void SetLauncher(HistoryDialogLauncher& launcher) { launcher_ = &launcher; }

    // The menu item's state, as the Edit menu opens.
    bool Enabled();
    void Run();

private:
    // The one selected row, or nothing when none or several are selected.
    std::optional<std::size_t> OnlySelectedRow(BoardRows& rows);

    HistoryCommandPorts ports_;
    const Settings& settings_;
    BoardListPane& boards_;
    StoreRuns& runs_;
    HistoryDialogLauncher* launcher_ = nullptr;
};

} // namespace stashkit
