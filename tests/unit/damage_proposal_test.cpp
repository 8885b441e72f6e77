// The damaged thread lists the sort for restore proposes, over an in-memory Quillby and store.

#include "backup/damage_proposal.hpp"

#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using namespace std::string_literals;

// ListPath and BackupPath build every list and backup path from these two roots.
const std::string kLogDir = "C:\\Quillby\\log";
const std::string kSource = "C:\\Tools\\Stashkit\\backup\\001";
// A non-empty list line with no NUL. It serves as the content of every list or backup that should
// count as whole.
const std::string kWhole = "1700000000.dat<>スレッド (12)\r\n";

// Remembers every whole read, in order, and the one that an injected fault failed.
class ReadRecordingFiles : public MemoryFileSystem {
public:
    // Every ReadFile call, failed ones included, in call order; the tests compare this with the
    // reads they expect.
    std::vector<std::string> reads;
    std::string failedRead;
    ReadResult ReadFile(const std::string& path) override {
        reads.push_back(path);
        // A read is recorded as the failed one when the fault's step number falls among the
        // operations this read used. For example, with 4 operations before the read, failAt 5 and
        // 5 operations after it, the read is the failed one.
        const int before = operations;
        ReadResult result = MemoryFileSystem::ReadFile(path);
        if (failAt > before && failAt <= operations) {
            failedRead = path;
        }
        return result;
    }
};

// The list and backup fields are the files' contents, or nullopt when there is no file. damaged
// and ticked are the flags the row should end with after a full proposal.
struct Case {
    const char* folder; // the board's folder, and so its backup's name
    std::optional<std::string> list;
    std::optional<std::string> backup;
    bool damaged;
    bool ticked;
    bool listHeld = false;   // another program holds the list
    bool backupHeld = false; // another program holds the backup
    bool located = true;     // false: the catalogue's fields could lead elsewhere
};

// "shared.txt" is a name two boards of the catalogue give.
const Case kCases[] = {
    {"whole", kWhole, kWhole, false, false},
    {"empty", "", kWhole, true, true},
    {"nulinside", "1700000000.dat<>a\0b (1)\r\n"s, kWhole, true, true},
    {"nulonly", std::string(4096, '\0'), kWhole, true, true},
    {"bothempty", "", "", true, false},
    {"bothnul", std::string(3, '\0'), "1.dat<>\0"s, true, false},
    {"nobackup", "", std::nullopt, true, false},
    {"shared", "", kWhole, true, false},
    {"backupheld", "", kWhole, true, false, false, true},
    {"listheld", "", kWhole, false, false, true},
    {"nolist", std::nullopt, kWhole, false, false},
    {"nowhere", "", kWhole, false, false, false, false, false},
};
// Cases with damaged set: empty, nulinside, nulonly, bothempty, bothnul, nobackup, shared and
// backupheld, which makes 8. Of these, only empty, nulinside and nulonly have a whole backup that
// is not shared and can be read, which makes 3 ticked.
constexpr int kDamaged = 8;
constexpr int kTicked = 3;

// Each case's list gets its own minute past 08:00, taken from its index, so a time read back shows
// which file it came from.
PackedTime TimeOf(std::size_t i) {
    return Packed(2026, 12, 17, 8, static_cast<int>(i), 0);
}
std::string ListPath(const Case& c) {
    return kLogDir + "\\srv\\" + c.folder + "\\subject.txt";
}
std::string BackupPath(const Case& c) {
    return kSource + "\\" + c.folder + ".txt";
}

// One row for each case, ticked and marked beforehand, with its files.
struct World {
    ReadRecordingFiles files;
    BoardRows rows;
    int sharedAsked = 0;
    // Counts its calls so the tests can check how often the catalogue is asked. It always gives
    // the name key of "shared.txt".
    SharedNamesQuery shared = [this] {
        ++sharedAsked;
        return std::set<std::string>{files.NameKey("shared.txt")};
    };

