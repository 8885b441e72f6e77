#pragma once
// Reads and drives a list view of another process. Its messages carry pointers, so the
// structures live in a block of the other process's memory for as long as this object exists.

#include "tests/e2e/driver/remote_memory.hpp"

#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

class RemoteListView {
public:
    explicit RemoteListView(HWND list);

    HWND Handle() const { return list_; }
    int Count() const;
    // Shift-JIS text of a cell; column 0 is the row's caption.
    std::string Cell(int row, int column) const;
    // Shift-JIS caption of a column header.
    std::string ColumnCaption(int column) const;
    // The row shown at the top, and scrolling the list until `row` is in view.
    int TopRow() const;
    void ScrollTo(int row) const;
    bool Checked(int row) const;
    bool Selected(int row) const;

    // LVM_SETITEMSTATE as another program would send it; row -1 means every row.
    void SetChecked(int row, bool checked) const;
    void SetSelected(int row, bool selected) const;

    // A point in the list's client area on the row's check box, as the list's own hit test
    // finds it; nothing when the row shows none.
    std::optional<POINT> CheckBoxPoint(int row) const;

private:
    UINT State(int row, UINT mask) const;
    void SetState(int row, UINT state, UINT mask) const;

    HWND list_;
    RemoteMemory remote_;
};

} // namespace e2e
