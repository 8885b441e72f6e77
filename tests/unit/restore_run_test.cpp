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
    RestoreRunResult result = world.RunLogged();
    EXPECT_EQ(result.outcome, RestoreRunResult::Outcome::Restored);
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.notRemoved, std::vector<std::string>{retired});
    EXPECT_EQ(world.files.Bytes(Target("a")), "backup a");
    result.lock.reset(); // the run is over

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

} // namespace
} // namespace stashkit
