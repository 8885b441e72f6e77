#pragma once
// The board rows the main list shows. The selection lives in the list control, so a change
// that moves or drops rows would lose it unless it is taken into the rows first: the only way
// to change the rows takes it, once per window event.

#include "app/board_list_view.hpp"
#include "boards/board_row.hpp"

#include <cstddef>

namespace stashkit {

class ListedRows {
public:
    explicit ListedRows(BoardListView& view) : view_(view) {}

    operator const BoardRows&() const { return rows_; }
    const BoardRows& Read() const { return rows_; }
    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }

    // The rows for a change, with the list's selection in them.
    BoardRows& ForChange() {
        if (!changed_) {
            view_.ReadSelection(rows_);
            changed_ = true;
        }
        return rows_;
    }

    // A copy of the rows with the list's selection in them, for a run to work on: the rows
    // themselves stay as they are, and so does what the list shows, until the run's result
    // takes their place through ForChange.
    BoardRows CopyForRun() const {
        BoardRows copy = rows_;
        view_.ReadSelection(copy);
        return copy;
    }

    // A tick from the list itself: no row moves, so the selection stays where it is.
    void Tick(std::size_t row, bool checked) {
        if (row < rows_.size()) {
            rows_[row].Checked = checked;
        }
    }

    // The list shows its first rows when the event ends, not the place it was scrolled to.
    void ShowFromTop() { fromTop_ = true; }

    // Shows the rows if the event changed them, and ends the event.
    void ShowIfChanged() {
        if (changed_) {
            Show();
        }
    }
    void Show() {
        changed_ = false;
        view_.ShowRows(rows_);
        if (fromTop_) {
            fromTop_ = false;
            view_.ScrollToFirstRow();
        }
    }

private:
    BoardListView& view_;
    BoardRows rows_;
    bool changed_ = false; // since the event began; the list shows the rows when it ends
    bool fromTop_ = false;
};

} // namespace stashkit
