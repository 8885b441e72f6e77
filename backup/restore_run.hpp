#pragma once
// A restore: the ticked boards' thread lists from one generation back into Quillby's log
// folder, each followed by its info file, with the store held against other runs meanwhile.

#include "backup/backup_store.hpp"
#include "backup/error_log.hpp"
#include "backup/generation_rotation.hpp"
#include "boards/board_row.hpp"
#include "platform/date_formats.hpp"
#include "platform/file_system.hpp"
#include "platform/run_control.hpp"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace stashkit {

// Why one board's info file was left as it was: a plain message or an error report, told to
// the user as it happens.
using InfoFileFailure = RunNotice;

struct RestoreRunResult {
    enum class Outcome {
        Restored,      // every ticked row was tried; `errors` of `total` failed
        Busy,          // another Stashkit keeps the store; nothing was touched
        Refused,       // what an interrupted run left could not be settled: `step` says why
        MissingSource, // the generation's folder is not there
        NothingTicked,
        NotKept, // what the restore would replace could not be kept for its undo: `unkept`
    };
    Outcome outcome = Outcome::Restored;
    StoreStepResult step;
    std::string unkept; // the file that could not be read or kept; no list was replaced
    int errors = 0;
    int total = 0;
    // Each was told through the run's control as it happened.
    std::vector<InfoFileFailure> infoFailures;
    // Folders of the store that could not be removed (a file in one held open); no generation
    // needs them and the next run tries again.
    std::vector<std::string> notRemoved;
    // With Restored: the user stopped the run after `tried` of the ticked rows, each of them
    // whole; the undo holds what they replaced.
    bool stopped = false;
    int tried = 0;
};

// The boards a restore reads and the names a generation cannot hold for one board alone (see
// SharedBackupNames), asked for only once the restore is sure to run.
using SharedNamesQuery = std::function<std::set<std::string>()>;

int CountTickedRows(const BoardRows& rows);

// Restores every ticked row from `generation` of `store`, top to bottom, once every list and
// info file it replaces is kept in the store's undo folder. A missing backup file or a failed
// copy goes into `log`; a board whose info file cannot be handled counts too, and the others
// still follow. A board whose backup file name is shared is logged as not found: its file may
// hold another board's thread list. A board whose list or info file another program wrote
// during each read while it was kept is logged as not written. `control` sees how far the
// keeping (in the phase Preparing) and then the writing are, and may stop either between two
// boards; it is told each info file's failure as it happens. The undo of the restore before is
// replaced only once a list is about to be. The store stays held until the run returns.
RestoreRunResult RestoreThreadLists(FileSystem& files, DateFormats& formats, const BoardRows& rows,
                                    const BackupStore& store, int generation,
                                    const std::string& hostLogDir,
                                    const SharedNamesQuery& sharedNames, ErrorLog& log,
                                    RunControl& control);
inline RestoreRunResult RestoreThreadLists(FileSystem& files, DateFormats& formats,
                                           const BoardRows& rows, const BackupStore& store,
                                           int generation, const std::string& hostLogDir,
                                           const SharedNamesQuery& sharedNames, ErrorLog& log) {
    UnwatchedRun unwatched;
    return RestoreThreadLists(files, formats, rows, store, generation, hostLogDir, sharedNames, log,
                              unwatched);
}

} // namespace stashkit
