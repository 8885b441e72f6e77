#include "backup/thread_list_copies.hpp"

#include "backup/backup_store.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/byte_scan.hpp"
#include "platform/sjis_path.hpp"

#include <optional>
#include <vector>

namespace stashkit {

namespace {

// One thread list and the rows that show it (a board listed twice is one board).
struct ListedBoard {
    std::string listPath;
    std::string listKey;
    int rows = 0;
};

// One backup file name and the boards that give it, upper first.
struct NamedBoards {
    std::string name;
    std::vector<ListedBoard> boards;
};

enum class Stored {
    AsItIs,       // the list as read now
    Missing,      // no list: no file for the board
    PreviousKept, // the list could not be stored; its previous backup stands in
    DamagedKept,  // the list looked damaged; its previous backup stands in
    PreviousLost, // neither the list nor its previous backup could be stored
};

// Puts each name into the staging folder once. A generation is never written in place: a
// restore copies out of it and a rotation only renames and deletes. So a link to the newest
// generation's file can stand for an unchanged list, and no generation can change another.
class StagingWriter {
public:
    StagingWriter(FileSystem& files, StagedCopies& result, const std::string& newestPath,
                  const std::string& stagingPath)
        : files_(files), result_(result), newestPath_(newestPath), stagingPath_(stagingPath) {}

    Stored Store(const std::string& listPath, const std::string& name) {
        ReadResult list = files_.ReadFile(listPath);
        if (list.status == ReadResult::Status::Missing) {
            return Stored::Missing;
        }
        Previous previous(files_, JoinPath(newestPath_, name));
        const std::string target = JoinPath(stagingPath_, name);
        const std::string key = files_.NameKey(name);
        if (list.status != ReadResult::Status::Ok) {
            return Carry(previous, target, key, Stored::PreviousKept);
        }
        if (LooksDamaged(list.bytes) && previous.stamp) {
            const ReadResult& kept = previous.Read();
            if (kept.status == ReadResult::Status::Ok && !LooksDamaged(kept.bytes)) {
                return Carry(previous, target, key, Stored::DamagedKept);
            }
        }
        if (linking_ && Unchanged(list.stamp, previous)) {
            // Size and time can agree while the bytes do not (a torn write, a bad sector, a
            // backup opened and saved): a link would carry such a file on for good.
            const ReadResult& kept = previous.Read();
            if (kept.status == ReadResult::Status::Ok && kept.bytes == list.bytes &&
                Link(previous.path, target)) {
                result_.times[key] = kept.stamp.packed;
                return Stored::AsItIs;
            }
        }
        if (files_.WriteFlushedCopy(target, list.bytes, list.stamp.lastWrite) == 0) {
            result_.times[key] = list.stamp.packed;
            return Stored::AsItIs;
        }
        return Carry(previous, target, key, Stored::PreviousKept);
    }

private:
    // The board's file in the newest generation, read at most once.
    struct Previous {
        Previous(FileSystem& files, std::string at)
            : files(files), path(std::move(at)), stamp(files.Stamp(path)) {}
        const ReadResult& Read() {
            if (!read) {
                read = files.ReadFile(path);
            }
            return *read;
        }
        FileSystem& files;
        std::string path;
        std::optional<FileStamp> stamp;
        std::optional<ReadResult> read;
    };

    static bool Unchanged(const FileStamp& list, const Previous& previous) {
        return previous.stamp && previous.stamp->size == list.size &&
               previous.stamp->lastWrite == list.lastWrite;
    }

    bool Link(const std::string& existing, const std::string& target) {
        if (files_.LinkFile(existing, target) == 0) {
            return true;
        }
        // FAT, exFAT, a share: copies from here on, without a word.
        linking_ = false;
        return false;
    }

    // The newest backup takes the list's place, so that the rotation does not push it out.
    Stored Carry(Previous& previous, const std::string& target, const std::string& key,
                 Stored kept) {
        if (!previous.stamp) {
            return kept; // there is none: the board gets no file
        }
        if (linking_ && Link(previous.path, target)) {
            result_.times[key] = previous.stamp->packed;
            return kept;
        }
        const ReadResult& read = previous.Read();
        if (read.status == ReadResult::Status::Ok &&
            files_.WriteFlushedCopy(target, read.bytes, read.stamp.lastWrite) == 0) {
            result_.times[key] = read.stamp.packed;
            return kept;
        }
        return Stored::PreviousLost;
    }

    FileSystem& files_;
    StagedCopies& result_;
    const std::string& newestPath_;
    const std::string& stagingPath_;
    bool linking_ = true;
};

// The rows by backup file name, as the file system compares names, in the order of the list.
std::vector<NamedBoards> GroupByBackupName(const BoardRows& rows, FileSystem& files,
                                           const std::string& hostLogDir, int& unnamed) {
    std::vector<NamedBoards> names;
    std::map<std::string, std::size_t> byKey;
    for (const BoardRow& row : rows) {
        const std::optional<std::string> name = BackupFileName(row);
        const std::optional<std::string> list = ThreadListPath(row, hostLogDir);
        if (!name || !list) {
            ++unnamed;
            continue;
        }
        const auto [at, added] = byKey.emplace(files.NameKey(*name), names.size());
        if (added) {
            names.push_back(NamedBoards{*name, {}});
        }
        std::vector<ListedBoard>& boards = names[at->second].boards;
        std::string listKey = files.NameKey(*list);
        auto board = boards.begin();
        while (board != boards.end() && board->listKey != listKey) {
            ++board;
        }
        if (board == boards.end()) {
            boards.push_back(ListedBoard{*list, std::move(listKey), 0});
            board = boards.end() - 1;
        }
        ++board->rows;
    }
    return names;
}

} // namespace

bool LooksDamaged(std::string_view bytes) {
    return bytes.empty() || HoldsNulByte(bytes);
}

StagedCopies CopyThreadLists(const BoardRows& rows, FileSystem& files,
                             const std::string& hostLogDir, const std::string& newestPath,
                             const std::string& stagingPath) {
    StagedCopies result;
    StagingWriter writer(files, result, newestPath, stagingPath);
    for (const NamedBoards& named : GroupByBackupName(rows, files, hostLogDir, result.errors)) {
        // One file for two thread lists: the store keeps the upper one, but a restore can
        // trust it for neither, so both are errors of the backup.
        const bool shared = named.boards.size() > 1;
        bool decided = false;
        for (const ListedBoard& board : named.boards) {
            const Stored stored =
                decided ? Stored::Missing : writer.Store(board.listPath, named.name);
            decided = decided || stored != Stored::Missing;
            if (shared) {
                result.shared += board.rows;
            }
            if (stored == Stored::AsItIs) {
                ++result.stored;
            } else if (stored == Stored::DamagedKept) {
                result.damaged += board.rows;
            } else if (stored == Stored::PreviousLost) {
                result.previousLost = true;
            }
            if (shared || stored != Stored::AsItIs) {
                result.errors += board.rows;
            }
        }
    }
    return result;
}

} // namespace stashkit
