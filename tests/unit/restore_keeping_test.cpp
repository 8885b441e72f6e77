// Keeping what a restore will replace: counted in a phase of its own, stopped or refused at
// any board without costing the undo of the restore before, a board that changes while kept
// left alone, the undo judging by bytes, and a second restore cut at any step.

#include "backup/restore_run.hpp"
#include "backup/undo_journal.hpp"
#include "backup/undo_run.hpp"
#include "tests/support/restore_fault_world.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using namespace stashkit::testing::restore_faults;

// A second restore over the lists the first one wrote, from backups of other bytes.
struct SecondRestoreWorld : RestoreWorld {
    SecondRestoreWorld() {
        EXPECT_EQ(Run(), 0);
        for (const Board& board : kBoards) {
            files.AddFile(kSource + "\\" + board.name + ".txt", std::string("second ") + board.name,
                          kBackedUp);
        }
    }
    RestoreRunResult Second(ScriptedRunControl& control, std::string* logText = nullptr) {
        ErrorLog log(STASHKIT_VERSION_TEXT, "2026/12/17", kSource, kLog);
        RestoreRunResult result = RestoreThreadLists(files, formats, rows, kBackupStore, 1, kLog,
                                                     NoSharedNames, log, control);
        if (logText != nullptr) {
            *logText = log.Finish(result.errors, result.total);
        }
        return result;
    }
    // Every list as the first restore left it.
    void ExpectFirstRestoreStands() { EXPECT_EQ(AllStand(), kAllRestored); }
    // The undo offered is the first restore's, and it still works.
    void ExpectFirstUndoOffered() {
        ASSERT_TRUE(HasUndo(files, kBackupStore));
        const UndoRunResult undone = UndoLastRestore(files, kBackupStore);
        EXPECT_EQ(undone.outcome, UndoRunResult::Outcome::Undone);
        EXPECT_EQ(undone.failed + undone.changed + undone.infoLeft, 0);
        EXPECT_EQ(AllStand(), kAllBefore);
    }
};

// Keeping what a restore will replace counts in a phase of its own, and 中止 stops it between
// two boards: nothing is replaced and the undo of the restore before stays offered.
TEST(RestoreKeepingTest, StoppedAtAnyBoardReplacesNothingAndKeepsTheLastUndo) {
    for (int kept = 0; kept < static_cast<int>(std::size(kBoards)); ++kept) {
        SCOPED_TRACE(std::to_string(kept) + " boards kept");
        SecondRestoreWorld world;
        ScriptedRunControl control;
        control.stopPhase = RunPhase::Preparing;
        control.stopAfterSteps = kept + 1;
        const RestoreRunResult result = world.Second(control);
        EXPECT_EQ(result.outcome, RestoreRunResult::Outcome::Restored);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(result.tried, 0);
        ASSERT_EQ(control.steps.size(), static_cast<std::size_t>(kept + 1));
        for (int step = 0; step <= kept; ++step) {
            EXPECT_EQ(control.steps[static_cast<std::size_t>(step)].phase, RunPhase::Preparing);
            EXPECT_EQ(control.steps[static_cast<std::size_t>(step)].done, step);
            EXPECT_EQ(control.steps[static_cast<std::size_t>(step)].total, 3);
        }
        world.ExpectFirstRestoreStands();
        EXPECT_FALSE(world.files.HasFolder(kBackupStore.NextUndo())) << "nothing half kept";
        world.ExpectFirstUndoOffered();
    }
}

// The whole run: the keeping counted to its end, then the boards from 0 again.
TEST(RestoreKeepingTest, TheKeepingIsCountedBeforeTheBoards) {
    SecondRestoreWorld world;
    ScriptedRunControl control;
    world.Second(control);
    std::vector<std::pair<RunPhase, int>> seen;
    for (const ScriptedRunControl::Step& step : control.steps) {
        EXPECT_EQ(step.total, 3);
        seen.emplace_back(step.phase, step.done);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<RunPhase, int>>{{RunPhase::Preparing, 0},
                                                           {RunPhase::Preparing, 1},
                                                           {RunPhase::Preparing, 2},
                                                           {RunPhase::Preparing, 3},
                                                           {RunPhase::Main, 0},
                                                           {RunPhase::Main, 1},
                                                           {RunPhase::Main, 2}}));
}

