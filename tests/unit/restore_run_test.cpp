// A restore that fails, is killed or loses the power at any single step tears no file of
// Quillby's: after the next hold of the store every list is as before the restore or as the
// backup holds it, its info file with it, and nothing is left beside them.

#include "backup/restore_run.hpp"

#include "backup/undo_journal.hpp"
#include "backup/undo_run.hpp"
#include "tests/support/memory_file_system.hpp"
#include "tests/support/restore_fault_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using namespace stashkit::testing::restore_faults;

// The copy that is to replace a list reaches the disk first; one that cannot be written whole
// and flushed leaves that list and its info file as they were, and the board is logged as a
// write error.
TEST(RestoreRunTest, ACopyThatCannotBeFlushedLeavesTheListAsItWas) {
    RestoreWorld world;
    world.files.unflushable.insert(Target("a"));
    std::string log;
    const RestoreRunResult result = world.RunLogged(&log);
    EXPECT_EQ(result.errors, 1);
    EXPECT_EQ(world.files.Bytes(Target("a")), "damaged a");
    EXPECT_EQ(world.files.Bytes(Info("a")), kOldInfo);
    EXPECT_EQ(world.files.Bytes(Target("b")), "backup b");
    EXPECT_EQ(world.files.Bytes(Info("b")), kNewInfo);
    EXPECT_NE(log.find("WriteErr\ta\t\\srv\\a\\subject.txt\r\n"), std::string::npos) << log;
    world.files.CutPower();
    EXPECT_EQ(world.files.Bytes(Target("b")), "backup b") << "on the disk before it took the name";
    EXPECT_EQ(world.files.Tree(kLog + "\\srv\\a"),
              (std::vector<std::string>{"subject.inf", "subject.txt"}));
}

// A store folder that will not go (a file in it held open) is no reason to refuse: the
// generations are whole, the restore reads them and names the folder.
TEST(RestoreRunTest, AFolderOfTheStoreThatWillNotGoIsNamedAndTheRestoreGoesOn) {
    RestoreWorld world;
    const std::string retired = kBackupStore.Retired();
    world.files.AddFile(retired + "\\old.txt", "old");
    world.files.heldOpen.insert(retired + "\\old.txt");
    const RestoreRunResult result = world.RunLogged();
    EXPECT_EQ(result.outcome, RestoreRunResult::Outcome::Restored);
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.notRemoved, std::vector<std::string>{retired});
    EXPECT_EQ(world.files.Bytes(Target("a")), "backup a");

    world.files.heldOpen.clear();
    EXPECT_TRUE(world.RunLogged().notRemoved.empty());
    EXPECT_FALSE(world.files.HasFolder(retired)) << "removed at the next run";
}

// After a fault and a restart the restore can still be undone, and a clean restore then
// writes every list back. A restore stopped before its first board leaves no undo behind,
// whatever fault cuts it.
void ExpectARestoreSettlesAcrossAFault(Fault fault, bool stoppedAtOnce = false) {
    for (int k = 1;; ++k) {
        SCOPED_TRACE(FaultTrace(fault, k));
        RestoreWorld world;
        world.stopAtOnce = stoppedAtOnce;
        const bool faultReached = world.RunWithFaultAt(fault, k, [&] { world.Run(); });
        if (stoppedAtOnce) {
            EXPECT_EQ(world.AllStand(), kAllBefore);
            if (!faultReached) {
                EXPECT_FALSE(world.files.HasFolder(kBackupStore.Undo()));
            }
        }
        for (const Board& board : kBoards) {
            const std::string& info = world.files.Bytes(Info(board.name));
            EXPECT_TRUE(info == kOldInfo || info == kNewInfo) << info;
        }
        world.Restart();
        world.ExpectSettled(fault != Fault::Failure);
        for (const Board& board : kBoards) {
            const std::string list = Target(board.name);
            EXPECT_TRUE(!world.files.HasFile(list) ||
                        world.files.Bytes(list) == "damaged " + std::string(board.name) ||
                        world.files.Bytes(list) == "backup " + std::string(board.name));
        }

        if (HasUndo(world.files, kBackupStore)) {
            const UndoRunResult undone = UndoLastRestore(world.files, kBackupStore);
            EXPECT_EQ(undone.outcome, UndoRunResult::Outcome::Undone);
            EXPECT_EQ(undone.failed + undone.changed, 0);
            EXPECT_FALSE(world.files.HasFolder(kBackupStore.Undo()));
        }
        EXPECT_EQ(world.AllStand(), kAllBefore);

        EXPECT_EQ(world.Run(), 0);
        EXPECT_EQ(world.AllStand(), kAllRestored);
        world.ExpectSettled();
        if (!faultReached) {
            EXPECT_GT(k, stoppedAtOnce ? 5 : 20) << "the restore makes more steps than that";
            break;
        }
    }
}

TEST(RestoreRunTest, AFailureAtAnyStepTearsNothingAndLeavesNoTemporary) {
    ExpectARestoreSettlesAcrossAFault(Fault::Failure);
}

TEST(RestoreRunTest, AStopBeforeTheFirstBoardCutAtAnyStepLeavesEveryListAndNoUndo) {
    for (const Fault fault : {Fault::Failure, Fault::Kill, Fault::PowerCut}) {
        ExpectARestoreSettlesAcrossAFault(fault, /*stoppedAtOnce=*/true);
    }
}

TEST(RestoreRunTest, AKillAtAnyStepLeavesEveryListBeforeOrRestoredWithItsInfoFile) {
    ExpectARestoreSettlesAcrossAFault(Fault::Kill);
}

TEST(RestoreRunTest, APowerCutAtAnyStepLeavesEveryListBeforeOrRestoredWithItsInfoFile) {
    ExpectARestoreSettlesAcrossAFault(Fault::PowerCut);
}

// The settling itself can be killed at any step, here of a restore killed between the first
// list and its info file; the next hold still ends with every board whole.
TEST(RestoreRunTest, SettlingAKilledRestoreSurvivesAFaultAtAnyStep) {
    // The step at which the first list has been replaced and its info file not yet.
    int halfDone = 0;
    for (int k = 1; halfDone == 0; ++k) {
        ASSERT_LT(k, 200) << "the restore never replaced a list before its info file";
        RestoreWorld world;
        world.RunWithFaultAt(Fault::Kill, k, [&] { world.Run(); });
        if (world.files.Bytes(Target("a")) == "backup a") {
            halfDone = k;
        }
    }
    for (const Fault fault : {Fault::Failure, Fault::Kill, Fault::PowerCut}) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(FaultTrace(fault, k));
            RestoreWorld world;
            world.RunWithFaultAt(Fault::Kill, halfDone, [&] { world.Run(); });
            ASSERT_EQ(world.BoardStands(kBoards[0]), Stands::Neither);
            const bool faultReached = world.RunWithFaultAt(fault, k, [&] { world.Restart(); });
            world.Restart();
            world.ExpectSettled();
            EXPECT_EQ(world.AllStand(), kAllBefore) << "the half-restored list is put back";
            EXPECT_TRUE(HasUndo(world.files, kBackupStore));
            if (!faultReached) {
                break;
            }
        }
    }
}

} // namespace
} // namespace stashkit
