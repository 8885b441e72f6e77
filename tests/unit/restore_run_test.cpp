// A restore and its undo that fail, are killed or lose the power at any single step tear no
// file of Quillby's: after the next hold of the store every list is as before the restore or
// as the backup holds it, its info file with it, and nothing is left beside them.

#include "backup/restore_run.hpp"

#include "backup/store_hold.hpp"
#include "backup/undo_journal.hpp"
#include "backup/undo_run.hpp"
#include "resources/version.h"
#include "tests/support/fake_clock.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace stashkit {
namespace {

using namespace stashkit::testing;

const std::string kLog = "C:\\Quillby\\log";
const BackupStore kBackupStore("C:\\Tools\\Stashkit\\Stashkit.exe");
const std::string kSource = kBackupStore.Generation(1);
const std::string kOldInfo = "[Info]\r\nDateTime=2004/02/29 10:00:00\r\n";
const std::string kNewInfo = "[Info]\r\nDateTime=2003/02/28 10:00:00\r\n";
const std::string kSecondInfo = "[Info]\r\nDateTime=2002/02/28 10:00:00\r\n";
const PackedTime kListTime = Packed(2026, 12, 17, 8, 30);
const PackedTime kInfoTime = Packed(2026, 12, 17, 8, 31);
const PackedTime kBackedUp = Packed(2026, 12, 1);

// "c" had no thread list before the restore: its undo removes the restored one.
struct Board {
    const char* name;
    bool listBefore;
};
const Board kBoards[] = {{"a", true}, {"b", true}, {"c", false}};

std::string Target(const std::string& board) {
    return kLog + "\\srv\\" + board + "\\subject.txt";
}

std::string Info(const std::string& board) {
    return kLog + "\\srv\\" + board + "\\subject.inf";
}

enum class Stands { Before, Restored, Neither };

void PrintTo(Stands stands, std::ostream* out) {
    *out << (stands == Stands::Before     ? "before"
             : stands == Stands::Restored ? "restored"
                                          : "torn");
}

enum class Fault { Failure, Kill, PowerCut };

std::string FaultTrace(Fault fault, int step) {
    return FaultName(fault != Fault::Failure, step) +
           (fault == Fault::PowerCut ? ", power cut" : "");
}

struct RestoreWorld {
    MemoryFileSystem files;
    FakeDateFormats formats;
    BoardRows rows;

    RestoreWorld() {
        for (const Board& board : kBoards) {
            if (board.listBefore) {
                files.AddFile(Target(board.name), std::string("damaged ") + board.name, kListTime);
            }
            files.AddFile(Info(board.name), kOldInfo, kInfoTime);
            files.AddFile(kSource + "\\" + board.name + ".txt", std::string("backup ") + board.name,
                          kBackedUp);
            BoardRow row;
            row.Name = board.name;
            row.Server = "srv";
            row.Folder = board.name;
            row.Checked = true;
            rows.push_back(row);
        }
    }
    // The user stops the next run before its first board.
    bool stopAtOnce = false;
    int Run() { return RunLogged().errors; }
    RestoreRunResult RunLogged(std::string* logText = nullptr) {
        ErrorLog log(STASHKIT_VERSION_TEXT, "2026/12/17", kSource, kLog);
        ScriptedRunControl control;
        control.stopAfterSteps = std::exchange(stopAtOnce, false) ? 0 : -1;
        RestoreRunResult result = RestoreThreadLists(files, formats, rows, kBackupStore, 1, kLog,
                                                     NoSharedNames, log, control);
        if (logText != nullptr) {
            *logText = log.Finish(result.errors, result.total);
        }
        result.lock.reset(); // as the window lets go once the run is over
        return result;
    }
    // A fault at step `step` of `run`, counted from now; false when `run` ends before it.
    bool RunWithFaultAt(Fault fault, int step, const std::function<void()>& run) {
        files.operations = 0;
        const bool reached = RunWithFault(files, fault != Fault::Failure, step, run);
        if (fault == Fault::PowerCut) {
            files.CutPower();
        }
        return reached;
    }
    // What the next start does before anything else.
    void Restart() { HoldStore(files, kBackupStore); }

