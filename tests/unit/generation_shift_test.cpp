// Every way out of the generation shift, and what the store holds afterwards.

#include "backup/generation_shift.hpp"

#include "tests/support/memory_file_system.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace stashkit {
namespace {

using testing::MemoryFileSystem;
using Outcome = GenerationShift::Outcome;

// The store path is used without a trailing separator; generations are 001, 002 and 003 below it.
const std::string kStore = "C:\\Tools\\Stashkit\\backup";
// This is the error the fakes report for every injected failure.
constexpr SystemError kAccessDenied = 5;

// Each generation holds one backup named after it, so the test can see where it went.
void ThreeGenerations(MemoryFileSystem& files) {
    // Each generation holds a single file named after it, so a tree listing shows where each file
    // went.
    files.AddFile(kStore + "\\001\\one.txt", "1");
    files.AddFile(kStore + "\\002\\two.txt", "2");
    files.AddFile(kStore + "\\003\\three.txt", "3");
}

// A case names a setup, the expected outcome and the resulting tree. Folder names end in "\" in
// the tree listing.
struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&)> arrange;
    Outcome outcome;
    // This suffix is appended to kStore and checked only for CannotPrepare; an empty suffix means
    // the store itself.
    std::string folder; // the folder a preparation failure names, below the store
    std::vector<std::string> storeAfter;
};

// After a shift, 001 is empty, one.txt sits in 002 and two.txt in 003, and three.txt is gone.
const std::vector<std::string> kShifted{"001\\", "002\\", "002\\one.txt", "003\\", "003\\two.txt"};
// This is what every failed preparation leaves once its undo succeeds: 001 and 002 as before, and
// no 003, because 003 was emptied and dropped before the renames.
const std::vector<std::string> kUntouchedWithout003{"001\\", "001\\one.txt", "002\\",
                                                    "002\\two.txt"};

