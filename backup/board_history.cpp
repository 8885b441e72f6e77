/*
 * Reads one board's live thread list and its copy in each generation while the store is held, then
 * compares each copy with the live list by thread key. ReadVersion keeps each file's bytes in a
 * buffer per version. SplitThreadList cuts those bytes into string_views that point into the
 * buffers, so the buffers must outlive every split and key set made from them. CompareWithLiveKeys
 * counts the keys that each side lacks and gathers the returning titles. BoardsSharingBackupName
 * names the other boards whose backup file name is the same.
 */
#include "backup/board_history.hpp"

#include "backup/store_hold.hpp"
#include "backup/thread_list_copies.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/byte_scan.hpp"
#include "platform/sjis_path.hpp"

#include <new>
#include <set>
#include <unordered_set>
#include <utility>

namespace stashkit {

namespace {

using KeySet = std::unordered_set<std::string_view>;

// The set's views point into the bytes that `list` was split from, so those bytes must stay alive
// while the set is used; duplicate keys collapse into one entry.
KeySet KeysOf(const ThreadListLines& list) {
    KeySet keys;
    keys.reserve(list.threads.size());
    for (const ThreadListLines::Thread& thread : list.threads) {
        keys.insert(thread.key);
    }
    return keys;
}

ListVersion::State StateOf(ReadResult::Status status) {
    switch (status) {
    case ReadResult::Status::Ok:
        return ListVersion::State::Read;
    case ReadResult::Status::CannotOpen:
        return ListVersion::State::CannotOpen;
    case ReadResult::Status::Changing:
        return ListVersion::State::Changing;
    case ReadResult::Status::Missing:
        break;
    }
    // Missing, and any status the switch does not name, ends here.
    return ListVersion::State::Missing;
}

// One version read, its bytes kept in `bytes` for the comparison that follows.
ListVersion ReadVersion(FileSystem& files, const std::optional<std::string>& path,
                        std::string& bytes) {
    ListVersion version;
    // With no path (a row without a location) or no stamp, the version stays Missing with time
    // kNoFile.
    if (!path) {
        return version;
    }
    const std::optional<FileStamp> stamp = files.Stamp(*path);
    if (!stamp) {
        return version;
    }
    version.time = stamp->packed;
    version.size = stamp->size;
    // The size is checked before reading, so a file over the limit is never loaded.
    if (stamp->size > kLargestComparedList) {
        version.state = ListVersion::State::TooLarge;
        return version;
    }
    ReadResult read;
    try {
        read = files.ReadFile(*path);
    } catch (const std::bad_alloc&) {
        // The file grew past what memory holds since its size was looked at.
        version.state = ListVersion::State::TooLarge;
        return version;
    }
    version.state = StateOf(read.status);
    if (read.status != ReadResult::Status::Ok) {
        // Gone since its size was looked at, or held: its entry is all there is to show.
        version.time = read.status == ReadResult::Status::Missing ? kNoFile : version.time;
        version.size = read.status == ReadResult::Status::Missing ? std::nullopt : version.size;
        return version;
    }
    // Time and size are taken again from the read itself, because the file may have changed after
    // Stamp looked at it.
    version.time = read.stamp.packed;
    version.size = read.bytes.size();
    version.damaged = LooksDamaged(read.bytes);
    bytes = std::move(read.bytes);
    return version;
}

// One pass over the copy, its keys met once each: those the live list lacks are counted with
// their titles in the copy's order, the others show how many of the live list's it has.
void CompareWithLiveKeys(const ThreadListLines& copy, const KeySet& liveKeys,
                         ListVersion& version) {
    // For example, copy keys a, b, a, c against live keys b, d: a is counted in notInLive, b is
    // shared, the second a is skipped, and c is counted in notInLive. That gives notInLive 2,
    // onlyInLive 2 - 1 = 1 (d) and moreReturning 0.
    int notInLive = 0;
    int shared = 0;
    KeySet seen;
    seen.reserve(copy.threads.size());
    version.returningTitles.clear();
    for (const ThreadListLines::Thread& thread : copy.threads) {
        if (!seen.insert(thread.key).second) {
            continue;
        }
        if (liveKeys.count(thread.key) != 0) {
            ++shared;
            continue;
        }
        ++notInLive;
        if (version.returningTitles.size() < kReturningTitlesShown) {
            version.returningTitles.emplace_back(thread.title);
        }
    }
    version.notInLive = notInLive;
    version.onlyInLive = static_cast<int>(liveKeys.size()) - shared;
    version.moreReturning = notInLive - static_cast<int>(version.returningTitles.size());
}

} // namespace

ThreadListLines SplitThreadList(std::string_view bytes) {
    ThreadListLines list;
    // CR, LF or CRLF each end one line, and an empty line still counts. For example, "a<>x\r\nb\n"
    // gives 2 lines and 1 thread, and a break at the very end adds no line.
    while (!bytes.empty()) {
        std::size_t end = 0;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        const std::string_view line = bytes.substr(0, end);
        ++list.lines;
        const std::size_t mark = line.find("<>");
        if (mark != std::string_view::npos && !HoldsNulByte(line)) {
            list.threads.push_back({line.substr(0, mark), line.substr(mark + 2)});
        }
        std::size_t next = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && next < bytes.size() &&
            bytes[next] == '\n') {
            ++next;
        }
        // The last line may have no break, in which case next passes the end; the prefix removed
        // is capped at the remaining size.
        bytes.remove_prefix(next < bytes.size() ? next : bytes.size());
    }
    return list;
}

