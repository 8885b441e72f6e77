#include "app/win32/board_list_control.hpp"

#include "app/board_cells.hpp"
#include "platform/sjis_path.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/list_columns.hpp"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace stashkit {

namespace {

constexpr ListColumn kColumns[] = {
    {L"板名", 114, LVCFMT_LEFT},
    {L"更新日時", 118, LVCFMT_CENTER},
    {L"バックアップ (001)", 118, LVCFMT_CENTER},
    {L"サーバ", 48, LVCFMT_LEFT},
    {L"フォルダ", 55, LVCFMT_LEFT},
};

constexpr int kListTimeColumn = 1;
// Room beside a cell's text, at 96 DPI, for the list's own margins.
constexpr int kCellPadding = 16;

constexpr UINT kUnchecked = 1; // state image indexes of the check box
constexpr UINT kChecked = 2;

bool IsChecked(UINT state) {
    return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(kChecked);
}

} // namespace

BoardListControl::BoardListControl(HWND form, int id, const DpiScale& scale, DateFormats& formats,
                                   Events events)
    : scale_(scale), formats_(formats), events_(std::move(events)) {
    // Several rows can be selected; headers do not sort, rows keep the order they are given;
    // captions cannot be edited (no LVS_EDITLABELS).
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                        LVS_NOSORTHEADER | LVS_OWNERDATA;
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, 0, 0, 0, 0, form,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form, GWLP_HINSTANCE)),
                            nullptr);
    const DWORD extended = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    ListView_SetExtendedListViewStyleEx(list_, extended, extended);
    // The ticks are ours: the control asks for them whenever it draws or is asked.
    ListView_SetCallbackMask(list_, LVIS_STATEIMAGEMASK);

    AddListColumns(list_, kColumns, scale);
    Subclass(list_);
}

void BoardListControl::Rescale(const DpiScale& scale) {
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        const int width = ListView_GetColumnWidth(list_, column);
        ListView_SetColumnWidth(list_, column, MulDiv(width, scale.Dpi(), scale_.Dpi()));
    }
    scale_ = scale;
}

void BoardListControl::ShowRows(const BoardRows& rows) {
    rows_ = &rows;
    // No WM_SETREDRAW around the changes, and no new count when the number of rows stays:
    // nothing paints before the event ends anyway, and either makes the control measure and
    // paint its scroll bars afresh, which costs more than a reload of ten thousand rows
    // leaves for all its other steps.
    if (ListView_GetItemCount(list_) != static_cast<int>(rows.size())) {
        // Ticking or refreshing cells must not throw the user back to the first row.
        ListView_SetItemCountEx(list_, static_cast<int>(rows.size()), LVSICF_NOSCROLL);
    }
    // The selection follows its rows when they move or go.
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Selected) {
            ListView_SetItemState(list_, static_cast<int>(i), LVIS_SELECTED, LVIS_SELECTED);
        }
    }
    FitMarkedTimes(rows);
    InvalidateRect(list_, nullptr, TRUE);
}

void BoardListControl::FitMarkedTimes(const BoardRows& rows) {
    // The mark of a damaged list goes before its time, which must still show whole: the column
    // grows to the widest such text and is left so. Few rows carry a mark.
    int widest = 0;
    for (const BoardRow& row : rows) {
        if (row.Damaged) {
            const std::wstring text =
                ToWide(CellText(row, kListTimeColumn, formats_, epochEmoticon_));
            widest = std::max(widest, ListView_GetStringWidth(list_, text.c_str()));
        }
    }
    const int needed = widest + scale_(kCellPadding);
    if (widest > 0 && ListView_GetColumnWidth(list_, kListTimeColumn) < needed) {
        ListView_SetColumnWidth(list_, kListTimeColumn, needed);
    }
}

void BoardListControl::ReadSelection(BoardRows& rows) {
    for (BoardRow& row : rows) {
        row.Selected = false;
    }
    int index = -1;
    while ((index = ListView_GetNextItem(list_, index, LVNI_SELECTED)) >= 0) {
        if (static_cast<std::size_t>(index) < rows.size()) {
            rows[static_cast<std::size_t>(index)].Selected = true;
        }
    }
}

void BoardListControl::SelectAllRows() {
    ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
}

void BoardListControl::ScrollToFirstRow() {
    if (ListView_GetItemCount(list_) > 0) {
        ListView_EnsureVisible(list_, 0, FALSE);
    }
}

void BoardListControl::ShowEpochAs(const std::string& emoticon) {
    epochEmoticon_ = emoticon;
}

void BoardListControl::SetBackupColumnCaption(const std::string& caption) {
    constexpr int column = 2;
    std::wstring text = ToWide(caption);
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT;
    header.pszText = text.data();
    SendMessageW(list_, LVM_SETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&header));
}

LRESULT BoardListControl::OnNotify(const NMHDR& header) {
    switch (header.code) {
    case LVN_GETDISPINFOW:
        FillItem(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
        return 0;
    case LVN_ODFINDITEMW: {
        const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(header);
        return FindRowStartingWith(find.lvfi, find.iStart);
    }
    case LVN_ITEMCHANGED: {
        // A tick set from outside the mouse and keyboard paths below (LVM_SETITEMSTATE).
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if ((change.uChanged & LVIF_STATE) == 0 ||
            ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) == 0 ||
            (change.uNewState & LVIS_STATEIMAGEMASK) == 0 || rows_ == nullptr) {
            return 0;
        }
        TickFromOutside(change.iItem, IsChecked(change.uNewState));
        return 0;
    }
    default:
        return 0;
    }
}

