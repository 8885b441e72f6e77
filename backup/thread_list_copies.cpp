#include "backup/thread_list_copies.hpp"

#include "backup/backup_store.hpp"
#include "backup/newest_generation.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/byte_scan.hpp"
#include "platform/file_time.hpp"

#include <numeric>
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
    std::string key; // the file system's key of the name
    std::vector<ListedBoard> boards;
};

enum class Stored {
    AsItIs,       // the list as read now
    Missing,      // no list: no file for the board
    PreviousKept, // the list could not be stored; its previous backup stands in
    DamagedKept,  // the list looked damaged; its previous backup stands in
    PreviousLost, // neither the list nor its previous backup could be stored
    Stopped,      // nothing more is stored: the staging folder was refused or the disk is full
};

// What a file of `bytes` takes on the disk, in whole clusters of the size most volumes use.
std::uint64_t OnDisk(std::uint64_t bytes) {
    constexpr std::uint64_t kCluster = 4096;
    return (bytes + kCluster - 1) / kCluster * kCluster;
}

// Puts each name into the staging folder once. A generation is never written in place: a
// restore copies out of it and a rotation only renames and deletes. So a link to the newest
// generation's file can stand for an unchanged list, and no generation can change another.
// Until a name would be stored otherwise than the newest generation holds it, nothing is
// written: the names so far are only remembered, and stored once the staging folder is open.
class StagingWriter {
public:
    StagingWriter(FileSystem& files, StagedCopies& result, const std::vector<NamedBoards>& names,
                  const std::string& newestPath, const OpenStaging& openStaging)
        : files_(files), result_(result), names_(names), newest_(files, newestPath),
          openStaging_(openStaging), times_(names.size()) {
        // Allocated before the lists are read: small blocks among theirs would keep the heap
        // from reusing the room of one list for the next.
        kept_.reserve(names.size());
    }

    bool Stopped() const { return stopped_; }

    // The time of each file that stands for a list, by the file system's key of its name.
    std::map<std::string, PackedTime> Times() const {
        std::map<std::string, PackedTime> times;
        for (std::size_t index = 0; index < names_.size(); ++index) {
            if (times_[index]) {
                times.emplace(names_[index].key, *times_[index]);
            }
        }
        return times;
    }

    // Stores the list at `listPath` under the name `index`; Missing when there is none.
    Stored Store(std::size_t index, const std::string& listPath) {
        position_ = index;
        files_.ReadFileInto(listPath, list_);
        const ReadResult& list = list_;
        if (list.status == ReadResult::Status::Missing) {
            return Stored::Missing;
        }
        Previous previous = PreviousOf(index, previousBytes_);
        if (list.status != ReadResult::Status::Ok) {
            // Held by another program, or saved by Quillby during each read: the list itself
            // may be sound, so the board counts as an error, not as damaged.
            return Keep(index, previous, Stored::PreviousKept);
        }
        // Without links an unchanged list is copied like any other: its backup need not be
        // read. A list that is its backup byte for byte is never carried for damage, which
        // spares the search of every unchanged list for a NUL byte.
        const bool same = (!staged_ || linking_) && SameAsPrevious(list, previous);
        if (!same && LooksDamaged(list.bytes) && previous.stamp) {
            const ReadResult& kept = previous.Read(files_);
            if (kept.status == ReadResult::Status::Ok && !LooksDamaged(kept.bytes)) {
                return Keep(index, previous, Stored::DamagedKept);
            }
        }
        if (!staged_) {
            if (same) {
                Matched(index, previous, list.stamp.packed);
                return Stored::AsItIs;
            }
            if (!Open(index, OnDisk(list.stamp.size))) {
                return Stored::Stopped;
            }
        }
        const std::string target = BackupFilePath(stagingPath_, names_[index].name);
        // Size and time can agree while the bytes do not (a torn write, a bad sector, a backup
        // opened and saved): a link would carry such a file on for good, so `same` compared
        // the bytes too.
        if (same && Link(previous.path, target)) {
            times_[index] = list.stamp.packed;
            return Stored::AsItIs;
        }
        // A list whose size and time are its backup's was expected to cost a link only.
        expected_[index] = whole_[index] = OnDisk(list.stamp.size);
        const SystemError error = files_.WriteFlushedCopy(target, list.bytes, list.stamp.lastWrite);
        if (error == 0) {
            times_[index] = list.stamp.packed;
            return Stored::AsItIs;
        }
        if (IsDiskFull(error)) {
            return Full();
        }
        return Carry(index, previous, Stored::PreviousKept);
    }

