#pragma once
// What each run over the store shows once it has ended, from its result alone: the messages
// in the order they are shown, and whether the run went through (the caller adds the
// completion message that the report level asks for).

#include "backup/backup_run.hpp"
#include "backup/generation_rotation.hpp"
#include "backup/restore_run.hpp"
#include "backup/undo_run.hpp"
#include "platform/run_control.hpp"

#include <string>
#include <vector>

namespace stashkit {

struct RunReport {
    std::vector<RunNotice> notices;
    bool wentThrough = false;
    // The restore's error log is written once the notices are read.
    bool writeErrorLog = false;
};

// `listed`: the rows the backup was given.
RunReport BackupReportOf(const BackupRunResult& result, int listed);
// `source`: the generation's folder the restore read.
RunReport RestoreReportOf(const RestoreRunResult& result, const std::string& source);
RunReport UndoReportOf(const UndoRunResult& result);
// The settling of what an interrupted run left, at start: never a run that "went through".
RunReport RecoveryReportOf(const StoreStepResult& recovery);

} // namespace stashkit