void BoardListControl::FillItem(LVITEMW& item) const {
    if (rows_ == nullptr || item.iItem < 0 ||
        static_cast<std::size_t>(item.iItem) >= rows_->size()) {
        return;
    }
    const BoardRow& row = (*rows_)[static_cast<std::size_t>(item.iItem)];
    if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        const std::wstring text = ToWide(CellText(row, item.iSubItem, formats_, epochEmoticon_));
        const std::size_t length =
            std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
        std::wmemcpy(item.pszText, text.data(), length);
        item.pszText[length] = L'\0';
    }
    if ((item.mask & LVIF_STATE) != 0) {
        item.state = (item.state & ~LVIS_STATEIMAGEMASK) |
                     INDEXTOSTATEIMAGEMASK(row.Checked ? kChecked : kUnchecked);
        item.stateMask |= LVIS_STATEIMAGEMASK;
    }
}

LRESULT BoardListControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (TickAtClick(lParam)) {
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            TickWithSpace();
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L' ') {
            return 0; // not a search for rows starting with a blank
        }
        break;
    case WM_KEYUP:
        events_.keyUp(wParam);
        break;
    case LVM_SETITEMSTATE:
        TakeTickSetOnControl(static_cast<int>(wParam), reinterpret_cast<const LVITEMW*>(lParam));
        break;
    default:
        break;
    }
    return DefaultProc(message, wParam, lParam);
}

bool BoardListControl::TickAtClick(LPARAM point) {
    // An owner-data list cannot tick a row by itself: a click on a check box is ours.
    const int row = StateIconAt(point);
    if (row < 0) {
        return false;
    }
    SetFocus(list_);
    Toggle(row);
    return true;
}

void BoardListControl::TickWithSpace() {
    const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    if (focused >= 0) {
        ToggleSelectedWith(focused);
    }
}

void BoardListControl::TakeTickSetOnControl(int row, const LVITEMW* item) {
    // Ticks are callback state, so the control drops a tick set on it without a word; one
    // that another program sets this way is taken here.
    if (item != nullptr && (item->stateMask & LVIS_STATEIMAGEMASK) != 0 &&
        (item->state & LVIS_STATEIMAGEMASK) != 0) {
        TickFromOutside(row, IsChecked(item->state));
    }
}

int BoardListControl::FindRowStartingWith(const LVFINDINFOW& find, int start) const {
    // Typing a board's first letters moves to it, as in any list; an owner-data list leaves
    // the search to its owner.
    if (rows_ == nullptr || rows_->empty() || (find.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 ||
        find.psz == nullptr) {
        return -1;
    }
    const std::string typed = ToSjis(find.psz);
    const bool partial = (find.flags & LVFI_PARTIAL) != 0;
    const std::size_t count = rows_->size();
    const std::size_t first =
        start >= 0 && static_cast<std::size_t>(start) < count ? static_cast<std::size_t>(start) : 0;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (first + step) % count;
        if (step > 0 && index == 0 && (find.flags & LVFI_WRAP) == 0) {
            break;
        }
        const std::string& name = (*rows_)[index].Name;
        const std::string_view head =
            partial ? std::string_view(name).substr(0, typed.size()) : std::string_view(name);
        if (EqualsIgnoreCase(head, typed)) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int BoardListControl::StateIconAt(LPARAM point) const {
    LVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    const int row = ListView_SubItemHitTest(list_, &hit);
    if (row < 0 || hit.iSubItem != 0 || (hit.flags & LVHT_ONITEMSTATEICON) == 0) {
        return -1;
    }
    return row;
}

void BoardListControl::TickFromOutside(int row, bool checked) {
    if (rows_ == nullptr) {
        return;
    }
    if (row < 0) {
        for (std::size_t i = 0; i < rows_->size(); ++i) {
            events_.checked(i, checked);
        }
    } else if (static_cast<std::size_t>(row) < rows_->size()) {
        events_.checked(static_cast<std::size_t>(row), checked);
    }
    InvalidateRect(list_, nullptr, FALSE);
}

void BoardListControl::Toggle(int row) {
    if (rows_ == nullptr || static_cast<std::size_t>(row) >= rows_->size()) {
        return;
    }
    events_.checked(static_cast<std::size_t>(row),
                    !(*rows_)[static_cast<std::size_t>(row)].Checked);
    ListView_RedrawItems(list_, row, row);
}

void BoardListControl::ToggleSelectedWith(int focused) {
    // Space ticks or unticks the focused row and every selected row with it, as Explorer does.
    if (rows_ == nullptr || static_cast<std::size_t>(focused) >= rows_->size()) {
        return;
    }
    const bool checked = !(*rows_)[static_cast<std::size_t>(focused)].Checked;
    events_.checked(static_cast<std::size_t>(focused), checked);
    int index = -1;
    while ((index = ListView_GetNextItem(list_, index, LVNI_SELECTED)) >= 0) {
        events_.checked(static_cast<std::size_t>(index), checked);
    }
    InvalidateRect(list_, nullptr, FALSE);
}

} // namespace stashkit
