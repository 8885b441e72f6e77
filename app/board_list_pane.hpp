#pragma once
// The main window's board list: the rows, what fills and orders them (reload, sort for
// restore with the damaged lists it proposes, the all-board view with its faces), the ticks and
// the selection, and the count.

#include "app/listed_rows.hpp"
#include "app/board_list_view.hpp"
#include "app/button_emphasis.hpp"
#include "app/run_panel_view.hpp"
#include "app/status_panel_view.hpp"
#include "app/window_view.hpp"
#include "app/modal_state.hpp"
#include "app/restore_source.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"
#include "settings/settings.hpp"

#include <cstddef>
#include <random>
#include <string>

namespace stashkit {

class BoardListPane {
public:
    // The views this part talks to: the list, and of the rest of the window only the sort's
    // menu item, the count with its hint, and the sort's check apart from the window.
    struct Views {
        BoardListView& list;
        WindowView& window;
        StatusPanelView& status;
        RunPanelView& run;
    };
    // `boxes` are the window's modal ones.
    BoardListPane(const Views& views, ButtonEmphasis& emphasis, MessageBoxes& boxes,
                  ModalState& modal, FileSystem& files, Clock& clock, const Settings& settings,
                  RestoreSource& source)
        : views_(views), emphasis_(emphasis), boxes_(boxes), modal_(modal), files_(files),
          clock_(clock), settings_(settings), source_(source), rows_(views.list) {}

    const BoardRows& Rows() const { return rows_.Read(); }
    ListedRows& Listed() { return rows_; }

    // Window shown: the catalogue's boards that have a thread list, counted.
    void FillAtShow();
    // The faces of the all-board view are drawn from a generator seeded here.
    void SeedFaces(unsigned seed) { random_.seed(seed); }

    void Reload();
    // False while the all-board view lists boards without a thread list: the sort must wait
    // for a reload to drop them again.
    bool SortForRestoreEnabled() const { return sortForRestoreEnabled_; }
    // Also ticks the rows whose thread list looks damaged while their backup does not, and
    // says so once the sorted rows show. The lists are read apart from the window's thread on
    // a copy of the rows, which takes their place afterwards; the window stays modal meanwhile.
    void SortForRestore();
    void ViewAllBoards();
    // The thread-list times read again, as a double click or the start-up action asks.
    void RefreshThreadListTimes();
    void RefreshBackupColumn();

    void TickSelectedRows(bool checked);
    // A tick from the list itself.
    void Tick(std::size_t row, bool checked) { rows_.Tick(row, checked); }
    void SelectAllRows() { views_.list.SelectAllRows(); }

    // Shows what an event changed; called once when each event ends.
    void ShowIfChanged() { rows_.ShowIfChanged(); }
    // Shows the rows and paints them now, as a run's end does before its report.
    void ShowNow();

private:
    void EnableSortForRestore(bool enabled);
    void LoadBoardCatalogue();
    void ReadBoardFiles();
    void CountAfterDrop(); // the count, and the hint that keeps it until the next drop
    void UpdateBoardCount();

    Views views_;
    ButtonEmphasis& emphasis_;
    MessageBoxes& boxes_;
    ModalState& modal_;
    FileSystem& files_;
    Clock& clock_;
    const Settings& settings_;
    RestoreSource& source_;
    ListedRows rows_;
    bool sortForRestoreEnabled_ = true;
    std::mt19937 random_;
};

} // namespace stashkit
