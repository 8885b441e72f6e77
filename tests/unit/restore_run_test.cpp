// A restore that fails or is killed at any single step, even with the power failing next,
// tears no file of Quillby's, and the next run leaves no temporary file beside them.

#include "backup/restore_run.hpp"

#include "resources/version.h"
#include "tests/support/fake_clock.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"

#include <gtest/gtest.h>

#include <string>

namespace stashkit {
namespace {

using namespace stashkit::testing;

const std::string kLog = "C:\\Quillby\\log";
const BackupStore kBackupStore("C:\\Tools\\Stashkit\\Stashkit.exe");
const std::string kSource = kBackupStore.Generation(1);
const std::string kOldInfo = "[Info]\r\nDateTime=2004/02/29 10:00:00\r\n";
const std::string kNewInfo = "[Info]\r\nDateTime=2003/02/28 10:00:00\r\n";
const char* const kBoards[] = {"a", "b"};

std::string Target(const std::string& board) {
    return kLog + "\\srv\\" + board + "\\subject.txt";
}

std::string Info(const std::string& board) {
    return kLog + "\\srv\\" + board + "\\subject.inf";
}

struct RestoreWorld {
    MemoryFileSystem files;
    FakeDateFormats formats;
    BoardRows rows;

    RestoreWorld() {
        for (const std::string board : kBoards) {
            files.AddFile(Target(board), "damaged " + board);
            files.AddFile(Info(board), kOldInfo);
            files.AddFile(kSource + "\\" + board + ".txt", "backup " + board);
            BoardRow row;
            row.Name = board;
            row.Server = "srv";
            row.Folder = board;
            row.Checked = true;
            rows.push_back(row);
        }
    }
    int Run() { return RunLogged().errors; }
    RestoreRunResult RunLogged(std::string* logText = nullptr) {
        ErrorLog log(STASHKIT_VERSION_TEXT, "2026/12/17", kSource, kLog);
        RestoreRunResult result =
            RestoreThreadLists(files, formats, rows, kBackupStore, 1, kLog, NoSharedNames, log);
        if (logText != nullptr) {
            *logText = log.Finish(result.errors, result.total);
        }
        return result;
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

enum class Fault { Failure, Kill };

// After the fault the power fails too: what a run left behind must be on the disk.
void ExpectNoTornFileAcrossAFault(Fault fault) {
    const bool kill = fault == Fault::Kill;
    for (int k = 1;; ++k) {
        SCOPED_TRACE(FaultName(kill, k));
        RestoreWorld world;
        const bool faultReached = RunWithFault(world.files, kill, k, [&] { world.Run(); });
        world.files.CutPower();
        for (const std::string board : kBoards) {
            const std::string& list = world.files.Bytes(Target(board));
            EXPECT_TRUE(list == "damaged " + board || list == "backup " + board) << list;
            const std::string& info = world.files.Bytes(Info(board));
            EXPECT_TRUE(info == kOldInfo || info == kNewInfo) << info;
        }

        EXPECT_EQ(world.Run(), 0);
        for (const std::string board : kBoards) {
            EXPECT_EQ(world.files.Bytes(Target(board)), "backup " + board);
            EXPECT_EQ(world.files.Tree(kLog + "\\srv\\" + board),
                      (std::vector<std::string>{"subject.inf", "subject.txt"}));
        }
        if (!faultReached) {
            EXPECT_GT(k, 4) << "the restore makes more steps than that";
            break;
        }
    }
}

TEST(RestoreRunTest, AFailureAtAnyStepTearsNothingAndLeavesNoTemporary) {
    ExpectNoTornFileAcrossAFault(Fault::Failure);
}

TEST(RestoreRunTest, AKillAtAnyStepTearsNothingAndLeavesNoTemporary) {
    ExpectNoTornFileAcrossAFault(Fault::Kill);
}

} // namespace
} // namespace stashkit