// A list or info file that cannot be read or kept at any board refuses the restore before it
// replaces anything; the undo of the restore before stays offered and works.
TEST(RestoreKeepingTest, RefusedAtAnyBoardReplacesNothingAndKeepsTheLastUndo) {
    for (std::size_t board = 0; board < std::size(kBoards); ++board) {
        for (const char* what : {"list held open", "info file held open", "copy not written"}) {
            const std::string name = kBoards[board].name;
            SCOPED_TRACE(name + ": " + what);
            SecondRestoreWorld world;
            std::string expected;
            if (what == std::string("list held open")) {
                expected = Target(name);
                world.files.unreadable.insert(expected);
            } else if (what == std::string("info file held open")) {
                expected = Info(name);
                world.files.unreadable.insert(expected);
            } else {
                char kept[16];
                std::snprintf(kept, sizeof kept, "%04zu.txt", board + 1);
                expected = kBackupStore.NextUndo() + "\\" + kept;
                world.files.copyFailures.insert(expected);
            }
            ScriptedRunControl control;
            const RestoreRunResult result = world.Second(control);
            EXPECT_EQ(result.outcome, RestoreRunResult::Outcome::NotKept);
            EXPECT_EQ(result.unkept, expected);
            world.files.unreadable.clear();
            world.ExpectFirstRestoreStands();
            EXPECT_FALSE(world.files.HasFolder(kBackupStore.NextUndo()));
            world.ExpectFirstUndoOffered();
        }
    }
}

// Quillby saves a board again and again while the restore keeps it: what it had cannot be
// kept, so that board is not written back (an error of the restore, logged as WriteErr) and the
// undo leaves it alone instead of taking it for a list that was not there.
TEST(RestoreKeepingTest, AListOrInfoFileChangingWhileKeptIsNotRestoredAndNotUndone) {
    for (const bool info : {false, true}) {
        SCOPED_TRACE(info ? "its info file" : "its list");
        RestoreWorld world;
        world.files.changesWhileRead[info ? Info("b") : Target("b")] = {"saved 1", "saved 2"};
        std::string log;
        const RestoreRunResult result = world.RunLogged(&log);
        EXPECT_EQ(result.outcome, RestoreRunResult::Outcome::Restored);
        EXPECT_EQ(result.errors, 1);
        EXPECT_NE(log.find("WriteErr\tb\t\\srv\\b\\subject.txt\r\n"), std::string::npos) << log;
        EXPECT_EQ(world.BoardStands(kBoards[0]), Stands::Restored);
        EXPECT_EQ(world.BoardStands(kBoards[2]), Stands::Restored);
        const std::string listOfB = world.files.Bytes(Target("b"));
        EXPECT_EQ(listOfB, info ? "damaged b" : "saved 2");

        const UndoRunResult undone = UndoLastRestore(world.files, kBackupStore);
        EXPECT_EQ(undone.outcome, UndoRunResult::Outcome::Undone);
        EXPECT_EQ(undone.total, 2) << "b is no list of this restore";
        EXPECT_EQ(undone.failed + undone.changed, 0);
        EXPECT_EQ(world.BoardStands(kBoards[0]), Stands::Before);
        EXPECT_EQ(world.BoardStands(kBoards[2]), Stands::Before);
        ASSERT_TRUE(world.files.HasFile(Target("b"))) << "never deleted";
        EXPECT_EQ(world.files.Bytes(Target("b")), listOfB);
    }
}

