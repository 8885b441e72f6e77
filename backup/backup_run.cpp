#include "backup/backup_run.hpp"

#include "backup/backup_store.hpp"
#include "backup/thread_list_copies.hpp"
#include "platform/sjis_path.hpp"

#include <utility>

namespace stashkit {

namespace {

BackupRunResult Refused(StoreStep step) {
    return BackupRunResult{BackupRunResult::Outcome::Refused, 0, std::move(step), {}};
}

} // namespace

BackupRunResult BackUpThreadLists(FileSystem& files, const BoardRows& rows,
                                  const std::string& hostLogDir, const std::string& storePath) {
    if (!files.FolderExists(storePath) && files.CreateFolder(storePath) != 0) {
        return Refused({StoreStep::Outcome::CannotPrepare, storePath});
    }
    // What an interrupted run left is settled before anything else is touched.
    if (StoreStep recovered = RecoverStore(files, storePath); recovered.Failed()) {
        return Refused(std::move(recovered));
    }
    if (StoreStep oldest = CheckOldestRemovable(files, storePath); oldest.Failed()) {
        return Refused(std::move(oldest));
    }
    if (StoreStep staging = PrepareStaging(files, storePath); staging.Failed()) {
        return Refused(std::move(staging));
    }
    StagedCopies copies = CopyThreadLists(rows, files, hostLogDir, GenerationFolder(storePath, 1),
                                          JoinPath(storePath, kStagingName));
    if (copies.carryFailed || copies.copied == 0) {
        DiscardStaging(files, storePath);
        return BackupRunResult{BackupRunResult::Outcome::LeftAsWas, copies.errors, {}, {}};
    }
    if (StoreStep rotated = RotateInStaging(files, storePath); rotated.Failed()) {
        return Refused(std::move(rotated));
    }
    return BackupRunResult{
        BackupRunResult::Outcome::Rotated, copies.errors, {}, std::move(copies.times)};
}

} // namespace stashkit
