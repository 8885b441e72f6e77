// The copy step of a backup: links for unchanged lists, shared and look-alike names, damaged
// lists that keep their backup, and every list read once.

#include "tests/support/store_world.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using namespace stashkit::testing::store_world;
using Outcome = BackupRunResult::Outcome;
using StepOutcome = StoreStepResult::Outcome;

// A list unchanged since the newest backup costs a link, not a copy; a link never lets one
// generation change another, through a rotation, a deletion of the oldest or a second name.
TEST(ThreadListCopiesTest, UnchangedListsBecomeLinksAndChangedOnesCopies) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "links refused" : "links made");
        World world;
        world.ThreeGenerations();
        world.files.refuseLinks = refused;
        world.files.AddFile(ThreadList("a"), "G1 a", kBackedUp);
        world.files.AddFile(ThreadList("b"), "G1 b", kBackedUp);
        world.files.AddFile(ThreadList("c"), "G1 c", Packed(2026, 12, 2)); // touched
        ASSERT_EQ(world.Run().outcome, Outcome::Rotated);
        EXPECT_EQ(
            world.In(1),
            (Generation{
                {"a.txt", "G1 a"}, {"b.txt", "G1 b"}, {"c.txt", "G1 c"}, {"d.txt", "now d"}}));
        EXPECT_EQ(world.In(2), kG1);
        EXPECT_EQ(world.files.SameFile(Folder(1) + "\\a.txt", Folder(2) + "\\a.txt"), !refused);
        EXPECT_EQ(world.files.SameFile(Folder(1) + "\\b.txt", Folder(2) + "\\b.txt"), !refused);
        EXPECT_FALSE(world.files.SameFile(Folder(1) + "\\c.txt", Folder(2) + "\\c.txt"));
        EXPECT_EQ(world.files.Time(Folder(1) + "\\c.txt"), Packed(2026, 12, 2));
    }
}

