#pragma once
// One board's thread list now and in each generation, side by side, so that the user sees what
// a restore of one copy would bring back before asking for it.

#include "backup/backup_store.hpp"
#include "backup/generation_rotation.hpp"
#include "boards/board_row.hpp"
#include "platform/file_system.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stashkit {

// Version 0 is the live list, versions 1 to kGenerations the board's copies in those
// generations.
inline constexpr int kLiveVersion = 0;
inline constexpr int kHistoryVersions = kGenerations + 1;

// Titles of the threads a copy would bring back that are named one by one; the rest are
// counted.
inline constexpr std::size_t kReturningTitlesShown = 200;

// A list larger than this is not read: no thread list comes near it, and four of them must fit
// in a 32-bit program's memory at once.
inline constexpr std::uint64_t kLargestComparedList = 64ull * 1024 * 1024;

// One version of the board's thread list as it was read.
struct ListVersion {
    enum class State {
        Missing,    // no file (or no folder of the generation)
        Read,       // read whole: every field below holds
        CannotOpen, // held by another program, or no permission
        Changing,   // written by another program during each read
        TooLarge,   // above kLargestComparedList, left unread
    };
    State state = State::Missing;
    PackedTime time = kNoFile;         // the file's last-write time, where there is a file
    std::optional<std::uint64_t> size; // in bytes, where the file could be looked at
    // With Read:
    int lines = 0;        // the lines of the list, each holding a thread as a rule
    bool damaged = false; // empty or holding a NUL byte, as the backup judges a list
    bool sameAsLive = false;
    // Threads (by key) this copy holds and the live list lacks, and the other way round; only
    // where both this copy and the live list were read, or the live list is missing.
    std::optional<int> notInLive;
    std::optional<int> onlyInLive;
    // The titles of the first kReturningTitlesShown threads of `notInLive`, in the copy's order,
    // and how many more there are.
    std::vector<std::string> returningTitles;
    int moreReturning = 0;
};

struct BoardHistory {
    enum class Outcome {
        Read,    // every version was looked at
        Busy,    // another Stashkit keeps the store; nothing was read
        Refused, // what an interrupted run left could not be settled: `step` says why
    };
    Outcome outcome = Outcome::Read;
    StoreStepResult step;
    std::array<ListVersion, kHistoryVersions> versions;
    // The names of the other boards whose backup file is this board's too: the generations hold
    // only one of their lists, so none of these copies is known to be this board's.
    std::vector<std::string> sharedWith;
};

// What a thread list holds, for comparing two of them. A line is a thread when it holds "<>":
// its key is the text before the first "<>", its title the text after it. A line without one
// or with a NUL byte (a torn or damaged line) is counted but is no thread.
struct ThreadListLines {
    int lines = 0;
    struct Thread {
        std::string_view key;
        std::string_view title;
    };
    std::vector<Thread> threads; // in the list's order, every line that is a thread
};
ThreadListLines SplitThreadList(std::string_view bytes);

// How `copy` differs from `live` (both read): the threads of each that the other lacks, a key
// that stands twice counted once, and the titles `copy` would bring back.
void CompareWithLive(const ThreadListLines& copy, const ThreadListLines& live,
                     ListVersion& version);

// The boards of `boards` other than `board` (another server or folder) whose backup file name
// is `board`'s, each named once, in the order of `boards`.
std::vector<std::string> BoardsSharingBackupName(FileSystem& files, const BoardRow& board,
                                                 const BoardRows& boards);

// Reads `board`'s thread list and its file in every generation with the store held, and
// compares them. `boards` gives the catalogue's boards, asked once the store is held.
BoardHistory ReadBoardHistory(FileSystem& files, const BackupStore& store, const BoardRow& board,
                              const std::string& hostLogDir,
                              const std::function<BoardRows()>& boards);

} // namespace stashkit