    // A board's list and info file as they were before the restore, or both as it left them.
    Stands BoardStands(const Board& board) const {
        const std::string list = Target(board.name);
        const bool listBefore =
            board.listBefore ? files.HasFile(list) &&
                                   files.Bytes(list) == "damaged " + std::string(board.name) &&
                                   files.Time(list) == kListTime
                             : !files.HasFile(list);
        const bool listRestored = files.HasFile(list) &&
                                  files.Bytes(list) == "backup " + std::string(board.name) &&
                                  files.Time(list) == kBackedUp;
        const std::string info = Info(board.name);
        const bool infoBefore = files.Bytes(info) == kOldInfo && files.Time(info) == kInfoTime;
        const bool infoRestored = files.Bytes(info) == kNewInfo;
        if (listBefore && infoBefore) {
            return Stands::Before;
        }
        return listRestored && infoRestored ? Stands::Restored : Stands::Neither;
    }
    std::vector<Stands> AllStand() const {
        std::vector<Stands> stands;
        for (const Board& board : kBoards) {
            stands.push_back(BoardStands(board));
        }
        return stands;
    }
    // Each board whole (unless a failure that the run went on past may have left one list
    // without its info file), nothing beside the lists, and no undo folder but a whole one.
    void ExpectSettled(bool whole = true) {
        for (const Board& board : kBoards) {
            SCOPED_TRACE(board.name);
            const Stands stands = BoardStands(board);
            if (whole) {
                EXPECT_NE(stands, Stands::Neither)
                    << files.Bytes(Info(board.name)) << " beside "
                    << (files.HasFile(Target(board.name)) ? files.Bytes(Target(board.name))
                                                          : "none");
            }
            std::vector<std::string> beside{"subject.inf"};
            if (files.HasFile(Target(board.name))) {
                beside.push_back("subject.txt");
            }
            EXPECT_EQ(files.Tree(kLog + "\\srv\\" + board.name), beside);
        }
        if (files.HasFolder(kBackupStore.Undo())) {
            EXPECT_EQ(ReadUndoJournal(files, kBackupStore).status, UndoJournal::Status::Whole)
                << "a half-kept undo is thrown away";
        }
    }
};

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

const std::vector<Stands> kAllBefore(std::size(kBoards), Stands::Before);
const std::vector<Stands> kAllRestored(std::size(kBoards), Stands::Restored);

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

// An undo cut short is completed by the next hold of the store; one that never began leaves
// the restore as it was, still to be undone. One that failed somewhere can be asked again.
void ExpectAnUndoSettlesAcrossAFault(Fault fault) {
    for (int k = 1;; ++k) {
        SCOPED_TRACE(FaultTrace(fault, k));
        RestoreWorld world;
        ASSERT_EQ(world.Run(), 0);
        const bool faultReached =
            world.RunWithFaultAt(fault, k, [&] { UndoLastRestore(world.files, kBackupStore); });
        world.Restart();
        world.ExpectSettled(fault != Fault::Failure);
        const bool kept = HasUndo(world.files, kBackupStore);
        if (fault != Fault::Failure || !kept) {
            EXPECT_EQ(world.AllStand(), kept ? kAllRestored : kAllBefore);
        }
        if (kept) {
            EXPECT_EQ(UndoLastRestore(world.files, kBackupStore).failed, 0);
            EXPECT_EQ(world.AllStand(), kAllBefore);
        }
        if (!faultReached) {
            EXPECT_GT(k, 10) << "the undo makes more steps than that";
            break;
        }
    }
}

TEST(RestoreRunTest, AnUndoFailingAtAnyStepIsCompletedOrNeverBegan) {
    ExpectAnUndoSettlesAcrossAFault(Fault::Failure);
}

TEST(RestoreRunTest, AnUndoKilledAtAnyStepIsCompletedOrNeverBegan) {
    ExpectAnUndoSettlesAcrossAFault(Fault::Kill);
}

TEST(RestoreRunTest, AnUndoCutByAPowerFailureAtAnyStepIsCompletedOrNeverBegan) {
    ExpectAnUndoSettlesAcrossAFault(Fault::PowerCut);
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
        result.lock.reset(); // as the window lets go once the run is over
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
