#include "backup/damage_proposal.hpp"

#include "backup/backup_store.hpp"
#include "backup/thread_list_copies.hpp"
#include "boards/thread_list_path.hpp"

#include <optional>
#include <set>

namespace stashkit {

namespace {

// Whether a restore of a damaged row would put back a whole list.
class BackupCheck {
public:
    BackupCheck(FileSystem& files, const std::string& generationPath,
                const SharedNamesQuery& sharedNames)
        : files_(files), generationPath_(generationPath), sharedNames_(sharedNames) {}

    bool LooksWhole(const BoardRow& row) {
        const std::optional<std::string> name = BackupFileName(row);
        if (!name) {
            return false;
        }
        // The restore refuses a file that two boards share: it may hold the other one's list.
        if (!shared_) {
            shared_ = sharedNames_();
        }
        if (shared_->count(files_.NameKey(*name)) != 0) {
            return false;
        }
        const ReadResult backup = files_.ReadFile(BackupFilePath(generationPath_, *name));
        return backup.status == ReadResult::Status::Ok && !LooksDamaged(backup.bytes);
    }

private:
    FileSystem& files_;
    const std::string& generationPath_;
    const SharedNamesQuery& sharedNames_;
    std::optional<std::set<std::string>> shared_;
};

} // namespace

DamageFound ProposeDamagedLists(BoardRows& rows, FileSystem& files, const std::string& hostLogDir,
                                const std::string& generationPath,
                                const SharedNamesQuery& sharedNames, RunControl& control) {
    DamageFound found;
    BackupCheck backups(files, generationPath, sharedNames);
    // One buffer for every row's path and one for every list's bytes.
    std::string path;
    ReadResult list;
    const int total = static_cast<int>(rows.size());
    int done = 0;
    for (BoardRow& row : rows) {
        row.Damaged = false;
        row.Checked = false;
        if (found.stopped) {
            continue;
        }
        control.Progress(done++, total);
        if (control.StopAsked()) {
            found.stopped = true;
            continue;
        }
        if (!WriteThreadListPath(row, hostLogDir, path)) {
            row.ListTime = kNoFile;
            continue;
        }
        // The time comes with the read: a second look at each list would cost as much again.
        files.ReadFileInto(path, list);
        if (list.status != ReadResult::Status::Ok) {
            // A list another program holds is not known to be damaged.
            row.ListTime =
                list.status == ReadResult::Status::Missing ? kNoFile : files.LastWriteTime(path);
            continue;
        }
        row.ListTime = list.stamp.packed;
        if (!LooksDamaged(list.bytes)) {
            continue;
        }
        row.Damaged = true;
        ++found.damaged;
        if (backups.LooksWhole(row)) {
            row.Checked = true;
            ++found.ticked;
        }
    }
    if (!found.stopped) {
        control.Progress(total, total);
    }
    return found;
}

std::string DamageFoundMessage(const DamageFound& found, int generation) {
    std::string text =
        "破損したスレッド一覧が" + std::to_string(found.damaged) + "件見つかりました。";
    if (found.ticked > 0) {
        text += "\r\n正常なバックアップがある" + std::to_string(found.ticked) +
                "件にチェックを付けました。\r\n［書き戻し］で元に戻せます。";
    }
    const int left = found.damaged - found.ticked;
    if (left > 0) {
        text += "\r\n";
        if (found.ticked > 0) {
            text += "残りの" + std::to_string(left) + "件は";
        }
        text += "書き戻し元のフォルダ (" + GenerationName(generation) +
                ") に正常なバックアップが見つからないため、チェックを付けていません。";
    }
    if (found.stopped) {
        text += "\r\n確認を途中で中止したため、残りの板は確認していません。";
    }
    return text;
}

} // namespace stashkit
