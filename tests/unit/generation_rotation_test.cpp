// The rotation around a complete staging folder and the settling of what an interrupted run
// left: folders that will not go, renames that cannot be made, faults at every step.

#include "tests/support/store_world.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;
using namespace stashkit::testing::store_world;
using Outcome = BackupRunResult::Outcome;
using StepOutcome = StoreStepResult::Outcome;

// A folder of the store that will not go (a file in it held open by another program) stands
// in no generation's way: the run goes on, never fills it again, names it, and removes it once
// it can. A rotation that an earlier run left half done and that cannot be finished is another
// matter: the generations are then not where they belong, and the run refuses.
TEST(GenerationRotationTest, AFolderThatWillNotGoIsNamedAndTheRunGoesOn) {
    Generation withHeld = kNew;
    withHeld["held.txt"] = "held";
    const struct {
        const char* name;
        std::vector<std::string> held; // folders below the store with a file held open
        Outcome outcome;
        std::string refusal; // with Refused: the folder named, below the store
    } cases[] = {
        {"a set-aside generation", {"retired"}, Outcome::Rotated, ""},
        {"a killed run's copies", {"staging"}, Outcome::Rotated, ""},
        {"a set-aside generation, then a killed run's copies beside it",
         {"retired", "staging-2"},
         Outcome::Rotated,
         ""},
        {"a killed run's copies, then a set-aside generation beside them",
         {"retired-2", "staging"},
         Outcome::Rotated,
         ""},
        {"every slot", {"retired-2", "staging", "staging-3"}, Outcome::Refused, "\\staging"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.ThreeGenerations();
        for (const std::string& folder : c.held) {
            world.LeaveHeld(folder);
        }
        const BackupRunResult first = world.Run();
        EXPECT_EQ(first.outcome, c.outcome);
        EXPECT_EQ(first.notRemoved, world.Held());
        const bool rotated = c.outcome == Outcome::Rotated;
        if (!rotated) {
            EXPECT_EQ(first.step.outcome, StepOutcome::CannotPrepare);
            EXPECT_EQ(first.step.folder, kStore + c.refusal);
        }
        EXPECT_EQ(world.In(1), rotated ? kNew : kG1);
        EXPECT_EQ(world.In(2), rotated ? kG1 : kG2);
        EXPECT_EQ(world.In(3), rotated ? kG2 : kG3);
        world.ExpectOnlyGenerations();
        for (const std::string& folder : world.held) {
            EXPECT_EQ(world.files.FilesIn(kStore + "\\" + folder),
                      (Generation{{"held.txt", "held"}}))
                << folder << " is never filled again";
        }

        world.LetGo();
        world.files.WriteInPlace(ThreadList("a"), "later a");
        const BackupRunResult second = world.Run();
        EXPECT_EQ(second.outcome, Outcome::Rotated);
        EXPECT_TRUE(second.notRemoved.empty());
        EXPECT_EQ(world.In(1).at("a.txt"), "later a");
        EXPECT_EQ(world.In(2), rotated ? kNew : kG1);
        world.ExpectOnlyGenerations();
    }
}

// A set-aside generation that will not go must not make the copies of a later run look
// complete: with a gap among the generations, a rotation rolled forward from half-filled copies
// would make them "001". Killed at any step, the run leaves every generation whole.
TEST(GenerationRotationTest, CopiesBesideAFolderThatWillNotGoAreNeverTakenForAGeneration) {
    for (int k = 1;; ++k) {
        SCOPED_TRACE(FaultName(true, k));
        World world;
        world.LeaveHeld("retired");
        world.Put(1, kG1);
        world.Put(3, kG3);
        world.files.folderFailures[Folder(2)] = kAccessDenied; // the gap stays
        const bool faultReached = RunWithFault(world.files, true, k, [&] { world.Run(); });
        HoldStore(world.files, kBackupStore);
        for (int generation = 1; generation <= 3; ++generation) {
            const Generation held = world.In(generation);
            EXPECT_TRUE(held.empty() || held == kG1 || held == kG3 || held == kNew)
                << generation << ": " << held.size() << " files";
        }
        if (!faultReached) {
            break;
        }
    }
}

TEST(GenerationRotationTest, ARotationThatCannotBeFinishedStillRefusesTheRun) {
    World world;
    world.Put(1, kG1);
    world.Put(2, kG2);
    world.files.AddFolder(kStore + "\\retired"); // "003" set aside, "002" not yet moved
    for (const auto& [name, bytes] : kNew) {
        world.files.AddFile(kStore + "\\staging\\" + name, bytes);
    }
    world.files.renameFailures[Folder(2)] = kAccessDenied;
    const BackupRunResult result = world.Run();
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.step.outcome, StepOutcome::CannotPrepare);
    EXPECT_EQ(result.step.folder, Folder(3));
    EXPECT_EQ(world.files.FilesIn(kStore + "\\staging"), kNew) << "kept for the next run";

    world.files.renameFailures.clear();
    EXPECT_EQ(world.Run().outcome, Outcome::Rotated);
    EXPECT_EQ(world.In(2), kNew);
    EXPECT_EQ(world.In(3), kG1);
}

