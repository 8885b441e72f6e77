#include "app/win32/board_list_control.hpp"

#include <commctrl.h>

namespace stashkit {

namespace {

struct Column {
    const wchar_t* caption;
    int width;
    int format;
};

constexpr Column kColumns[] = {
    {L"板名", 114, LVCFMT_LEFT},
    {L"更新日時", 118, LVCFMT_CENTER},
    {L"バックアップ (001)", 118, LVCFMT_CENTER},
    {L"サーバ", 48, LVCFMT_LEFT},
    {L"フォルダ", 55, LVCFMT_LEFT},
};

} // namespace

HWND CreateBoardListControl(HWND form, int id, const DpiScale& scale) {
    // Several rows can be selected; headers do not sort, rows keep the order they are given;
    // captions cannot be edited (no LVS_EDITLABELS).
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
    HWND list = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, 0, 0, 0, 0, form,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form, GWLP_HINSTANCE)), nullptr);
    const DWORD extended = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    ListView_SetExtendedListViewStyleEx(list, extended, extended);

    int index = 0;
    for (const Column& column : kColumns) {
        LVCOLUMNW spec{};
        spec.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        spec.fmt = column.format;
        spec.cx = scale(column.width);
        spec.pszText = const_cast<wchar_t*>(column.caption);
        spec.iSubItem = index;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&spec));
        ++index;
    }
    return list;
}

} // namespace stashkit