    // No board of the name `index` has a list: the name gets no file.
    void StoreNothing(std::size_t index) {
        if (!staged_ && StampOfPrevious(index)) {
            Open(index, 0);
        }
    }

    // After the last name: a newest generation that holds anything else is no copy of what
    // the lists are now either.
    void Finish() {
        // A file found only by asking for it was not in the listing: that listing cannot
        // tell what else the folder holds.
        const bool onlyThose = matchedUnlisted_ == 0 && newest_.HoldsOnly(matchedListed_);
        if (!staged_ && !stopped_ && !onlyThose) {
            Open(names_.size(), 0);
        }
    }

private:
    // The name's file in the newest generation, read at most once into `bytes`.
    struct Previous {
        std::string path;
        std::optional<FileStamp> stamp; // as its folder lists it
        bool listed = false;
        ReadResult& bytes;
        bool read = false;

        const ReadResult& Read(FileSystem& files) {
            if (!read) {
                files.ReadFileInto(path, bytes);
                read = true;
            }
            return bytes;
        }
    };

    std::string PathOfPrevious(std::size_t index) const {
        return BackupFilePath(newest_.Folder(), names_[index].name);
    }

    std::optional<FileStamp> StampOfPrevious(std::size_t index) {
        if (std::optional<FileStamp> listed = newest_.Find(names_[index].key)) {
            return listed;
        }
        // A folder that could not be listed must not cost a board its carried backup.
        return newest_.Empty() ? files_.Stamp(PathOfPrevious(index)) : std::nullopt;
    }

    Previous PreviousOf(std::size_t index, ReadResult& bytes) {
        Previous previous{PathOfPrevious(index), newest_.Find(names_[index].key), false, bytes};
        previous.listed = previous.stamp.has_value();
        if (!previous.listed) {
            previous.stamp = StampOfPrevious(index);
        }
        return previous;
    }

    bool SameAsPrevious(const ReadResult& list, Previous& previous) {
        const auto sameStamp = [&](const FileStamp& stamp) {
            return stamp.size == list.stamp.size &&
                   SameFileTime(stamp.lastWrite, list.stamp.lastWrite);
        };
        if (!previous.stamp || !sameStamp(*previous.stamp)) {
            return false;
        }
        const ReadResult& kept = previous.Read(files_);
        return kept.status == ReadResult::Status::Ok && sameStamp(kept.stamp) &&
               kept.bytes == list.bytes;
    }

    // The name would hold the newest generation's file: only remembered, so that opening the
    // staging folder can still place it.
    void Matched(std::size_t index, const Previous& previous, PackedTime packed) {
        kept_.push_back(index);
        ++(previous.listed ? matchedListed_ : matchedUnlisted_);
        times_[index] = packed;
    }

    // The newest backup takes the list's place, so that the rotation does not push it out.
    Stored Keep(std::size_t index, Previous& previous, Stored kept) {
        if (staged_) {
            return Carry(index, previous, kept);
        }
        if (previous.stamp) {
            Matched(index, previous, previous.stamp->packed);
        }
        return kept; // with no previous backup, the name has no file there either
    }

    Stored Carry(std::size_t index, Previous& previous, Stored kept) {
        if (!previous.stamp) {
            return kept; // there is none: the board gets no file
        }
        const std::string target = BackupFilePath(stagingPath_, names_[index].name);
        if (Link(previous.path, target)) {
            times_[index] = previous.stamp->packed;
            return kept;
        }
        const ReadResult& read = previous.Read(files_);
        if (read.status == ReadResult::Status::Ok) {
            whole_[index] = OnDisk(read.stamp.size);
            const SystemError error =
                files_.WriteFlushedCopy(target, read.bytes, read.stamp.lastWrite);
            if (error == 0) {
                times_[index] = read.stamp.packed;
                return kept;
            }
            if (IsDiskFull(error)) {
                return Full();
            }
        }
        return Stored::PreviousLost;
    }

    bool Link(const std::string& existing, const std::string& target) {
        if (!linking_) {
            return false;
        }
        if (files_.LinkFile(existing, target) == 0) {
            return true;
        }
        // FAT, exFAT, a share: copies from here on, without a word.
        linking_ = false;
        return false;
    }

