/*
 * Inserts each column into the list view in the order given, using its position both as the
 * insertion index and as its subitem, so column n shows subitem n, with its designed width passed
 * through the DPI scale.
 */
#include "platform/win32/list_columns.hpp"

#include <commctrl.h>

namespace stashkit {

void AddListColumns(HWND list, std::span<const ListColumn> columns, const DpiScale& scale) {
    int index = 0;
    for (const ListColumn& column : columns) {
        LVCOLUMNW header{};
        header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        header.fmt = column.format;
        header.cx = scale(column.width);
        header.pszText = const_cast<wchar_t*>(column.caption);
        header.iSubItem = index;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&header));
        ++index;
    }
}

} // namespace stashkit
