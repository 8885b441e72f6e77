// A backup run adds one whole generation or changes nothing: every way out, every failing copy,
// and a failure or a kill at each single step of the file system followed by a clean run.

#include "backup/backup_run.hpp"

#include "backup/backup_store.hpp"
#include "backup/store_hold.hpp"

#include "backup/restore_run.hpp"
#include "resources/version.h"
#include "tests/support/fake_clock.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"
#include "tests/support/packed_time.hpp"
#include "tests/support/store_world.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using namespace stashkit::testing::store_world;
using Outcome = BackupRunResult::Outcome;
using StepOutcome = StoreStepResult::Outcome;

TEST(BackupRunTest, EveryWayOutLeavesTheStoreAsExpected) {
    const Generation empty;
    const struct {
        const char* name;
        std::function<void(World&)> arrange;
        Outcome outcome;
        StepOutcome refusal;                          // with Refused
        std::string folder;                           // the folder a refusal names, below the store
        std::vector<std::optional<Generation>> after; // 001 to 003; nothing: no folder
    } cases[] = {
        {"all three generations shift, the oldest goes",
         [](World& w) { w.ThreeGenerations(); },
         Outcome::Rotated,
         {},
         "",
         {kNew, kG1, kG2}},
        {"the oldest keeps a file that is no text file: nothing changes",
         [](World& w) {
             w.ThreeGenerations();
             w.files.AddFile(Folder(3) + "\\notes.doc", "d");
         },
         Outcome::Refused,
         StepOutcome::NotEmpty,
         "\\003",
         {kG1, kG2,
          [] {
              Generation g = kG3;
              g["notes.doc"] = "d";
              return g;
          }()}},
        {"the oldest keeps a subfolder: nothing changes",
         [](World& w) {
             w.ThreeGenerations();
             w.files.AddFolder(Folder(3) + "\\old");
         },
         Outcome::Refused,
         StepOutcome::NotEmpty,
         "\\003",
         {kG1, kG2, kG3}},
        {"the oldest cannot be set aside",
         [](World& w) {
             w.ThreeGenerations();
             w.files.renameFailures[Folder(3)] = kAccessDenied;
         },
         Outcome::Refused,
         StepOutcome::CannotPrepare,
         "\\003",
         {kG1, kG2, kG3}},
        {"002 cannot be renamed",
         [](World& w) {
             w.ThreeGenerations();
             w.files.renameFailures[Folder(2)] = kAccessDenied;
         },
         Outcome::Refused,
         StepOutcome::CannotPrepare,
         "\\003",
         {kG1, kG2, kG3}},
        {"001 cannot be renamed",
         [](World& w) {
             w.ThreeGenerations();
             w.files.renameFailures[Folder(1)] = kAccessDenied;
         },
         Outcome::Refused,
         StepOutcome::CannotPrepare,
         "\\001",
         {kG1, kG2, kG3}},
        {"the staging folder cannot take the place of 001",
         [](World& w) {
             w.ThreeGenerations();
             w.files.renameFailures[kStore + "\\staging"] = kAccessDenied;
         },
         Outcome::Refused,
         StepOutcome::CannotPrepare,
         "\\001",
         {kG1, kG2, kG3}},
        {"the staging folder cannot be made",
         [](World& w) {
             w.ThreeGenerations();
             w.files.folderFailures[kStore + "\\staging"] = kAccessDenied;
         },
         Outcome::Refused,
         StepOutcome::CannotPrepare,
         "\\staging",
         {kG1, kG2, kG3}},
        {"a missing store is made with all three generations",
         [](World& w) {
             w.files = [&] {
                 MemoryFileSystem files;
                 for (const std::string& board : kBoards) {
                     files.AddFile(ThreadList(board), "now " + board);
                 }
                 return files;
             }();
         },
         Outcome::Rotated,
         {},
         "",
         {kNew, empty, empty}},
        {"a missing 002 counts as empty",
         [](World& w) {
             w.Put(1, kG1);
             w.Put(3, kG3);
         },
         Outcome::Rotated,
         {},
         "",
         {kNew, kG1, empty}},
        {"a missing 001 counts as empty",
         [](World& w) {
             w.Put(2, kG2);
             w.Put(3, kG3);
         },
         Outcome::Rotated,
         {},
         "",
         {kNew, empty, kG2}},
        {"a file named 001 is no generation and blocks the new one",
         [&](World& w) {
             w.files.AddFile(Folder(1), "not a folder");
             w.Put(2, kG2);
             w.Put(3, empty);
         },
         Outcome::Refused,
         StepOutcome::CannotPrepare,
         "\\001",
         {std::nullopt, kG2, empty}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        c.arrange(world);
        const BackupRunResult result = world.Run();
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(result.step.outcome, c.refusal);
            EXPECT_EQ(result.step.folder, kStore + c.folder);
        }
        for (int generation = 1; generation <= 3; ++generation) {
            const std::optional<Generation>& expected = c.after[generation - 1];
            EXPECT_EQ(world.files.HasFolder(Folder(generation)), expected.has_value())
                << generation;
            if (expected) {
                EXPECT_EQ(world.In(generation), *expected) << generation;
            }
        }
        EXPECT_FALSE(world.files.HasFolder(kStore + "\\staging"));
        EXPECT_FALSE(world.files.HasFolder(kStore + "\\retired"));
    }
}

