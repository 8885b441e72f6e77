#pragma once
// Reads a list view of another process. Its messages carry pointers, so the structures
// live in a block of the other process's memory for as long as this reader exists.

#include <windows.h>

#include <string>

namespace e2e {

class RemoteListView {
public:
    explicit RemoteListView(HWND list);
    RemoteListView(const RemoteListView&) = delete;
    RemoteListView& operator=(const RemoteListView&) = delete;
    ~RemoteListView();

    int Count() const;
    // Shift-JIS text of a cell; column 0 is the row's caption.
    std::string Cell(int row, int column) const;
    bool Checked(int row) const;
    bool Selected(int row) const;

private:
    UINT State(int row, UINT mask) const;

    HWND list_;
    HANDLE process_ = nullptr;
    void* remote_ = nullptr;
};

} // namespace e2e
