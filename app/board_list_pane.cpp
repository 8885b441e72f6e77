#include "app/board_list_pane.hpp"

#include "app/run_frame.hpp"
#include "backup/backup_store.hpp"
#include "backup/damage_proposal.hpp"
#include "boards/board_catalogue.hpp"
#include "boards/board_list.hpp"
#include "platform/app_error.hpp"

#include <array>
#include <string>

namespace stashkit {

namespace {

// One is drawn for the all-board view to stand where a board has no thread list.
constexpr std::array<const char*, 10> kEpochEmoticons{
    "\x81\x69\x20\x20\x81\x4C\x81\xCD\x81\x4D\x81\x6A",
    "\x28\x20\xDF\x84\x44\xDF\x29",
    "\x28\x23\xDF\x84\x44\xDF\x29",
    "\x28\x81\x4C\x81\x45\x83\xD6\x81\x45\x81\x4D\x29",
    "\x28\x2A\xDF\x81\x5B\xDF\x29",
    "\x28\x2D\x81\x51\x2D\x29",
    "\x28\x3D\xDF\x83\xD6\xDF\x29\xC9",
    "\x28\x2A\x81\x4C\x84\x74\x81\x4D\x2A\x29",
    "\x81\x52\x81\x69\x60\x84\x44\x81\x4C\x81\x6A\xC9",
    "\x87\x64\x87\x6A",
};

} // namespace

void BoardListPane::FillAtShow() {
    LoadBoardCatalogue();
    DropBoardsWithoutThreadList(rows_.ForChange(), files_, settings_.HostLogDir);
    CountAfterDrop();
}

void BoardListPane::ShowNow() {
    rows_.Show();
    views_.list.PaintRowsNow();
}

void BoardListPane::EnableSortForRestore(bool enabled) {
    views_.window.SetMenuEnabled(Command::SortForRestore, enabled);
    sortForRestoreEnabled_ = enabled;
}

void BoardListPane::LoadBoardCatalogue() {
    EnableSortForRestore(false);
    try {
        ReadBoardFiles();
    } catch (...) {
        EnableSortForRestore(true);
        throw;
    }
    EnableSortForRestore(true);
}

void BoardListPane::ReadBoardFiles() {
    BoardRows& rows = rows_.ForChange();
    rows.clear();
    ReadAllBoardFiles(files_, settings_.HostExePath, rows);
}

void BoardListPane::CountAfterDrop() {
    UpdateBoardCount();
    views_.status.SetBoardCountHint(BoardCountHint(rows_));
}

void BoardListPane::UpdateBoardCount() {
    views_.status.SetBoardCount(BoardCountText(rows_));
}

void BoardListPane::RefreshBackupColumn() {
    source_.FillColumn(rows_.ForChange());
}

void BoardListPane::Reload() {
    try {
        LoadBoardCatalogue();
        // Dropping and reading the times share one look at each thread list.
        DropAndReadThreadListTimes(rows_.ForChange(), files_, settings_.HostLogDir);
    } catch (...) {
        emphasis_.Reset();
        throw;
    }
    CountAfterDrop();
    views_.list.ShowEpochAs(std::string());
    // A reload after a reload repaints neither button: a font it has is not set again.
    emphasis_.Emphasize(MainButton::Backup);
}

void BoardListPane::SortForRestore() {
    emphasis_.Reset();
    // The check works on a copy, the selection in it; the list shows the rows as they were
    // until the checked ones take their place.
    struct Checked {
        BoardRows rows;
        DamageFound damage;
    };
    Checked checked;
    {
        RunFrame run(views_.run, boxes_, modal_, RunKind::DamageCheck);
        checked = run.Apart([&files = files_, rows = rows_.CopyForRun(),
                             ageMinutes = AgeFilterMinutes(settings_.AgeFilter), now = clock_.Now(),
                             hostLogDir = settings_.HostLogDir, hostExePath = settings_.HostExePath,
                             generation = source_.Folder()](RunControl& control) mutable {
            // Without a filter every list is read whole below, which gives its time as well.
            if (ageMinutes != 0) {
                ReadThreadListTimes(rows, files, hostLogDir);
                ApplyAgeFilter(rows, ageMinutes, now);
            }
            const SharedNamesQuery sharedNames = [&] {
                return SharedNamesOfCatalogue(files, rows, hostExePath);
            };
            // Unticks every other row.
            DamageFound damage =
                ProposeDamagedLists(rows, files, hostLogDir, generation, sharedNames, control);
            return Checked{std::move(rows), damage};
        });
    }
    BoardRows& rows = rows_.ForChange();
    rows = std::move(checked.rows);
    SortNewestFirst(rows);
    views_.list.ShowEpochAs(std::string());
    source_.FillColumn(rows);
    UpdateBoardCount();
    emphasis_.Emphasize(MainButton::Restore);
    // The newest boards, the ones a restore is for, come into view.
    rows_.ShowFromTop();
    if (checked.damage.damaged > 0) {
        // The ticks and marks show behind the message that explains them.
        ShowNow();
        ShowPlainMessage(boxes_, DamageFoundMessage(checked.damage, source_.Generation()));
    }
}

void BoardListPane::ViewAllBoards() {
    std::uniform_int_distribution<std::size_t> pick(0, kEpochEmoticons.size() - 1);
    const char* const emoticon = kEpochEmoticons[pick(random_)];
    ReadBoardFiles();
    UpdateBoardCount();
    BoardRows& rows = rows_.ForChange();
    ReadThreadListTimes(rows, files_, settings_.HostLogDir);
    DateMissingThreadListsAtEpoch(rows);
    views_.list.ShowEpochAs(emoticon);
    // The view lists boards without a thread list; the sort for restore waits for a reload
    // to drop them again.
    EnableSortForRestore(false);
    emphasis_.Reset();
}

void BoardListPane::RefreshThreadListTimes() {
    ReadThreadListTimes(rows_.ForChange(), files_, settings_.HostLogDir);
    views_.list.ShowEpochAs(std::string());
}

void BoardListPane::TickSelectedRows(bool checked) {
    BoardRows& rows = rows_.ForChange();
    if (checked) {
        CheckSelectedRows(rows);
    } else {
        UncheckSelectedRows(rows);
    }
}

} // namespace stashkit
