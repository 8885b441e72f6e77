// An undo that fails, is killed or loses the power at any single step of its own tears no
// file of Quillby's either: the next hold of the store completes it, or it never began and the
// restore stands, still to be undone.

#include "backup/undo_run.hpp"

#include "backup/undo_journal.hpp"
#include "tests/support/restore_fault_world.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing::restore_faults;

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

TEST(UndoRunFaultsTest, AnUndoFailingAtAnyStepIsCompletedOrNeverBegan) {
    ExpectAnUndoSettlesAcrossAFault(Fault::Failure);
}

TEST(UndoRunFaultsTest, AnUndoKilledAtAnyStepIsCompletedOrNeverBegan) {
    ExpectAnUndoSettlesAcrossAFault(Fault::Kill);
}

TEST(UndoRunFaultsTest, AnUndoCutByAPowerFailureAtAnyStepIsCompletedOrNeverBegan) {
    ExpectAnUndoSettlesAcrossAFault(Fault::PowerCut);
}

} // namespace
} // namespace stashkit
