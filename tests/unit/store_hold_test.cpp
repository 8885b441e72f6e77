// The store held for one run: another Stashkit by any path is kept out.

#include "backup/undo_run.hpp"
#include "tests/support/store_world.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using namespace stashkit::testing::store_world;
using Outcome = BackupRunResult::Outcome;
using StepOutcome = StoreStepResult::Outcome;

// Another Stashkit holds the store: nothing is touched, not even what an interrupted run left,
// whichever path of the program folder either of them was started from ("S:" is a drive
// letter mapped onto it). The store of another program folder is another store.
TEST(StoreHoldTest, AStoreHeldByAnotherRunIsLeftUntouchedWhicheverPathReachesIt) {
    const struct {
        const char* name;
        std::string heldAs;  // the store as the other Stashkit named it
        std::string program; // this Stashkit's program file
        bool busy;
    } cases[] = {
        {"the same path", kStore, "C:\\Tools\\Stashkit\\Stashkit.exe", true},
        {"held through the drive letter", "S:\\backup", "C:\\Tools\\Stashkit\\Stashkit.exe", true},
        {"started through the drive letter", kStore, "S:\\Stashkit.exe", true},
        {"started through the drive letter in other letter cases", kStore, "s:\\STASHKIT.EXE",
         true},
        {"another program folder", "C:\\Tools\\Other\\backup", "S:\\Stashkit.exe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.files.aliases["S:"] = "C:\\Tools\\Stashkit";
        world.ThreeGenerations();
        world.files.AddFolder(kStore + "\\staging");
        world.files.lockedByOthers.insert(c.heldAs);
        const std::vector<std::string> before = world.files.Tree(kStore);
        const BackupStore store(c.program);
        const BackupRunResult backup = BackUpThreadLists(world.files, world.rows, kLog, store);
        ErrorLog log(STASHKIT_VERSION_TEXT, "now", store.Generation(1), kLog);
        testing::FakeDateFormats formats;
        for (BoardRow& row : world.rows) {
            row.Checked = true;
        }
        const RestoreRunResult restore = RestoreThreadLists(world.files, formats, world.rows, store,
                                                            1, kLog, testing::NoSharedNames, log);
        if (c.busy) {
            EXPECT_EQ(backup.outcome, Outcome::Busy);
            EXPECT_EQ(restore.outcome, RestoreRunResult::Outcome::Busy);
            EXPECT_EQ(world.files.Tree(kStore), before);
            EXPECT_EQ(world.files.Bytes(ThreadList("a")), "now a");
        } else {
            EXPECT_EQ(backup.outcome, Outcome::Rotated);
            EXPECT_EQ(world.In(2), kG1) << "the same store by its other path";
            EXPECT_EQ(restore.outcome, RestoreRunResult::Outcome::Restored);
        }
    }
}

// Another session or another computer that shares the store holds its lock file: every run is
// refused as busy and touches nothing, as is one whose lock file another program has not let go
// of yet. A lock file that a power cut left is held by nobody and stops nothing; every run
// deletes its own lock file as it ends, and the generations and the undo take no notice of it.
TEST(BackupRunTest, TheStoresLockFileKeepsOutOtherSessionsAndAPowerCutsLeftoverKeepsOutNobody) {
    enum class LockFile { None, HeldByAnother, DeletePending, LeftByAPowerCut };
    const struct {
        const char* name;
        LockFile lockFile;
        bool busy;
    } cases[] = {
        {"no lock file", LockFile::None, false},
        {"held by another Stashkit", LockFile::HeldByAnother, true},
        {"its deletion still pending", LockFile::DeletePending, true},
        {"left by a power cut", LockFile::LeftByAPowerCut, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.ThreeGenerations();
        const std::string lock = kBackupStore.LockFile();
        if (c.lockFile != LockFile::None) {
            world.files.AddFile(lock, "");
        }
        if (c.lockFile == LockFile::HeldByAnother) {
            world.files.heldOpen.insert(lock);
        } else if (c.lockFile == LockFile::DeletePending) {
            world.files.deletePending.insert(lock);
        }
        const std::vector<std::string> before = world.files.Tree(kStore);

        EXPECT_EQ(world.Run().outcome, c.busy ? Outcome::Busy : Outcome::Rotated);
        ErrorLog log(STASHKIT_VERSION_TEXT, "now", kBackupStore.Generation(1), kLog);
        testing::FakeDateFormats formats;
        for (BoardRow& row : world.rows) {
            row.Checked = true;
        }
        RestoreRunResult restore = RestoreThreadLists(world.files, formats, world.rows,
                                                      kBackupStore, 2, kLog, NoSharedNames, log);
        EXPECT_EQ(restore.outcome,
                  c.busy ? RestoreRunResult::Outcome::Busy : RestoreRunResult::Outcome::Restored);
        EXPECT_FALSE(world.files.LockFileHeld(lock)) << "the run lets the store go itself";
        EXPECT_EQ(UndoLastRestore(world.files, kBackupStore).outcome,
                  c.busy ? UndoRunResult::Outcome::Busy : UndoRunResult::Outcome::Undone);
        if (c.busy) {
            EXPECT_EQ(world.files.Tree(kStore), before);
            EXPECT_EQ(world.files.Bytes(ThreadList("a")), "now a");
        } else {
            EXPECT_EQ(world.In(1), kNew);
            EXPECT_EQ(world.In(2), kG1);
            EXPECT_EQ(world.files.Bytes(ThreadList("a")), "now a") << "restored and undone";
            EXPECT_FALSE(world.files.HasFile(lock)) << "deleted as the run let go";
            world.ExpectOnlyGenerations();
        }
        EXPECT_FALSE(world.files.LockFileHeld(lock));
    }
}

// A run killed at any step lets go of its lock file, which the system deletes with the dead
// process, and one that fails to take it is refused as busy.
TEST(BackupRunTest, ALockFileNeverOutlivesARunThatFailsOrIsKilled) {
    for (const bool kill : {false, true}) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(FaultName(kill, k));
            World world;
            world.ThreeGenerations();
            world.files.operations = 0;
            const bool reached = RunWithFault(world.files, kill, k, [&] { world.Run(); });
            EXPECT_FALSE(world.files.HasFile(kBackupStore.LockFile()));
            EXPECT_FALSE(world.files.LockFileHeld(kBackupStore.LockFile()));
            EXPECT_NE(world.Run().outcome, Outcome::Busy) << "nothing is left to hold the store";
            if (!reached) {
                break;
            }
        }
    }
}

} // namespace
} // namespace stashkit
