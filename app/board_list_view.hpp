#pragma once
// What the board list part needs of ListView1.

#include "boards/board_row.hpp"

#include <string>

namespace stashkit {

class BoardListView {
public:
    virtual ~BoardListView() = default;

    // ListView1 shows `rows`, which the logic owns for the window's whole life: their count,
    // texts and ticks, and a selection made of the rows marked Selected. Called after every
    // change to the rows.
    virtual void ShowRows(const BoardRows& rows) = 0;
    // Scrolls the list back to its first row; otherwise every showing keeps the scroll place.
    virtual void ScrollToFirstRow() = 0;
    // What the list time column shows for the epoch from now on: the all-board view's
    // emoticon, or nothing for the date itself.
    virtual void ShowEpochAs(const std::string& emoticon) = 0;
    // Paints the list now rather than when the window is next idle.
    virtual void PaintRowsNow() = 0;
    // Marks each row Selected when it is selected in the list, before rows move or go.
    virtual void ReadSelection(BoardRows& rows) = 0;
    virtual void SelectAllRows() = 0;
    virtual void SetBackupColumnCaption(const std::string& caption) = 0;
};

} // namespace stashkit