void CompareWithLive(const ThreadListLines& copy, const ThreadListLines& live,
                     ListVersion& version) {
    CompareWithLiveKeys(copy, KeysOf(live), version);
}

std::vector<std::string> BoardsSharingBackupName(FileSystem& files, const BoardRow& board,
                                                 const BoardRows& boards) {
    std::vector<std::string> sharing;
    const std::optional<std::string> name = BackupFileName(board);
    if (!name) {
        return sharing;
    }
    const std::string key = files.NameKey(*name);
    // A board listed twice (or in two letter cases) is one thread list, not two boards.
    std::set<std::string> locations{files.NameKey(board.Server + '\\' + board.Folder)};
    for (const BoardRow& other : boards) {
        const std::optional<std::string> otherName = BackupFileName(other);
        if (!otherName || files.NameKey(*otherName) != key) {
            continue;
        }
        if (locations.insert(files.NameKey(other.Server + '\\' + other.Folder)).second) {
            sharing.push_back(other.Name);
        }
    }
    return sharing;
}

BoardHistory ReadBoardHistory(FileSystem& files, const BackupStore& store, const BoardRow& board,
                              const std::string& hostLogDir,
                              const std::function<BoardRows()>& boards) {
    BoardHistory history;
    // A generation is read only from a whole store that no other run is changing.
    const StoreHold hold = HoldStore(files, store);
    if (hold.Busy()) {
        history.outcome = BoardHistory::Outcome::Busy;
        return history;
    }
    if (hold.recovery.Failed()) {
        history.outcome = BoardHistory::Outcome::Refused;
        history.step = hold.recovery;
        return history;
    }
    // The buffers live until the function returns, which keeps the views made by SplitThreadList
    // valid through every comparison.
    std::array<std::string, kHistoryVersions> bytes;
    const std::optional<std::string> name = BackupFileName(board);
    history.versions[kLiveVersion] =
        ReadVersion(files, ThreadListPath(board, hostLogDir), bytes[kLiveVersion]);
    for (int generation = 1; generation <= kGenerations; ++generation) {
        // A board without a file name leaves every generation Missing.
        const std::optional<std::string> copy =
            name ? std::optional(BackupFilePath(store.Generation(generation), *name))
                 : std::nullopt;
        history.versions[generation] = ReadVersion(files, copy, bytes[generation]);
    }

    const ListVersion& live = history.versions[kLiveVersion];
    // A missing list holds no thread: every thread of a copy would come back.
    const bool liveKnown =
        live.state == ListVersion::State::Read || live.state == ListVersion::State::Missing;
    // An unread live list leaves its buffer empty: zero lines and no keys. A Missing live list
    // therefore counts every thread of a copy as returning.
    const ThreadListLines liveLines = SplitThreadList(bytes[kLiveVersion]);
    history.versions[kLiveVersion].lines = liveLines.lines;
    const KeySet liveKeys = KeysOf(liveLines);
    for (int generation = 1; generation <= kGenerations; ++generation) {
        ListVersion& version = history.versions[generation];
        if (version.state != ListVersion::State::Read) {
            continue;
        }
        const ThreadListLines lines = SplitThreadList(bytes[generation]);
        version.lines = lines.lines;
        // Equal bytes count only when both files were read; two empty buffers never qualify.
        version.sameAsLive =
            live.state == ListVersion::State::Read && bytes[generation] == bytes[kLiveVersion];
        if (liveKnown) {
            CompareWithLiveKeys(lines, liveKeys, version);
        }
    }
    // The catalogue is asked for only now, after the store was taken and every version was read.
    history.sharedWith = BoardsSharingBackupName(files, board, boards());
    return history;
}

} // namespace stashkit