    // The name `index` is the first whose file differs from the newest generation's (the
    // names' count when only the newest generation's other files do): the staging folder is
    // opened and the names before it are placed there as the newest generation holds them.
    bool Open(std::size_t index, std::uint64_t currentBytes) {
        Estimate(index, currentBytes);
        std::optional<std::string> staging =
            openStaging_(std::accumulate(expected_.begin(), expected_.end(), std::uint64_t{0}));
        if (!staging) {
            result_.refused = true;
            stopped_ = true;
            return false;
        }
        stagingPath_ = std::move(*staging);
        staged_ = result_.staged = true;
        for (const std::size_t kept : kept_) {
            position_ = kept;
            Previous previous = PreviousOf(kept, replayBytes_);
            const Stored stored = Carry(kept, previous, Stored::AsItIs);
            if (stored == Stored::Stopped) {
                return false;
            }
            result_.previousLost = result_.previousLost || stored == Stored::PreviousLost;
        }
        position_ = index;
        return true;
    }

    // What each name is expected to take on the disk: with links (`expected_`) only the lists
    // whose size or time differ from their newest backup's, without links (`whole_`) all.
    void Estimate(std::size_t index, std::uint64_t currentBytes) {
        expected_.assign(names_.size(), 0);
        whole_.assign(names_.size(), 0);
        for (const std::size_t kept : kept_) {
            whole_[kept] = OnDisk(StampOfPrevious(kept)->size);
        }
        if (index < names_.size()) {
            expected_[index] = whole_[index] = currentBytes;
        }
        for (std::size_t later = index + 1; later < names_.size(); ++later) {
            for (const ListedBoard& board : names_[later].boards) {
                const std::optional<FileStamp> list = files_.Stamp(board.listPath);
                if (!list) {
                    continue;
                }
                const std::optional<FileStamp> previous = StampOfPrevious(later);
                whole_[later] = OnDisk(list->size);
                const bool unchanged = previous && previous->size == list->size &&
                                       SameFileTime(previous->lastWrite, list->lastWrite);
                expected_[later] = unchanged ? 0 : whole_[later];
                break;
            }
        }
    }

    Stored Full() {
        const std::vector<std::uint64_t>& sizes = linking_ ? expected_ : whole_;
        result_.bytesStillToWrite = std::accumulate(
            sizes.begin() + static_cast<std::ptrdiff_t>(position_), sizes.end(), std::uint64_t{0});
        result_.diskFull = true;
        stopped_ = true;
        return Stored::Stopped;
    }

    FileSystem& files_;
    StagedCopies& result_;
    const std::vector<NamedBoards>& names_;
    NewestGeneration newest_;
    std::string stagingPath_; // once it is open
    const OpenStaging& openStaging_;
    bool linking_ = true;
    bool staged_ = false;
    bool stopped_ = false;
    std::vector<std::optional<PackedTime>> times_; // by name
    // Read into again and again, so that the heap gives no new block for each list.
    ReadResult list_;
    ReadResult previousBytes_;
    ReadResult replayBytes_;
    // Before the staging folder opens: the names that would hold the newest generation's file.
    std::vector<std::size_t> kept_;
    std::size_t matchedListed_ = 0;
    std::size_t matchedUnlisted_ = 0;
    // After: the name being stored and what each name is expected to take.
    std::size_t position_ = 0;
    std::vector<std::uint64_t> expected_;
    std::vector<std::uint64_t> whole_;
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
        std::string key = files.NameKey(*name);
        const auto [at, added] = byKey.emplace(key, names.size());
        if (added) {
            names.push_back(NamedBoards{*name, std::move(key), {}});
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
                             const OpenStaging& openStaging, RunControl& control) {
    StagedCopies result;
    const std::vector<NamedBoards> names =
        GroupByBackupName(rows, files, hostLogDir, result.errors);
    StagingWriter writer(files, result, names, newestPath, openStaging);
    const int total = static_cast<int>(names.size());
    for (std::size_t index = 0; index < names.size() && !writer.Stopped(); ++index) {
        control.Progress(static_cast<int>(index), total);
        if (control.StopAsked()) {
            result.userStopped = true;
            return result;
        }
        const NamedBoards& named = names[index];
        // One file for two thread lists: the store keeps the upper one, but a restore can
        // trust it for neither, so both are errors of the backup.
        const bool shared = named.boards.size() > 1;
        bool decided = false;
        for (const ListedBoard& board : named.boards) {
            const Stored stored = decided ? Stored::Missing : writer.Store(index, board.listPath);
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
        if (!decided) {
            writer.StoreNothing(index);
        }
    }
    control.Progress(total, total);
    writer.Finish();
    result.times = writer.Times();
    return result;
}

} // namespace stashkit
