#pragma once
// After a crash the lists it emptied or filled with NUL bytes are the ones to restore: the sort
// for restore reads every listed thread list, marks the damaged ones and ticks those whose
// backup in the restore source looks whole, so that one press of the restore button puts them
// back.

#include "backup/restore_run.hpp"
#include "boards/board_row.hpp"
#include "platform/file_system.hpp"
#include "platform/run_control.hpp"

#include <string>

namespace stashkit {

struct DamageFound {
    int damaged = 0;      // rows whose thread list looks damaged
    int ticked = 0;       // of them, the rows whose backup looks whole
    bool stopped = false; // the user stopped the check before the last row
};

// Reads each row's thread list once and gives the row the time of the file read (of a list
// that cannot be read, the time its entry shows). A list that looks damaged (see LooksDamaged)
// marks its row Damaged, and the row is ticked when its backup file in `generationPath` can be
// read, does not look damaged and has a name no other board shares (`sharedNames`, asked at
// most once). Only such backups are read. Every other row is left unmarked and unticked. A stop
// asked through `control` ends the reading before the next row; the rows not read keep their
// times.
DamageFound ProposeDamagedLists(BoardRows& rows, FileSystem& files, const std::string& hostLogDir,
                                const std::string& generationPath,
                                const SharedNamesQuery& sharedNames, RunControl& control);

// The plain message after a sort for restore that found damaged lists, whether or not the user
// stopped the check; `generation` is the restore source, 1 to 3.
std::string DamageFoundMessage(const DamageFound& found, int generation);

} // namespace stashkit
