#pragma once
// Three boards under an in-memory Quillby log folder, ticked for a restore from the newest
// generation, for the fault tables of the restore and of its undo: "a" and "b" have thread
// lists, "c" has none until the restore writes one. A fault may cut any step of a run, and
// the world tells whether each board stands as before the restore or as it left them.

#include "backup/backup_store.hpp"
#include "backup/error_log.hpp"
#include "backup/restore_run.hpp"
#include "backup/store_hold.hpp"
#include "backup/undo_journal.hpp"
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

namespace stashkit::testing::restore_faults {

inline const std::string kLog = "C:\\Quillby\\log";
inline const BackupStore kBackupStore("C:\\Tools\\Stashkit\\Stashkit.exe");
inline const std::string kSource = kBackupStore.Generation(1);
inline const std::string kOldInfo = "[Info]\r\nDateTime=2004/02/29 10:00:00\r\n";
inline const std::string kNewInfo = "[Info]\r\nDateTime=2003/02/28 10:00:00\r\n";
inline const std::string kSecondInfo = "[Info]\r\nDateTime=2002/02/28 10:00:00\r\n";
inline const PackedTime kListTime = Packed(2026, 12, 17, 8, 30);
inline const PackedTime kInfoTime = Packed(2026, 12, 17, 8, 31);
inline const PackedTime kBackedUp = Packed(2026, 12, 1);

// "c" had no thread list before the restore: its undo removes the restored one.
struct Board {
    const char* name;
    bool listBefore;
};
inline const Board kBoards[] = {{"a", true}, {"b", true}, {"c", false}};

inline std::string Target(const std::string& board) {
    return kLog + "\\srv\\" + board + "\\subject.txt";
}

inline std::string Info(const std::string& board) {
    return kLog + "\\srv\\" + board + "\\subject.inf";
}

enum class Stands { Before, Restored, Neither };

inline void PrintTo(Stands stands, std::ostream* out) {
    *out << (stands == Stands::Before     ? "before"
             : stands == Stands::Restored ? "restored"
                                          : "torn");
}

enum class Fault { Failure, Kill, PowerCut };

inline std::string FaultTrace(Fault fault, int step) {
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

inline const std::vector<Stands> kAllBefore(std::size(kBoards), Stands::Before);
inline const std::vector<Stands> kAllRestored(std::size(kBoards), Stands::Restored);

} // namespace stashkit::testing::restore_faults