    // Every row starts both Checked and Damaged, so the tests can see the proposal clear those
    // flags on rows it finds whole. A file is added only where the case has one, and held paths
    // are marked unreadable.
    World() {
        for (std::size_t i = 0; i < std::size(kCases); ++i) {
            const Case& c = kCases[i];
            BoardRow row;
            row.Name = c.folder;
            row.Server = "srv";
            row.Folder = c.folder;
            row.Checked = true;
            row.Damaged = true;
            row.HasLocation = c.located;
            rows.push_back(row);
            if (c.list) {
                files.AddFile(ListPath(c), *c.list, TimeOf(i));
            }
            if (c.backup) {
                files.AddFile(BackupPath(c), *c.backup, Packed(2026, 12, 16));
            }
            if (c.listHeld) {
                files.unreadable.insert(ListPath(c));
            }
            if (c.backupHeld) {
                files.unreadable.insert(BackupPath(c));
            }
        }
    }
    ScriptedRunControl control;
    // One full proposal over every row, using the fixture's files, both roots, the shared-name
    // query and the run control.
    DamageFound Propose() {
        return ProposeDamagedLists(rows, files, kLogDir, kSource, shared, control);
    }
};

TEST(ProposeDamagedLists, MarksEmptyAndNulListsAndTicksThoseWithAWholeUnsharedBackup) {
    World world;
    const DamageFound found = world.Propose();
    EXPECT_EQ(found.damaged, kDamaged);
    EXPECT_EQ(found.ticked, kTicked);
    // The catalogue is asked only once, however many damaged rows there are.
    EXPECT_EQ(world.sharedAsked, 1);
    std::vector<std::string> reads;
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.folder);
        const BoardRow& row = world.rows[i];
        EXPECT_EQ(row.Damaged, c.damaged);
        EXPECT_EQ(row.Checked, c.ticked);
        // The list time is set only by reading the list, so a row with no list file or no location
        // ends with kNoFile.
        const bool listThere = c.list && c.located;
        EXPECT_EQ(row.ListTime, listThere ? TimeOf(i) : kNoFile) << "the time comes with the read";
        if (c.located) {
            reads.push_back(ListPath(c));
        }
        // After each located row's list, a backup read follows only for a damaged row. The
        // "shared" row is the exception: its name is in the shared set, so its backup is never
        // read.
        if (c.damaged && std::string(c.folder) != "shared") {
            reads.push_back(BackupPath(c));
        }
    }
    EXPECT_EQ(world.files.reads, reads) << "each list once; a backup only behind a damaged list";
}

TEST(ProposeDamagedLists, WithoutDamageNoBackupIsReadAndNoCatalogueAsked) {
    // Each located list that exists is written again as a whole list, so nothing is damaged.
    World world;
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        if (kCases[i].list && kCases[i].located) {
            world.files.AddFile(ListPath(kCases[i]), kWhole, TimeOf(i));
        }
    }
    const DamageFound found = world.Propose();
    EXPECT_EQ(found.damaged, 0);
    EXPECT_EQ(found.ticked, 0);
    // With no damage, the shared-name query is never called.
    EXPECT_EQ(world.sharedAsked, 0);
    for (const std::string& path : world.files.reads) {
        EXPECT_EQ(path.find(kSource), std::string::npos) << path;
    }
    // The starting ticks and marks are cleared on every row, including rows with no list or no
    // location.
    for (const BoardRow& row : world.rows) {
        EXPECT_FALSE(row.Checked || row.Damaged) << row.Name;
    }
}

// A read that fails at any step costs that row its tick, never another row's, and never ticks
// a row whose backup was not seen whole.
TEST(ProposeDamagedLists, AReadFailingAtAnyStepOnlyWithholdsItsOwnRow) {
    // A run without faults gives the flags each faulted run is compared with.
    World clean;
    clean.Propose();
    // The step number rises until RunWithFault returns false.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(FaultName(false, step));
        World world;
        DamageFound found;
        if (!RunWithFault(world.files, false, step, [&] { found = world.Propose(); })) {
            break;
        }
        EXPECT_FALSE(world.files.failedRead.empty()) << "only reads count as steps here";
        int damaged = 0;
        int ticked = 0;
        for (std::size_t i = 0; i < world.rows.size(); ++i) {
            const BoardRow& row = world.rows[i];
            const BoardRow& expected = clean.rows[i];
            const bool listFailed = world.files.failedRead == ListPath(kCases[i]);
            const bool backupFailed = world.files.failedRead == BackupPath(kCases[i]);
            // A failed list read leaves its row unmarked and unticked. A failed backup read clears
            // only the tick. The list times match the clean run in both cases.
            EXPECT_EQ(row.Damaged, expected.Damaged && !listFailed) << row.Name;
            EXPECT_EQ(row.Checked, expected.Checked && !listFailed && !backupFailed) << row.Name;
            EXPECT_EQ(row.ListTime, expected.ListTime) << row.Name;
            damaged += row.Damaged ? 1 : 0;
            ticked += row.Checked ? 1 : 0;
        }
        EXPECT_EQ(found.damaged, damaged);
        EXPECT_EQ(found.ticked, ticked);
    }
}