// The undo tells by bytes alone whether Quillby wrote a list since the restore: a list saved
// again with the bytes the restore wrote goes back; one saved with other bytes stays, even at
// the very time of the restored one. An info file Quillby wrote alone holds no list back: the
// list goes back, the info file stays as Quillby wrote it, and it is counted.
TEST(RestoreKeepingTest, TheUndoJudgesByBytesNotByTimes) {
    const PackedTime later = Packed(2026, 12, 17, 9, 30);
    const struct {
        const char* name;
        std::function<void(MemoryFileSystem&)> since; // what Quillby did to board "a"
        Stands a;
        bool infoKept; // a's info file as Quillby wrote it
        int changed;
        int infoLeft;
    } cases[] = {
        {"nothing", [](MemoryFileSystem&) {}, Stands::Before, false, 0, 0},
        {"time changed, bytes the same",
         [&](MemoryFileSystem& f) { f.AddFile(Target("a"), "backup a", later); }, Stands::Before,
         false, 0, 0},
        {"bytes changed, time the same",
         [](MemoryFileSystem& f) { f.AddFile(Target("a"), "BACKUP A", kBackedUp); },
         Stands::Neither, false, 1, 0},
        {"time changed by a fraction only",
         [](MemoryFileSystem& f) { f.SetFraction(Target("a"), 7); }, Stands::Before, false, 0, 0},
        {"info file alone written",
         [&](MemoryFileSystem& f) { f.AddFile(Info("a"), "[Info]\r\nDateTime=x\r\n", later); },
         Stands::Neither, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreWorld world;
        ASSERT_EQ(world.Run(), 0);
        c.since(world.files);
        const UndoRunResult undone = UndoLastRestore(world.files, kBackupStore);
        EXPECT_EQ(undone.changed, c.changed);
        EXPECT_EQ(undone.infoLeft, c.infoLeft);
        EXPECT_EQ(undone.failed, 0);
        EXPECT_EQ(world.BoardStands(kBoards[0]), c.a);
        EXPECT_EQ(world.BoardStands(kBoards[1]), Stands::Before);
        if (c.infoKept) {
            EXPECT_EQ(world.files.Bytes(Target("a")), "damaged a") << "the list goes back";
            EXPECT_EQ(world.files.Time(Target("a")), kListTime);
            EXPECT_EQ(world.files.Bytes(Info("a")), "[Info]\r\nDateTime=x\r\n");
        }
    }
}

// A second restore cut at any step by a failure, a kill or a power cut leaves an undo offered:
// the first restore's while the second replaced no list, the second's once it did.
void ExpectASecondRestoreLeavesAnUndoAcrossAFault(Fault fault) {
    for (int k = 1;; ++k) {
        SCOPED_TRACE(FaultTrace(fault, k));
        SecondRestoreWorld world;
        ScriptedRunControl control;
        const bool faultReached = world.RunWithFaultAt(fault, k, [&] { world.Second(control); });
        world.Restart();
        world.ExpectSettled(/*whole=*/false);
        bool secondWrote = false;
        for (const Board& board : kBoards) {
            SCOPED_TRACE(board.name);
            const std::string& list = world.files.Bytes(Target(board.name));
            const std::string& info = world.files.Bytes(Info(board.name));
            const bool second = list == "second " + std::string(board.name);
            secondWrote = secondWrote || second;
            if (fault != Fault::Failure) {
                EXPECT_TRUE(second
                                ? info == kSecondInfo
                                : list == "backup " + std::string(board.name) && info == kNewInfo)
                    << list << " beside " << info;
            }
        }
        EXPECT_FALSE(world.files.HasFolder(kBackupStore.NextUndo()));
        EXPECT_FALSE(world.files.HasFolder(kBackupStore.OldUndo()));
        ASSERT_TRUE(HasUndo(world.files, kBackupStore));
        const UndoRunResult undone = UndoLastRestore(world.files, kBackupStore);
        EXPECT_EQ(undone.failed + undone.changed + undone.infoLeft, 0);
        if (!secondWrote) {
            EXPECT_EQ(world.AllStand(), kAllBefore) << "the first restore's undo";
        } else {
            for (const Board& board : kBoards) {
                EXPECT_EQ(world.files.Bytes(Target(board.name)),
                          "backup " + std::string(board.name))
                    << "the second restore's undo";
            }
        }
        if (!faultReached) {
            break;
        }
    }
}

TEST(RestoreKeepingTest, ASecondRestoreFailingAtAnyStepLeavesAnUndoOffered) {
    ExpectASecondRestoreLeavesAnUndoAcrossAFault(Fault::Failure);
}

TEST(RestoreKeepingTest, ASecondRestoreKilledAtAnyStepLeavesAnUndoOffered) {
    ExpectASecondRestoreLeavesAnUndoAcrossAFault(Fault::Kill);
}

TEST(RestoreKeepingTest, ASecondRestoreCutByAPowerFailureAtAnyStepLeavesAnUndoOffered) {
    ExpectASecondRestoreLeavesAnUndoAcrossAFault(Fault::PowerCut);
}

} // namespace
} // namespace stashkit
