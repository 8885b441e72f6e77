// The store held for one run: another Stashkit by any path is kept out.

#include "tests/support/store_world.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using namespace stashkit::testing::store_world;
using Outcome = BackupRunResult::Outcome;
using StepOutcome = StoreStepResult::Outcome;

// Another Stashkit holds the store: nothing is touched, not even what an interrupted run left,
// whichever path of the program folder either of them was started from ("S:" is a drive
// letter mapped onto it). The store of another program folder is another store.
TEST(StoreHoldTest, AStoreHeldByAnotherRunIsLeftUntouchedWhicheverPathReachesIt) {
    const struct {
        const char* name;
        std::string heldAs;  // the store as the other Stashkit named it
        std::string program; // this Stashkit's program file
        bool busy;
    } cases[] = {
        {"the same path", kStore, "C:\\Tools\\Stashkit\\Stashkit.exe", true},
        {"held through the drive letter", "S:\\backup", "C:\\Tools\\Stashkit\\Stashkit.exe", true},
        {"started through the drive letter", kStore, "S:\\Stashkit.exe", true},
        {"started through the drive letter in other letter cases", kStore, "s:\\STASHKIT.EXE",
         true},
        {"another program folder", "C:\\Tools\\Other\\backup", "S:\\Stashkit.exe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.files.aliases["S:"] = "C:\\Tools\\Stashkit";
        world.ThreeGenerations();
        world.files.AddFolder(kStore + "\\staging");
        world.files.lockedByOthers.insert(c.heldAs);
        const std::vector<std::string> before = world.files.Tree(kStore);
        const BackupStore store(c.program);
        const BackupRunResult backup = BackUpThreadLists(world.files, world.rows, kLog, store);
        ErrorLog log(STASHKIT_VERSION_TEXT, "now", store.Generation(1), kLog);
        testing::FakeDateFormats formats;
        for (BoardRow& row : world.rows) {
            row.Checked = true;
        }
        const RestoreRunResult restore = RestoreThreadLists(world.files, formats, world.rows, store,
                                                            1, kLog, testing::NoSharedNames, log);
        if (c.busy) {
            EXPECT_EQ(backup.outcome, Outcome::Busy);
            EXPECT_EQ(restore.outcome, RestoreRunResult::Outcome::Busy);
            EXPECT_EQ(world.files.Tree(kStore), before);
            EXPECT_EQ(world.files.Bytes(ThreadList("a")), "now a");
        } else {
            EXPECT_EQ(backup.outcome, Outcome::Rotated);
            EXPECT_EQ(world.In(2), kG1) << "the same store by its other path";
            EXPECT_EQ(restore.outcome, RestoreRunResult::Outcome::Restored);
        }
    }
}

} // namespace
} // namespace stashkit