// Boards of different thread lists that give one backup file name: the store keeps the upper
// one's list, never by writing through a name another generation shares, and both count as
// errors since no restore can use the file. A board listed twice is one board.
TEST(ThreadListCopiesTest, SharedBackupNamesKeepTheUpperListAndCountAsErrors) {
    const struct {
        const char* name;
        std::string server; // of the upper row
        std::string folder; // of the upper row; the lower one is "b" on "srv"
        bool readOnly;      // the upper row's thread list
        int shared;
    } cases[] = {
        {"another server, same folder", "other", "b", false, 2},
        {"another server, read-only list", "other", "b", true, 2},
        {"a folder in another letter case", "other", "B", false, 2},
        {"the same board listed twice", "srv", "b", false, 0},
        {"the same board in another letter case", "SRV", "B", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.ThreeGenerations();
        BoardRow upper = world.rows[1];
        upper.Name = "x";
        upper.Server = c.server;
        upper.Folder = c.folder;
        world.rows.insert(world.rows.begin(), upper);
        // The lower list is unchanged, so that a name written twice would write through a link.
        world.files.AddFile(ThreadList("b"), "G1 b", kBackedUp);
        const std::string upperList = kLog + "\\" + c.server + "\\" + c.folder + "\\subject.txt";
        if (c.shared != 0) {
            world.files.AddFile(upperList, "changed x", Packed(2026, 12, 17));
        }
        if (c.readOnly) {
            world.files.SetReadOnly(upperList);
        }
        const BackupRunResult result = world.Run();
        ASSERT_EQ(result.outcome, Outcome::Rotated);
        EXPECT_EQ(result.shared, c.shared);
        EXPECT_EQ(result.errors, c.shared);
        EXPECT_EQ(world.files.Bytes(Folder(1) + "\\b.txt"), c.shared ? "changed x" : "G1 b");
        EXPECT_FALSE(world.files.IsReadOnly(Folder(1) + "\\b.txt"));
        EXPECT_EQ(world.In(2), kG1);
        EXPECT_EQ(world.In(1).size(), kBoards.size());
    }
}

// What Windows takes for one name is one name: the duplicate codes of code page 932 and the
// letter cases of other scripts than Latin.
TEST(ThreadListCopiesTest, NamesThatWindowsTakesForOneAreShared) {
    const struct {
        const char* name;
        std::string upper;
        std::string lower;
    } pairs[] = {
        {"Roman one, NEC and IBM rows", "\x87\x54", "\xFA\x4A"},
        {"approximately equal, JIS and NEC rows", "\x81\xE0", "\x87\x90"},
        {"an NEC-selected IBM extension and its IBM code", "\xED\x40", "\xFA\x5C"},
        {"Cyrillic capital and small A", "\x84\x40", "\x84\x70"},
        {"Greek capital and small alpha", "\x83\x9F", "\x83\xBF"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.name);
        World world;
        world.ThreeGenerations();
        for (const auto& [server, folder] : {std::pair{"s1", pair.upper}, {"s2", pair.lower}}) {
            BoardRow row;
            row.Name = folder;
            row.Server = server;
            row.Folder = folder;
            world.rows.push_back(row);
            world.files.AddFile(kLog + "\\" + server + "\\" + folder + "\\subject.txt",
                                std::string("list of ") + server);
        }
        const BackupRunResult result = world.Run();
        ASSERT_EQ(result.outcome, Outcome::Rotated);
        EXPECT_EQ(result.shared, 2);
        EXPECT_EQ(world.files.Bytes(Folder(1) + "\\" + pair.lower + ".txt"), "list of s1");
        EXPECT_EQ(world.In(1).size(), kBoards.size() + 1);
        EXPECT_EQ(SharedBackupNames(world.files, world.rows).size(), 1U);
    }
}

// A damaged list never pushes a good backup out; where there is no good one, the list is all
// there is and is kept as it is.
TEST(ThreadListCopiesTest, ADamagedListKeepsTheGoodBackup) {
    const std::string nuls(4, '\0');
    const struct {
        const char* name;
        std::string list;
        std::optional<std::string> previous; // "b.txt" in 001
        std::optional<std::string> kept;     // "b.txt" in the new 001
        int damaged;
    } cases[] = {
        {"cut to nothing", "", "G1 b", "G1 b", 1},
        {"a NUL inside", std::string("now\0b", 5), "G1 b", "G1 b", 1},
        {"NUL bytes only", nuls, "G1 b", "G1 b", 1},
        {"cut to nothing, no backup yet", "", std::nullopt, "", 0},
        {"NUL bytes only over a damaged backup", nuls, std::string(), nuls, 0},
        {"a list with no fault", "now b", "G1 b", "now b", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.ThreeGenerations();
        world.files.RemoveFile(Folder(1) + "\\b.txt");
        if (c.previous) {
            world.files.AddFile(Folder(1) + "\\b.txt", *c.previous, kBackedUp);
        }
        world.files.AddFile(ThreadList("b"), c.list, Packed(2026, 12, 17, 9));
        const BackupRunResult result = world.Run();
        ASSERT_EQ(result.outcome, Outcome::Rotated);
        EXPECT_EQ(result.damaged, c.damaged);
        EXPECT_EQ(result.errors, c.damaged);
        ASSERT_EQ(world.files.HasFile(Folder(1) + "\\b.txt"), c.kept.has_value());
        EXPECT_EQ(world.files.Bytes(Folder(1) + "\\b.txt"), *c.kept);
        EXPECT_EQ(world.In(1)["a.txt"], "now a");
    }
}

// Size and time agree, the bytes do not: a link would carry the bad file on for good.
TEST(ThreadListCopiesTest, ABackupWithTheListsSizeAndTimeButOtherBytesIsReplacedByACopy) {
    World world;
    world.ThreeGenerations();
    world.files.AddFile(Folder(1) + "\\a.txt", "G1 X", kBackedUp);
    world.files.AddFile(ThreadList("a"), "G1 a", kBackedUp);
    ASSERT_EQ(world.Run().outcome, Outcome::Rotated);
    EXPECT_EQ(world.files.Bytes(Folder(1) + "\\a.txt"), "G1 a");
    EXPECT_FALSE(world.files.SameFile(Folder(1) + "\\a.txt", Folder(2) + "\\a.txt"));
    EXPECT_EQ(world.files.Bytes(Folder(2) + "\\a.txt"), "G1 X");
}

// The comparison is no second pass: wherever the first difference lies, every thread list is
// read once, and a newest backup only where its size and time are the list's.
TEST(ThreadListCopiesTest, EveryListIsReadOnceWhereverTheFirstChangeLies) {
    for (const std::string& changed :
         {std::string(), std::string("a"), std::string("c"), std::string("d")}) {
        SCOPED_TRACE(changed.empty() ? "none" : changed);
        World world;
        world.ThreeGenerations();
        world.ListsAsIn(kG1);
        if (!changed.empty()) {
            world.files.AddFile(ThreadList(changed), "now " + changed, Packed(2026, 12, 17));
        }
        EXPECT_EQ(world.Run().outcome, changed.empty() ? Outcome::Unchanged : Outcome::Rotated);
        for (const std::string& board : kBoards) {
            EXPECT_EQ(world.files.ReadCount(ThreadList(board)), 1) << board;
            // Counted by the name it was read under, before any rotation.
            const std::string backup = Folder(1) + "\\" + board + ".txt";
            EXPECT_EQ(world.files.ReadCount(backup), board == changed ? 0 : 1) << board;
        }
    }
}

} // namespace
} // namespace stashkit
