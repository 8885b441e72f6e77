/*
 * Reads and changes a list view that belongs to another process. Each call that needs a structure
 * writes it into the block the constructor reserves in that process, sends the message with the
 * block's address, and reads any answer back from the same block. The text buffer sits right after
 * the structure area, so one block serves items, columns, hit tests and rectangles, but only one
 * call at a time.
 */
#include "tests/e2e/driver/list_view.hpp"

#include "tests/e2e/driver/sjis_text.hpp"

#include <commctrl.h>

#include <algorithm>

namespace e2e {
namespace {

// Counted in wide characters, so the text area takes 2048 bytes on Windows, added after the
// structure area in kBlockSize.
constexpr int kTextCapacity = 1024; // wide characters
// One structure at the start of the block, the text it points to after it.
constexpr std::size_t kTextOffset =
    std::max({sizeof(LVITEMW), sizeof(LVCOLUMNW), sizeof(LVHITTESTINFO), sizeof(RECT)});
constexpr std::size_t kBlockSize = kTextOffset + kTextCapacity * sizeof(wchar_t);

// These are the state images a check box list view uses: image 1 draws an empty box and image 2 a
// ticked one.
constexpr UINT kUncheckedImage = 1;
constexpr UINT kCheckedImage = 2;

} // namespace

// The block is sized once for the largest structure plus the text area and is kept for the
// object's lifetime.
RemoteListView::RemoteListView(HWND list) : list_(list), remote_(list, kBlockSize) {}

int RemoteListView::Count() const {
    return static_cast<int>(AskWindow(list_, LVM_GETITEMCOUNT, 0, 0));
}

int RemoteListView::TopRow() const {
    return static_cast<int>(AskWindow(list_, LVM_GETTOPINDEX, 0, 0));
}

void RemoteListView::ScrollTo(int row) const {
    // A FALSE lParam asks for the whole row to come into view, not just part of it.
    AskWindow(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// pszText holds an address in the other process, so the list writes the cell's text straight into
// the block, and only those characters are copied back.
std::string RemoteListView::Cell(int row, int column) const {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = static_cast<wchar_t*>(remote_.At(kTextOffset));
    item.cchTextMax = kTextCapacity;
    remote_.Put(item);
    const auto length = AskWindow(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                  reinterpret_cast<LPARAM>(remote_.At()));
    // The returned length is clamped to the buffer, so a negative or oversized answer reads
    // nothing or at most the whole area. For a cell "c2" the length is 2 and two wide characters
    // are read.
    std::wstring text(static_cast<size_t>(std::clamp<LRESULT>(length, 0, kTextCapacity)), L'\0');
    remote_.Read(kTextOffset, text.data(), text.size() * sizeof(wchar_t));
    return ToSjis(text);
}

std::string RemoteListView::ColumnCaption(int column) const {
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT;
    header.pszText = static_cast<wchar_t*>(remote_.At(kTextOffset));
    header.cchTextMax = kTextCapacity;
    remote_.Put(header);
    const wchar_t none = L'\0';
    // A zero is written at the text start first, so a column that gives back no text reads as
    // empty and not as an earlier call's leftovers.
    remote_.Put(none, kTextOffset);
    if (!AskWindow(list_, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(remote_.At()))) {
        return {};
    }
    std::wstring text(kTextCapacity, L'\0');
    remote_.Read(kTextOffset, text.data(), text.size() * sizeof(wchar_t));
    // The whole area is read and then cut at the first zero; if none is found, npos loses to size
    // and the full text is kept.
    text.resize(std::min(text.find(L'\0'), text.size()));
    return ToSjis(text);
}

// LVM_GETITEMSTATE passes the mask by value and returns the bits, so no block is needed here.
UINT RemoteListView::State(int row, UINT mask) const {
    return static_cast<UINT>(AskWindow(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(row), mask));
}

void RemoteListView::SetState(int row, UINT state, UINT mask) const {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    remote_.Put(item);
    AskWindow(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
              reinterpret_cast<LPARAM>(remote_.At()));
}

// Only image 2 counts as checked; image 0, where the row shows no box, and image 1 both read as
// unchecked.
bool RemoteListView::Checked(int row) const {
    return (State(row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) ==
           INDEXTOSTATEIMAGEMASK(kCheckedImage);
}

bool RemoteListView::Selected(int row) const {
    return State(row, LVIS_SELECTED) & LVIS_SELECTED;
}

void RemoteListView::SetChecked(int row, bool checked) const {
    SetState(row, INDEXTOSTATEIMAGEMASK(checked ? kCheckedImage : kUncheckedImage),
             LVIS_STATEIMAGEMASK);
}

void RemoteListView::SetSelected(int row, bool selected) const {
    SetState(row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

std::optional<POINT> RemoteListView::CheckBoxPoint(int row) const {
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    remote_.Put(bounds);
    // LVM_GETITEMRECT reads the kind of rectangle from its left field and overwrites the whole
    // RECT with the row's bounds.
    if (!AskWindow(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(remote_.At()))) {
        return std::nullopt;
    }
    bounds = remote_.Get<RECT>();
    // The box lies at the row's left end; its middle is found by walking across it.
    const LONG y = (bounds.top + bounds.bottom) / 2;
    LONG first = -1;
    LONG last = -1;
    // Starts at 0 when the row begins left of the client area, and scans at most 48 pixels from
    // the row's left end.
    for (LONG x = std::max(bounds.left, LONG{0}); x < bounds.left + 48; ++x) {
        LVHITTESTINFO hit{};
        hit.pt = {x, y};
        remote_.Put(hit);
        const auto found =
            AskWindow(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(remote_.At()));
        hit = remote_.Get<LVHITTESTINFO>();
        // Counts a pixel only when it hits this row's first column on its state icon; the scan
        // stops at the first miss after such a run. A run from 4 to 16 gives x = 10.
        if (found == row && hit.iSubItem == 0 && (hit.flags & LVHT_ONITEMSTATEICON) != 0) {
            first = first < 0 ? x : first;
            last = x;
        } else if (first >= 0) {
            break;
        }
    }
    if (first < 0) {
        return std::nullopt;
    }
    return POINT{(first + last) / 2, y};
}

} // namespace e2e
