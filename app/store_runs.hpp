#pragma once
// The runs over the backup store: the backup, the restore, the undo of the last restore and
// the settling of what an interrupted run left. Each is carried out in a run frame on copies of
// what it reads, and the window applies its result afterwards: the rows' backup column, the
// reports, the restore's error log, the undo item. The runs show their own failures and report
// whether everything went through; the completion message follows the report level.

#include "app/board_list_pane.hpp"
#include "app/run_panel_view.hpp"
#include "app/window_view.hpp"
#include "app/modal_state.hpp"
#include "app/restore_source.hpp"
#include "app/run_kinds.hpp"
#include "backup/backup_store.hpp"
#include "platform/clock.hpp"
#include "platform/date_formats.hpp"
#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"
#include "settings/settings.hpp"

#include <string>

namespace stashkit {

class RunFrame;

struct StoreRunPorts {
    WindowView& window; // the undo item of the Edit menu
    RunPanelView& run;
    MessageBoxes& boxes; // the window's modal boxes
    ModalState& modal;
    FileSystem& files;
    Clock& clock;
    DateFormats& dateFormats;
    const BackupStore& store;
};

class StoreRuns {
public:
    StoreRuns(const StoreRunPorts& ports, const Settings& settings, BoardListPane& boards,
              RestoreSource& source)
        : ports_(ports), settings_(settings), boards_(boards), source_(source) {}

    // The button and menu commands, each with its completion message.
    void BackupCommand();
    void RestoreCommand();
    // The history window's choice: `board` alone from `generation`, as the restore command.
    void RestoreCopyCommand(const BoardRow& board, int generation);
    // Asks first, and puts back what the last restore replaced.
    void UndoRestoreCommand();
    // Finishes or throws away what an interrupted run left, before any generation is read.
    void RecoverStoreAtStart();
    // While RecoverStoreAtStart works or reports.
    bool Recovering() const { return recovering_; }
    // The backup, its completion message shown as `start` asks at the report level; true when
    // it went through.
    bool RunBackup(RunStart start);
    bool RunRestore();
    // The ticked rows of `rows` from `generation`.
    bool RunRestoreFrom(const BoardRows& rows, int generation);
    bool RunUndo();

private:
    RunFrame Frame(RunKind kind);
    void ShowCompletion(RunKind kind, RunStart start);
    // The undo's menu item is enabled exactly while the store keeps a restore to undo.
    void ShowUndoAvailability();
    // Finishes or throws away what an interrupted run left; another Stashkit that holds the
    // store settles it itself.
    void RecoverStore();

    StoreRunPorts ports_;
    const Settings& settings_;
    BoardListPane& boards_;
    RestoreSource& source_;
    bool recovering_ = false;
};

} // namespace stashkit
