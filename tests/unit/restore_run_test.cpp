// A restore that fails or is killed at any single step tears no file of Quillby's, and the next
// run leaves no temporary file beside them.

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
    int Run() {
        ErrorLog log(STASHKIT_VERSION_TEXT, "2026/12/17", kSource, kLog);
        return RestoreThreadLists(files, formats, rows, kBackupStore, 1, kLog, NoSharedNames, log)
            .errors;
    }
};

void ExpectNoTornFileAcrossAFault(bool kill) {
    for (int k = 1;; ++k) {
        SCOPED_TRACE(FaultName(kill, k));
        RestoreWorld world;
        const bool faultReached = RunWithFault(world.files, kill, k, [&] { world.Run(); });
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
    ExpectNoTornFileAcrossAFault(false);
}

TEST(RestoreRunTest, AKillAtAnyStepTearsNothingAndLeavesNoTemporary) {
    ExpectNoTornFileAcrossAFault(true);
}

} // namespace
} // namespace stashkit
