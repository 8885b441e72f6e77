#include "backup/restore_run.hpp"

#include "backup/info_file.hpp"
#include "backup/run_messages.hpp"
#include "backup/store_hold.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/app_error.hpp"
#include "platform/sjis_path.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace stashkit {

namespace {

RestoreRunResult Stopped(RestoreRunResult::Outcome outcome, StoreStepResult step = {}) {
    RestoreRunResult result;
    result.outcome = outcome;
    result.step = std::move(step);
    return result;
}

// One ticked row; false when it failed.
bool RestoreRow(FileSystem& files, DateFormats& formats, const BoardRow& row,
                const std::string& source, const std::string& hostLogDir,
                const std::set<std::string>& sharedNames, ErrorLog& log,
                std::vector<InfoFileFailure>& infoFailures) {
    const std::optional<std::string> name = BackupFileName(row);
    const std::optional<std::string> target = ThreadListPath(row, hostLogDir);
    const std::string backup = name ? JoinPath(source, *name) : std::string();
    const bool shared = name && sharedNames.count(files.NameKey(*name)) != 0;
    if (!target || backup.empty() || shared || !files.FileExists(backup)) {
        log.AddNotFound(row.Name, name.value_or(std::string()));
        return false;
    }
    if (files.ReplaceWithCopy(backup, *target) != 0) {
        log.AddWriteError(row.Name, *target);
        return false;
    }
    try {
        if (!BackdateInfoFile(files, formats, *target)) {
            infoFailures.push_back({kInfoKeyCount, true});
            return false;
        }
    } catch (const AppError& error) {
        // The thread list is back; only this board's info file is left as it was.
        infoFailures.push_back({error.what(), false});
        return false;
    }
    return true;
}

} // namespace

int CountTickedRows(const BoardRows& rows) {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const BoardRow& row) { return row.Checked; }));
}

RestoreRunResult RestoreThreadLists(FileSystem& files, DateFormats& formats, const BoardRows& rows,
                                    const BackupStore& store, int generation,
                                    const std::string& hostLogDir,
                                    const SharedNamesQuery& sharedNames, ErrorLog& log) {
    // A generation is read only from a whole store that no other run is changing.
    StoreHold hold = HoldStore(files, store);
    if (hold.Busy()) {
        return Stopped(RestoreRunResult::Outcome::Busy);
    }
    if (hold.recovery.Failed()) {
        return Stopped(RestoreRunResult::Outcome::Refused, hold.recovery);
    }
    const std::string& source = store.Generation(generation);
    if (!files.FolderExists(source)) {
        return Stopped(RestoreRunResult::Outcome::MissingSource);
    }
    RestoreRunResult result;
    result.notRemoved = hold.recovery.notRemoved;
    result.total = CountTickedRows(rows);
    if (result.total == 0) {
        return Stopped(RestoreRunResult::Outcome::NothingTicked);
    }
    const std::set<std::string> shared = sharedNames();
    for (const BoardRow& row : rows) {
        if (row.Checked && !RestoreRow(files, formats, row, source, hostLogDir, shared, log,
                                       result.infoFailures)) {
            ++result.errors;
        }
    }
    result.lock = std::move(hold.lock);
    return result;
}

} // namespace stashkit