TEST(BackupRunTest, ACopyKeepsTheThreadListsTime) {
    World world;
    world.ThreeGenerations();
    ASSERT_EQ(world.Run().outcome, Outcome::Rotated);
    EXPECT_EQ(world.files.Time(Folder(1) + "\\a.txt"), Packed(2026, 12, 17, 8));
}

// Each case fails some copies; the generations either rotate with every board's newest backup
// kept, or stay exactly as they were.
TEST(BackupRunTest, AFailedCopyNeverCostsABackup) {
    Generation carried = kNew;
    carried["b.txt"] = "G1 b";
    Generation withoutB = kNew;
    withoutB.erase("b.txt");
    Generation g1WithoutB = kG1;
    g1WithoutB.erase("b.txt");
    Generation savedB = kNew;
    savedB["b.txt"] = "now b, saved";
    const struct {
        const char* name;
        std::function<void(World&)> arrange;
        Outcome outcome;
        int errors;
        std::vector<Generation> after;
    } cases[] = {
        {"every list held by another program",
         [](World& w) {
             for (const std::string& board : kBoards) {
                 w.files.uncopyable.insert(ThreadList(board));
             }
         },
         Outcome::NoNewGeneration,
         4,
         {kG1, kG2, kG3}},
        {"every list gone after the list was read",
         [](World& w) {
             for (const std::string& board : kBoards) {
                 w.files.RemoveFile(ThreadList(board));
             }
         },
         Outcome::NoNewGeneration,
         4,
         {kG1, kG2, kG3}},
        {"one list held: its newest backup is carried into the new generation",
         [](World& w) { w.files.uncopyable.insert(ThreadList("b")); },
         Outcome::Rotated,
         1,
         {carried, kG1, kG2}},
        {"one list held with no backup in 001: the board gets no file",
         [](World& w) {
             w.files.uncopyable.insert(ThreadList("b"));
             w.files.RemoveFile(Folder(1) + "\\b.txt");
         },
         Outcome::Rotated,
         1,
         {withoutB, g1WithoutB, kG2}},
        {"one list saved by Quillby while it was read: the read is made again",
         [](World& w) { w.files.changesWhileRead[ThreadList("b")] = {"now b, saved"}; },
         Outcome::Rotated,
         0,
         {savedB, kG1, kG2}},
        {"one list saved during both its reads: its newest backup is carried, not as damaged",
         [](World& w) {
             w.files.changesWhileRead[ThreadList("b")] = {"now b, 1", "now b, 2"};
         },
         Outcome::Rotated,
         1,
         {carried, kG1, kG2}},
        {"one list missing: the board gets no file",
         [](World& w) { w.files.RemoveFile(ThreadList("b")); },
         Outcome::Rotated,
         1,
         {withoutB, kG1, kG2}},
        {"a list whose newest backup cannot be carried either",
         [](World& w) {
             w.files.copyFailures.insert(kStore + "\\staging\\b.txt");
             w.files.refuseLinks = true;
         },
         Outcome::NoNewGeneration,
         1,
         {kG1, kG2, kG3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.ThreeGenerations();
        c.arrange(world);
        const BackupRunResult result = world.Run();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(result.damaged, 0);
        for (int generation = 1; generation <= 3; ++generation) {
            EXPECT_EQ(world.In(generation), c.after[generation - 1]) << generation;
        }
        world.ExpectOnlyGenerations();
    }
}

TEST(BackupRunTest, RunsThatKeepFailingKeepEveryGeneration) {
    World world;
    world.ThreeGenerations();
    for (const std::string& board : kBoards) {
        world.files.uncopyable.insert(ThreadList(board));
    }
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(world.Run().outcome, Outcome::NoNewGeneration);
    }
    EXPECT_EQ(world.In(1), kG1);
    EXPECT_EQ(world.In(2), kG2);
    EXPECT_EQ(world.In(3), kG3);
}

// 001 already holds every list as the run would store it, and nothing else: the run adds no
// generation and writes nothing, yet counts its errors as any run. Any difference rotates.
TEST(BackupRunTest, ARunWithNothingNewAddsNoGeneration) {
    const auto g1With = [](const std::string& name, std::optional<std::string> bytes) {
        Generation g = kG1;
        if (bytes) {
            g[name] = *bytes;
        } else {
            g.erase(name);
        }
        return g;
    };
    const auto rowOf = [](const std::string& server, const std::string& folder) {
        BoardRow row;
        row.Name = folder;
        row.Server = server;
        row.Folder = folder;
        return row;
    };
    const struct {
        const char* name;
        std::function<void(World&)> arrange; // on a store whose 001 holds every list
        Outcome outcome;
        int errors;
        int damaged;
        int shared;
        Generation newest; // 001 afterwards
    } cases[] = {
        {"nothing changed", [](World&) {}, Outcome::Unchanged, 0, 0, 0, kG1},
        {"one byte changed, size and time kept",
         [](World& w) { w.files.AddFile(ThreadList("b"), "G1 B", kBackedUp); }, Outcome::Rotated, 0,
         0, 0, g1With("b.txt", "G1 B")},
        {"one time changed, bytes kept",
         [](World& w) { w.files.AddFile(ThreadList("b"), "G1 b", Packed(2026, 12, 2)); },
         Outcome::Rotated, 0, 0, 0, kG1},
        {"a board added",
         [&](World& w) {
             w.rows.push_back(rowOf("srv", "e"));
             w.files.AddFile(ThreadList("e"), "now e");
         },
         Outcome::Rotated, 0, 0, 0, g1With("e.txt", "now e")},
        {"a board gone", [](World& w) { w.rows.pop_back(); }, Outcome::Rotated, 0, 0, 0,
         g1With("d.txt", std::nullopt)},
        {"a thread list gone", [](World& w) { w.files.RemoveFile(ThreadList("d")); },
         Outcome::Rotated, 1, 0, 0, g1With("d.txt", std::nullopt)},
        {"a thread list gone whose board 001 holds no file for",
         [](World& w) {
             w.files.RemoveFile(ThreadList("d"));
             w.files.RemoveFile(Folder(1) + "\\d.txt");
         },
         Outcome::Unchanged, 1, 0, 0, g1With("d.txt", std::nullopt)},
        {"a shared name whose upper list 001 holds",
         [&](World& w) {
             w.rows.insert(w.rows.begin(), rowOf("other", "b"));
             w.files.AddFile(kLog + "\\other\\b\\subject.txt", "G1 b", kBackedUp);
             w.files.AddFile(ThreadList("b"), "the lower list");
         },
         Outcome::Unchanged, 2, 0, 2, kG1},
        {"a shared name whose lower list 001 holds",
         [&](World& w) {
             w.rows.insert(w.rows.begin(), rowOf("other", "b"));
             w.files.AddFile(kLog + "\\other\\b\\subject.txt", "the upper list", kBackedUp);
         },
         Outcome::Rotated, 2, 0, 2, g1With("b.txt", "the upper list")},
        {"a board listed twice", [](World& w) { w.rows.push_back(w.rows[0]); }, Outcome::Unchanged,
         0, 0, 0, kG1},
        {"a damaged list whose good copy 001 holds",
         [](World& w) {
             w.files.AddFile(ThreadList("b"), std::string(3, '\0'), Packed(2026, 12, 18));
         },
         Outcome::Unchanged, 1, 1, 0, kG1},
        {"a list that cannot be read", [](World& w) { w.files.uncopyable.insert(ThreadList("b")); },
         Outcome::Unchanged, 1, 0, 0, kG1},
        {"001 names a file in another letter case",
         [](World& w) {
             w.files.RemoveFile(Folder(1) + "\\b.txt");
             w.files.AddFile(Folder(1) + "\\B.TXT", "G1 b", kBackedUp);
         },
         Outcome::Unchanged, 0, 0, 0,
         [] {
             Generation g = kG1;
             g.erase("b.txt");
             g["B.TXT"] = "G1 b";
             return g;
         }()},
        {"001 holds another file too",
         [](World& w) { w.files.AddFile(Folder(1) + "\\notes.txt", "n", kBackedUp); },
         Outcome::Rotated, 0, 0, 0, kG1},
        {"001 holds a folder too", [](World& w) { w.files.AddFolder(Folder(1) + "\\old"); },
         Outcome::Rotated, 0, 0, 0, kG1},
        // No generation is to be added, so none need go.
        {"the oldest keeps a file that is no text file",
         [](World& w) { w.files.AddFile(Folder(3) + "\\notes.doc", "d"); }, Outcome::Unchanged, 0,
         0, 0, kG1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.ThreeGenerations();
        world.ListsAsIn(kG1);
        c.arrange(world);
        const std::vector<std::string> before = world.files.Tree(kStore);
        const Generation newestBefore = world.In(1);
        const Generation middle = world.In(2);
        const BackupRunResult result = world.Run();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(result.damaged, c.damaged);
        EXPECT_EQ(result.shared, c.shared);
        EXPECT_EQ(world.In(1), c.newest);
        if (c.outcome == Outcome::Unchanged) {
            EXPECT_EQ(world.files.Tree(kStore), before) << "nothing left behind";
            for (const std::string& path : before) {
                EXPECT_EQ(world.files.WriteCount(kStore + "\\" + path), 0) << path;
            }
            // The backup column takes these times as after any backup.
            EXPECT_EQ(result.newestTimes.size(), world.In(1).size());
            for (const auto& [name, bytes] : world.In(1)) {
                EXPECT_EQ(result.newestTimes.at(world.files.NameKey(name)),
                          world.files.Time(Folder(1) + "\\" + name))
                    << name;
            }
        } else {
            EXPECT_EQ(world.In(2), newestBefore);
            EXPECT_EQ(world.In(3), middle);
            EXPECT_FALSE(world.files.HasFolder(kStore + "\\staging"));
            EXPECT_FALSE(world.files.HasFolder(kStore + "\\retired"));
            for (const auto& [name, bytes] : world.In(1)) {
                const std::string board = name.substr(0, name.size() - 4);
                if (world.files.HasFile(ThreadList(board))) {
                    EXPECT_EQ(world.files.Time(Folder(1) + "\\" + name),
                              world.files.Time(ThreadList(board)))
                        << name;
                }
            }
        }
    }
}

// Lists of 1 MB each, so that the room a test gives is plain to see.
constexpr std::uint64_t kMegabyte = 1024 * 1024;

std::string Megabyte(const std::string& tag) {
    return tag + std::string(kMegabyte - tag.size(), '.');
}

// The disk has no room for the changed lists: the run ends with no generation lost and
// nothing left behind, and says how much room is missing; a run once there is room rotates.
TEST(BackupRunTest, AFullDiskNeverCostsAGeneration) {
    const auto room = [](World& w, double megabytes) {
        w.files.capacity = w.files.UsedBytes() + static_cast<std::uint64_t>(megabytes * kMegabyte);
    };
    const struct {
        const char* name;
        std::function<void(World&)> arrange; // on lists of 1 MB each, all changed
        std::uint64_t bytesShort;
        bool copiesMade; // and thrown away again
    } cases[] = {
        {"found by the free-space check", [&](World& w) { room(w, 2.5); }, kMegabyte * 3 / 2,
         false},
        // The disk shows room it does not have, as when another program fills it meanwhile:
        // what it needs is all that was still to be written.
        {"out of space at the first write",
         [&](World& w) {
             room(w, 0.5);
             w.files.freeSpaceShown = 1024 * kMegabyte;
         },
         4 * kMegabyte, false},
        {"out of space at the third write",
         [&](World& w) {
             room(w, 2.5);
             w.files.freeSpaceShown = 1024 * kMegabyte;
         },
         2 * kMegabyte, true},
        // Unchanged lists were expected to cost no room, but the volume takes no links.
        {"out of space copying unchanged lists on a volume without links",
         [&](World& w) {
             for (const std::string board : {"a", "b"}) {
                 w.files.AddFile(Folder(1) + "\\" + board + ".txt", Megabyte("G1 " + board),
                                 kBackedUp);
                 w.files.AddFile(ThreadList(board), Megabyte("G1 " + board), kBackedUp);
             }
             w.files.refuseLinks = true;
             room(w, 2.5);
         },
         kMegabyte * 3 / 2, true},
        // Size and time as in 001, other bytes: expected to cost a link, it needs a copy.
        {"out of space copying a list its backup only seemed to hold",
         [&](World& w) {
             for (const std::string& board : kBoards) {
                 w.files.AddFile(Folder(1) + "\\" + board + ".txt", Megabyte("G1 " + board),
                                 Packed(2026, 12, 17, 8));
             }
             room(w, 0.5);
         },
         kMegabyte / 2, false},
        {"a staging folder where every write finds the disk full, a volume that does not say",
         [](World& w) {
             w.files.fullFolders.insert(kStore + "\\staging");
             w.files.refuseLinks = true;
         },
         4 * kMegabyte, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.ThreeGenerations();
        for (const std::string& board : kBoards) {
            world.files.AddFile(ThreadList(board), Megabyte("now " + board),
                                Packed(2026, 12, 17, 8));
        }
        c.arrange(world);
        const std::vector<Generation> before{world.In(1), world.In(2), world.In(3)};
        const std::vector<std::string> tree = world.files.Tree(kStore);
        // A second run finds the disk as full: no run pushes a generation out.
        for (int run = 0; run < 2; ++run) {
            const BackupRunResult result = world.Run();
            EXPECT_EQ(result.outcome, Outcome::DiskFull);
            EXPECT_EQ(result.bytesShort, c.bytesShort);
            EXPECT_EQ(world.files.Tree(kStore), tree);
            for (int generation = 1; generation <= 3; ++generation) {
                EXPECT_EQ(world.In(generation), before[generation - 1]) << generation;
            }
        }
        bool copied = false;
        for (const std::string& board : kBoards) {
            copied = copied || world.files.WriteCount(kStore + "\\staging\\" + board + ".txt") > 0;
        }
        EXPECT_EQ(copied, c.copiesMade);

        world.files.capacity.reset();
        world.files.freeSpaceShown.reset();
        world.files.fullFolders.clear();
        ASSERT_EQ(world.Run().outcome, Outcome::Rotated);
        EXPECT_EQ(world.In(1).at("c.txt"), Megabyte("now c"));
        EXPECT_EQ(world.In(2), before[0]);
        EXPECT_EQ(world.In(3), before[1]);
        world.ExpectOnlyGenerations();
    }
}

// A read-only thread list goes the way of any other: into the store as a file that a later
// run can replace and the shell can delete, and back by a restore.
TEST(BackupRunTest, AReadOnlyListIsBackedUpRotatedDeletedAndRestored) {
    World world;
    world.ThreeGenerations();
    world.files.SetReadOnly(ThreadList("a"));
    for (int run = 0; run < 4; ++run) {
        world.files.WriteInPlace(ThreadList("d"), "d of run " + std::to_string(run));
        const BackupRunResult result = world.Run();
        ASSERT_EQ(result.outcome, Outcome::Rotated) << run;
        EXPECT_EQ(result.errors, 0);
    }
    EXPECT_EQ(world.In(3)["a.txt"], "now a");
    world.ExpectOnlyGenerations();

    world.files.RemoveFile(ThreadList("a"));
    for (BoardRow& row : world.rows) {
        row.Checked = row.Name == "a";
    }
    world.files.AddFile(kLog + "\\srv\\a\\subject.inf", "DateTime=2026/12/17 08:00:00\r\n");
    ErrorLog log(STASHKIT_VERSION_TEXT, "now", Folder(1), kLog);
    testing::FakeDateFormats formats;
    EXPECT_EQ(RestoreThreadLists(world.files, formats, world.rows, kBackupStore, 1, kLog,
                                 testing::NoSharedNames, log)
                  .errors,
              0);
    EXPECT_EQ(world.files.Bytes(ThreadList("a")), "now a");
}

TEST(BackupRunTest, LinkedGenerationsKeepTheirBytesThroughRotationsDeletionAndRestore) {
    World world;
    world.ThreeGenerations();
    // Four runs, "a" changed only before the first: every generation links its "a" to one file.
    std::vector<Generation> made;
    for (int run = 0; run < 4; ++run) {
        world.files.AddFile(ThreadList("d"), "d of run " + std::to_string(run),
                            Packed(2026, 12, 17, run));
        ASSERT_EQ(world.Run().outcome, Outcome::Rotated);
        made.push_back(world.In(1));
    }
    EXPECT_EQ(world.In(1), made[3]);
    EXPECT_EQ(world.In(2), made[2]);
    EXPECT_EQ(world.In(3), made[1]) << "the oldest's deletion left the linked names whole";
    EXPECT_TRUE(world.files.SameFile(Folder(1) + "\\a.txt", Folder(3) + "\\a.txt"));

    // A restore copies out of a generation: the thread list is a file of its own afterwards,
    // and writing it changes no backup.
    ErrorLog log(STASHKIT_VERSION_TEXT, "now", Folder(3), kLog);
    testing::FakeDateFormats formats;
    for (BoardRow& row : world.rows) {
        row.Checked = row.Name == "a";
    }
    world.files.AddFile(kLog + "\\srv\\a\\subject.inf", "DateTime=2026/12/17 08:00:00\r\n");
    ASSERT_EQ(RestoreThreadLists(world.files, formats, world.rows, kBackupStore, 3, kLog,
                                 testing::NoSharedNames, log)
                  .errors,
              0);
    EXPECT_FALSE(world.files.SameFile(ThreadList("a"), Folder(3) + "\\a.txt"));
    world.files.WriteInPlace(ThreadList("a"), "written by Quillby");
    EXPECT_EQ(world.In(1), made[3]);
    EXPECT_EQ(world.In(2), made[2]);
    EXPECT_EQ(world.In(3), made[1]);
}

// What a crash-consistency run leaves: whatever step failed or where the run died, the
// generations that stood before (but the oldest) still stand whole, and one clean run later
// the store holds exactly the three generations with the newest lists in "001". A run with
// nothing new, or with no room on the disk, changes nothing at all.
enum class Fault {
    Failure,
    DiskFull, // the failing step reports the disk full
    Kill,
    PowerCut,
};

// The store may start with folders an earlier run could not remove (a file in each held open):
// the runs then stage and set aside in other slots, and the held folders are never filled.
const std::vector<std::vector<std::string>> kLeftovers{
    {}, {"retired"}, {"staging"}, {"retired", "staging-2"}};

enum class Lists {
    SomeChanged, // "a" has not changed since the newest backup, the others have
    NothingNew,  // 001 holds every list
    NoRoom,      // all changed, and the disk (though it says otherwise) has room for none
};

void ExpectConsistentAcrossAFault(Fault fault, Lists lists,
                                  const std::vector<std::string>& leftovers) {
    const bool kill = fault == Fault::Kill || fault == Fault::PowerCut;
    for (int k = 1;; ++k) {
        SCOPED_TRACE(FaultName(kill, k) + (fault == Fault::PowerCut ? " by a power cut" : "") +
                     (fault == Fault::DiskFull ? " with a full disk" : ""));
        World world;
        world.ThreeGenerations();
        for (const std::string& folder : leftovers) {
            world.LeaveHeld(folder);
        }
        Generation expectedNew = kNew;
        switch (lists) {
        case Lists::SomeChanged:
            // "a" has not changed since the newest backup: the run links it. "b" is saved
            // while it is read, so it is read twice.
            world.files.AddFile(ThreadList("a"), "G1 a", kBackedUp);
            expectedNew["a.txt"] = "G1 a";
            world.files.changesWhileRead[ThreadList("b")] = {"now b, saved"};
            expectedNew["b.txt"] = "now b, saved";
            break;
        case Lists::NothingNew:
            world.ListsAsIn(kG1);
            expectedNew = kG1;
            break;
        case Lists::NoRoom:
            world.files.capacity = world.files.UsedBytes() + 1;
            world.files.freeSpaceShown = kMegabyte;
            expectedNew = kG1;
            break;
        }
        if (fault == Fault::DiskFull) {
            world.files.failWith = kHandleDiskFullError;
        }
        const bool faultReached = RunWithFault(world.files, kill, k, [&] { world.Run(); });
        world.files.failWith = 0;
        if (fault == Fault::PowerCut) {
            world.files.CutPower();
        }
        EXPECT_TRUE(world.StandsWhole(kG1));
        EXPECT_TRUE(world.StandsWhole(kG2));
        for (int generation = 1; generation <= 3; ++generation) {
            for (const auto& [name, bytes] : world.In(generation)) {
                EXPECT_EQ(bytes.find("torn"), std::string::npos) << generation << name;
            }
        }
        const std::vector<Generation> afterFault{world.In(1), world.In(2), world.In(3)};
        if (lists != Lists::SomeChanged) {
            // With nothing new, a backup that could not be read is no proof of it: the lists
            // may go in as a generation of their own.
            const bool asBefore = afterFault == std::vector<Generation>{kG1, kG2, kG3};
            const bool anotherG1 = afterFault == std::vector<Generation>{kG1, kG1, kG2};
            EXPECT_TRUE(asBefore || (lists == Lists::NothingNew && anotherG1));
        }

        const BackupRunResult clean = world.Run();
        EXPECT_EQ(clean.errors, 0);
        EXPECT_EQ(clean.notRemoved.size(), leftovers.size());
        EXPECT_EQ(world.In(1), expectedNew);
        switch (lists) {
        case Lists::SomeChanged: {
            // The faulty run either changed nothing or added its generation (whole, which
            // leaves the clean run nothing new, or with a board's newest backup carried over a
            // copy that failed).
            // A rotation the fault cut short is completed by the clean run before it compares,
            // which may then find nothing new either.
            if (afterFault[0] == expectedNew) {
                EXPECT_EQ(clean.outcome, Outcome::Unchanged);
            } else {
                EXPECT_TRUE(clean.outcome == Outcome::Rotated ||
                            clean.outcome == Outcome::Unchanged);
            }
            const bool faultyRunRotated = world.In(3) == kG1;
            EXPECT_TRUE(faultyRunRotated || (world.In(2) == kG1 && world.In(3) == kG2));
            if (faultyRunRotated) {
                for (const auto& [name, bytes] : world.In(2)) {
                    EXPECT_TRUE(bytes == expectedNew.at(name) || bytes == kG1.at(name)) << name;
                }
                EXPECT_EQ(world.In(2).size(), kBoards.size());
            }
            break;
        }
        case Lists::NothingNew:
        case Lists::NoRoom:
            EXPECT_EQ(clean.outcome,
                      lists == Lists::NothingNew ? Outcome::Unchanged : Outcome::DiskFull);
            EXPECT_EQ(world.In(2), afterFault[1]);
            EXPECT_EQ(world.In(3), afterFault[2]);
            break;
        }
        world.ExpectOnlyGenerations();

        // Once nothing holds them, the next run removes what was left.
        world.LetGo();
        EXPECT_TRUE(world.Run().notRemoved.empty());
        world.ExpectOnlyGenerations();
        if (!faultReached) {
            const int fewestSteps = lists == Lists::SomeChanged  ? 10
                                    : lists == Lists::NothingNew ? 8
                                                                 : 3;
            EXPECT_GT(k, fewestSteps) << "the run makes more steps than that";
            break;
        }
    }
}

const Lists kAllLists[] = {Lists::SomeChanged, Lists::NothingNew, Lists::NoRoom};

void ExpectConsistentAcrossAFault(Fault fault, Lists lists) {
    for (const std::vector<std::string>& leftovers : kLeftovers) {
        std::string held = "held:";
        for (const std::string& folder : leftovers) {
            held += " " + folder;
        }
        SCOPED_TRACE(held);
        ExpectConsistentAcrossAFault(fault, lists, leftovers);
    }
}

TEST(BackupRunTest, AFailureAtAnyStepCostsNoGenerationButTheOldest) {
    for (const Lists lists : kAllLists) {
        ExpectConsistentAcrossAFault(Fault::Failure, lists);
    }
}

TEST(BackupRunTest, AFullDiskAtAnyStepCostsNoGeneration) {
    for (const Lists lists : kAllLists) {
        ExpectConsistentAcrossAFault(Fault::DiskFull, lists);
    }
}

TEST(BackupRunTest, AKillAtAnyStepCostsNoGenerationButTheOldest) {
    for (const Lists lists : kAllLists) {
        ExpectConsistentAcrossAFault(Fault::Kill, lists);
    }
}

// What was not flushed is lost, what the volume journals (names, folders, links) is not: the
// copies must be on the disk before the rotation publishes them.
TEST(BackupRunTest, APowerCutAtAnyStepCostsNoGenerationButTheOldest) {
    for (const Lists lists : kAllLists) {
        ExpectConsistentAcrossAFault(Fault::PowerCut, lists);
    }
}

} // namespace
} // namespace stashkit