TEST(GenerationRotationTest, AFailedUndoIsCompletedByTheNextRunWithoutLosingMoreThanTheOldest) {
    World world;
    world.ThreeGenerations();
    world.files.renameFailures[Folder(1)] = kAccessDenied;   // "001" -> "002"
    world.files.failingMoves.insert({Folder(3), Folder(2)}); // the undo of "002" -> "003"
    ASSERT_EQ(world.Run().outcome, Outcome::Refused);
    EXPECT_TRUE(world.StandsWhole(kG1));
    EXPECT_TRUE(world.StandsWhole(kG2));

    world.files.renameFailures.clear();
    world.files.failingMoves.clear();
    // The first run's complete copies became a generation before the second run, which then
    // finds nothing new.
    ASSERT_EQ(world.Run().outcome, Outcome::Unchanged);
    EXPECT_EQ(world.In(1), kNew);
    EXPECT_EQ(world.In(2), kG1);
    EXPECT_EQ(world.In(3), kG2);
    world.ExpectOnlyGenerations();
}

// The settling of a rotation a kill cut short (as at start-up) can itself fail or be killed
// at any step; the next one still ends with the generations in their places.
TEST(GenerationRotationTest, SettlingAnInterruptedRotationSurvivesAFaultAtAnyStep) {
    // The rotation in the first slot, or in the second beside a folder of the first that an
    // earlier run could not remove.
    const struct {
        std::string staging;
        std::string retired;
        std::vector<std::string> held;
    } slots[] = {{"staging", "retired", {}},
                 {"staging-2", "retired-2", {"staging"}},
                 {"staging-2", "retired-2", {"retired"}}};
    for (const auto& slot : slots) {
        for (const bool kill : {false, true}) {
            for (int k = 1;; ++k) {
                SCOPED_TRACE(slot.staging + ", " + FaultName(kill, k));
                World world;
                for (const std::string& folder : slot.held) {
                    world.LeaveHeld(folder);
                }
                world.Put(1, kG1);
                world.Put(3, kG2); // "002" had become "003" before the kill
                world.files.AddFolder(kStore + "\\" + slot.retired);
                for (const auto& [name, bytes] : kG3) {
                    world.files.AddFile(kStore + "\\" + slot.retired + "\\" + name, bytes);
                }
                world.files.AddFolder(kStore + "\\" + slot.staging);
                for (const auto& [name, bytes] : kNew) {
                    world.files.AddFile(kStore + "\\" + slot.staging + "\\" + name, bytes);
                }
                const bool faultReached = RunWithFault(
                    world.files, kill, k, [&] { HoldStore(world.files, kBackupStore); });
                EXPECT_TRUE(world.StandsWhole(kG1));
                EXPECT_TRUE(world.StandsWhole(kG2));

                const StoreHold settled = HoldStore(world.files, kBackupStore);
                EXPECT_FALSE(settled.recovery.Failed());
                EXPECT_EQ(settled.recovery.notRemoved, world.Held());
                EXPECT_EQ(world.In(1), kNew);
                EXPECT_EQ(world.In(2), kG1);
                EXPECT_EQ(world.In(3), kG2);
                world.ExpectOnlyGenerations();
                if (!faultReached) {
                    break;
                }
            }
        }
    }
}

} // namespace
} // namespace stashkit