const Case kCases[] = {
    {"all three generations shift, the oldest backups go", ThreeGenerations, Outcome::Shifted, "",
     kShifted},
    {"the shell cannot delete the oldest text files",
     [](MemoryFileSystem& files) {
         ThreeGenerations(files);
         // When the oldest files cannot be deleted, nothing is renamed and all three generations
         // stay intact.
         files.deleteFailures.insert(kStore + "\\003");
     },
     Outcome::CannotDeleteTextFiles,
     "",
     {"001\\", "001\\one.txt", "002\\", "002\\two.txt", "003\\", "003\\three.txt"}},
    {"the oldest generation keeps a file that is no text file",
     [](MemoryFileSystem& files) {
         ThreeGenerations(files);
         // three.txt is still deleted, but notes.doc keeps 003 non-empty, so the shift stops
         // before any rename.
         files.AddFile(kStore + "\\003\\notes.doc", "d");
     },
     Outcome::OldestNotEmpty,
     "",
     {"001\\", "001\\one.txt", "002\\", "002\\two.txt", "003\\", "003\\notes.doc"}},
    {"the oldest generation keeps a subfolder",
     [](MemoryFileSystem& files) {
         ThreeGenerations(files);
         files.AddFolder(kStore + "\\003\\old");
     },
     Outcome::OldestNotEmpty,
     "",
     {"001\\", "001\\one.txt", "002\\", "002\\two.txt", "003\\", "003\\old\\"}},
    {"002 cannot be renamed: no 003, 001 and 002 untouched",
     [](MemoryFileSystem& files) {
         ThreeGenerations(files);
         // The failure names 003, the name 002 was to take, not 002 itself.
         files.renameFailures[kStore + "\\002"] = kAccessDenied;
     },
     Outcome::CannotPrepare, "\\003", kUntouchedWithout003},
    {"001 cannot be renamed: 002 is put back",
     [](MemoryFileSystem& files) {
         ThreeGenerations(files);
         // 002 has already become 003 when 001 fails, so the undo renames 003 back to 002.
         files.renameFailures[kStore + "\\001"] = kAccessDenied;
     },
     Outcome::CannotPrepare, "\\001", kUntouchedWithout003},
    {"the new 001 cannot be created: both renames are undone",
     [](MemoryFileSystem& files) {
         ThreeGenerations(files);
         // Both renames, 002 to 003 and 001 to 002, are reversed when the new 001 cannot be made.
         files.folderFailures[kStore + "\\001"] = kAccessDenied;
     },
     Outcome::CannotPrepare, "\\001", kUntouchedWithout003},
    {"an undo that fails too leaves a gap and the same message",
     [](MemoryFileSystem& files) {
         ThreeGenerations(files);
         // 002 moves to 003, 001 fails, and moving 003 back fails too. That leaves no 002, yet the
         // outcome still names 001.
         files.renameFailures[kStore + "\\001"] = kAccessDenied;
         files.renameFailures[kStore + "\\003"] = kAccessDenied;
     },
     Outcome::CannotPrepare,
     "\\001",
     {"001\\", "001\\one.txt", "003\\", "003\\two.txt"}},
    {"a missing store is created with all three generations",
     [](MemoryFileSystem& files) { files.AddFolder("C:\\Tools\\Stashkit"); },
     Outcome::Shifted,
     "",
     {"001\\", "002\\", "003\\"}},
    {"a store that cannot be created",
     [](MemoryFileSystem& files) { files.folderFailures[kStore] = kAccessDenied; },
     Outcome::CannotPrepare,
     "",
     {}},
    {"a missing 003 that cannot be created",
     [](MemoryFileSystem& files) {
         // With no 002 present, the first missing folder that cannot be created stops the shift
         // before anything moves.
         files.AddFile(kStore + "\\001\\one.txt", "1");
         files.folderFailures[kStore + "\\003"] = kAccessDenied;
     },
     Outcome::CannotPrepare,
     "\\003",
     {"001\\", "001\\one.txt"}},
    {"a missing 002 counts as empty",
     [](MemoryFileSystem& files) {
         // With no 002, one.txt moves up into 002, three.txt is deleted, and both 001 and 003 end
         // up empty.
         files.AddFile(kStore + "\\001\\one.txt", "1");
         files.AddFile(kStore + "\\003\\three.txt", "3");
     },
     Outcome::Shifted,
     "",
     {"001\\", "002\\", "002\\one.txt", "003\\"}},
    {"a missing 001 counts as empty",
     [](MemoryFileSystem& files) {
         // With no 001, 002 becomes 003 and two empty generations are created in front of it.
         files.AddFile(kStore + "\\002\\two.txt", "2");
         files.AddFolder(kStore + "\\003");
     },
     Outcome::Shifted,
     "",
     {"001\\", "002\\", "003\\", "003\\two.txt"}},
    {"a file named 001 is no generation and blocks the new one",
     [](MemoryFileSystem& files) {
         // A plain file named 001 is left in place and reported, and nothing moves.
         files.AddFile(kStore + "\\001", "not a folder");
         files.AddFile(kStore + "\\002\\two.txt", "2");
         files.AddFolder(kStore + "\\003");
     },
     Outcome::CannotPrepare,
     "\\001",
     {"001", "002\\", "002\\two.txt"}},
};

// Each case gets a fresh memory file system, so injected failures never carry over.
TEST(GenerationShiftTest, EveryWayOutLeavesTheStoreAsExpected) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        c.arrange(files);
        const GenerationShift shift = ShiftGenerations(files, kStore);
        EXPECT_EQ(shift.outcome, c.outcome);
        if (c.outcome == Outcome::CannotPrepare) {
            EXPECT_EQ(shift.folder, kStore + c.folder);
        }
        EXPECT_EQ(files.Tree(kStore), c.storeAfter);
    }
}

// A failed rename leaves the store shiftable: once the failure is cleared, the same call reaches
// the normal shifted tree.
TEST(GenerationShiftTest, TheRunAfterAFailedRenameShiftsAgain) {
    MemoryFileSystem files;
    ThreeGenerations(files);
    files.renameFailures[kStore + "\\002"] = kAccessDenied;
    ASSERT_EQ(ShiftGenerations(files, kStore).outcome, Outcome::CannotPrepare);

    files.renameFailures.clear();
    EXPECT_EQ(ShiftGenerations(files, kStore).outcome, Outcome::Shifted);
    EXPECT_EQ(files.Tree(kStore), kShifted);
}

} // namespace
} // namespace stashkit
