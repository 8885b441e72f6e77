#pragma once
// A store of three generations and a Quillby of four boards over the in-memory file system,
// for the tests of the backup run, its copies, the rotation and the store's hold.

#include "backup/backup_run.hpp"
#include "backup/backup_store.hpp"
#include "backup/restore_run.hpp"
#include "backup/store_hold.hpp"
#include "resources/version.h"
#include "tests/support/fake_clock.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A namespace of its own: the window tests' rig names its store and log folder alike.
namespace stashkit::testing::store_world {

using namespace stashkit::testing;

using Generation = std::map<std::string, std::string>; // backup file name -> bytes

inline const std::string kStore = "C:\\Tools\\Stashkit\\backup";
inline const BackupStore kBackupStore("C:\\Tools\\Stashkit\\Stashkit.exe");
inline const std::string kLog = "C:\\Quillby\\log";
inline constexpr SystemError kAccessDenied = 5;
inline const std::vector<std::string> kBoards{"a", "b", "c", "d"};
inline const PackedTime kBackedUp = Packed(2026, 12, 1);

inline std::string Folder(int generation) {
    return kStore + "\\00" + std::to_string(generation);
}

inline std::string ThreadList(const std::string& board) {
    return kLog + "\\srv\\" + board + "\\subject.txt";
}

// A generation whose every board holds `tag` and its own name, so the test can tell them apart.
inline Generation Tagged(const std::string& tag) {
    Generation generation;
    for (const std::string& board : kBoards) {
        generation[board + ".txt"] = tag + " " + board;
    }
    return generation;
}

inline const Generation kNew = Tagged("now");
inline const Generation kG1 = Tagged("G1");
inline const Generation kG2 = Tagged("G2");
inline const Generation kG3 = Tagged("G3");

struct World {
    MemoryFileSystem files;
    BoardRows rows;

    World() {
        for (const std::string& board : kBoards) {
            files.AddFile(ThreadList(board), "now " + board, Packed(2026, 12, 17, 8));
            BoardRow row;
            row.Name = board;
            row.Server = "srv";
            row.Folder = board;
            rows.push_back(row);
        }
        files.AddFolder(kStore);
    }
    void Put(int generation, const Generation& content) {
        files.AddFolder(Folder(generation));
        for (const auto& [name, bytes] : content) {
            files.AddFile(Folder(generation) + "\\" + name, bytes, kBackedUp);
        }
    }
    void ThreeGenerations() {
        Put(1, kG1);
        Put(2, kG2);
        Put(3, kG3);
    }
    // Every thread list as `content` holds it, at the time of the generations' files.
    void ListsAsIn(const Generation& content) {
        for (const std::string& board : kBoards) {
            files.AddFile(ThreadList(board), content.at(board + ".txt"), kBackedUp);
        }
    }
    BackupRunResult Run() { return BackUpThreadLists(files, rows, kLog, kBackupStore); }
    Generation In(int generation) const { return files.FilesIn(Folder(generation)); }
    bool StandsWhole(const Generation& content) const {
        for (int generation = 1; generation <= 3; ++generation) {
            if (files.HasFolder(Folder(generation)) && In(generation) == content) {
                return true;
            }
        }
        return false;
    }
    // A folder of the store (below it) that holds a file another program keeps open, as a run
    // that was killed or could not delete it left it.
    void LeaveHeld(const std::string& folder) {
        files.AddFile(kStore + "\\" + folder + "\\held.txt", "held");
        files.heldOpen.insert(kStore + "\\" + folder + "\\held.txt");
        held.push_back(folder);
    }
    void LetGo() {
        files.heldOpen.clear();
        held.clear();
    }
    // The folders LeaveHeld made, as a run names them.
    std::vector<std::string> Held() const {
        std::vector<std::string> folders;
        for (const std::string& folder : held) {
            folders.push_back(kStore + "\\" + folder);
        }
        return folders;
    }
    // Nothing but the three generation folders and their text files, the held folders
    // with nothing but their held file, and the lock file of a hold that is still kept.
    void ExpectOnlyGenerations() const {
        std::set<std::string> allowed;
        if (files.LockFileHeld(kBackupStore.LockFile())) {
            allowed.insert("Stashkit.lock");
        }
        for (const std::string& folder : held) {
            allowed.insert(folder + "\\");
            allowed.insert(folder + "\\held.txt");
        }
        for (const std::string& path : files.Tree(kStore)) {
            const bool generationFolder = path == "001\\" || path == "002\\" || path == "003\\";
            const bool backupFile =
                path.size() > 4 && path[3] == '\\' && path.substr(path.size() - 4) == ".txt";
            EXPECT_TRUE(generationFolder || backupFile || allowed.count(path) != 0) << path;
        }
    }

    std::vector<std::string> held;
};

} // namespace stashkit::testing::store_world