// Stopped before any row, the rows read so far keep what the check found, and the others are
// neither read, nor marked, nor ticked; their times stay as they were.
TEST(ProposeDamagedLists, AStopBeforeAnyRowLeavesTheRestUnreadAndUnmarked) {
    // A run that is not stopped reports a last step equal to the number of rows.
    World whole;
    EXPECT_FALSE(whole.Propose().stopped);
    const std::size_t count = std::size(kCases);
    ASSERT_EQ(whole.control.steps.back().done, static_cast<int>(count)) << "the end is shown";
    for (std::size_t read = 0; read < count; ++read) {
        SCOPED_TRACE(std::to_string(read) + " rows read");
        World world;
        const BoardRows before = world.rows;
        // Stopping after read + 1 steps stops before row `read`. For example, read = 0 stops
        // before the first row.
        world.control.stopAfterSteps = static_cast<int>(read) + 1;
        const DamageFound found = world.Propose();
        EXPECT_TRUE(found.stopped);
        int damaged = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const BoardRow& row = world.rows[i];
            // Rows before the stop match the full run. Rows from the stop onward end with both
            // flags cleared, although they started with both set, and their times stay as they
            // were set up.
            const BoardRow& expected = i < read ? whole.rows[i] : before[i];
            EXPECT_EQ(row.Damaged, i < read && expected.Damaged) << row.Name;
            EXPECT_EQ(row.Checked, i < read && expected.Checked) << row.Name;
            EXPECT_EQ(row.ListTime, expected.ListTime) << row.Name;
            damaged += row.Damaged ? 1 : 0;
            // No row from the stop onward has its list read.
            if (i >= read) {
                for (const std::string& path : world.files.reads) {
                    EXPECT_NE(path, ListPath(kCases[i]));
                }
            }
        }
        EXPECT_EQ(found.damaged, damaged);
    }
}

// The text depends on the damaged and ticked counts, the stopped flag and the generation, which is
// shown as three digits (2 becomes 002). The number of rows left is damaged minus ticked, for
// example 3 − 1 = 2. When nothing is ticked, the line about ticks is replaced. A stopped check
// adds a final line.
TEST(DamageFoundMessage, SaysWhatWasFoundTickedAndLeft) {
    const struct {
        DamageFound found;
        int generation;
        const char* text;
    } cases[] = {
        {{2, 2},
         1,
         "破損したスレッド一覧が2件見つかりました。\r\n"
         "正常なバックアップがある2件にチェックを付けました。\r\n"
         "［書き戻し］で元に戻せます。"},
        {{3, 1},
         2,
         "破損したスレッド一覧が3件見つかりました。\r\n"
         "正常なバックアップがある1件にチェックを付けました。\r\n"
         "［書き戻し］で元に戻せます。\r\n"
         "残りの2件は書き戻し元のフォルダ (002) に正常なバックアップが見つからないため、"
         "チェックを付けていません。"},
        {{1, 0},
         3,
         "破損したスレッド一覧が1件見つかりました。\r\n"
         "書き戻し元のフォルダ (003) に正常なバックアップが見つからないため、"
         "チェックを付けていません。"},
        {{1, 1, true},
         1,
         "破損したスレッド一覧が1件見つかりました。\r\n"
         "正常なバックアップがある1件にチェックを付けました。\r\n"
         "［書き戻し］で元に戻せます。\r\n"
         "確認を途中で中止したため、残りの板は確認していません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DamageFoundMessage(c.found, c.generation), c.text);
    }
}

} // namespace
} // namespace stashkit
