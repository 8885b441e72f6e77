#pragma once
// A backup run over the store: a whole new generation or no change at all. The thread lists
// are stored in a staging folder first; the generations move only once it is complete.

#include "backup/backup_store.hpp"
#include "backup/generation_rotation.hpp"
#include "boards/board_row.hpp"
#include "platform/file_system.hpp"
#include "platform/run_control.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace stashkit {

struct BackupRunResult {
    enum class Outcome {
        Rotated, // "001" holds the new generation; `errors` rows are not in it as they are now
        NoNewGeneration, // no complete generation came about; nothing changed
        Refused,         // the store could not be made ready: `step` says why
        Busy,            // another Stashkit keeps the store; nothing was touched
        Stopped, // the user stopped the run before its generation was complete; nothing changed
        // "001" already held every list as the run would have stored it, and nothing else:
        // nothing changed, and that is a backup like Rotated.
        Unchanged,
        // The disk of the store had no room for the new generation: nothing changed.
        DiskFull,
    };
    Outcome outcome = Outcome::Rotated;
    int errors = 0;
    int damaged = 0; // rows whose list looked damaged and kept their previous backup
    int shared = 0;  // rows whose backup file name a board of another thread list shares
    StoreStepResult step;
    // With Rotated or Unchanged: the last-write time of each file of "001", by the file
    // system's key of its name.
    std::map<std::string, PackedTime> newestTimes;
    // Folders of the store that could not be removed (a file in one held open); no generation
    // needs them and the next run tries again. With any outcome but Busy.
    std::vector<std::string> notRemoved;
    // With DiskFull: about how many more bytes the disk would need to hold the new generation.
    std::uint64_t bytesShort = 0;
};

// Backs up every row of a non-empty list into `store`.
// `control` sees how far the copies are and may stop them: a stopped run adds no generation.
BackupRunResult BackUpThreadLists(FileSystem& files, const BoardRows& rows,
                                  const std::string& hostLogDir, const BackupStore& store,
                                  RunControl& control);
inline BackupRunResult BackUpThreadLists(FileSystem& files, const BoardRows& rows,
                                         const std::string& hostLogDir, const BackupStore& store) {
    UnwatchedRun unwatched;
    return BackUpThreadLists(files, rows, hostLogDir, store, unwatched);
}

} // namespace stashkit
