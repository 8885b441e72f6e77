#pragma once
// The columns of a list view in report view, as designed at 96 DPI.

#include "platform/win32/dpi_scale.hpp"
#include "platform/win32/win32_api.hpp"

#include <span>

namespace stashkit {

struct ListColumn {
    const wchar_t* caption;
    int width;  // at 96 DPI
    int format; // LVCFMT_LEFT, LVCFMT_CENTER or LVCFMT_RIGHT
};

// Inserts `columns` into `list`, in order, their widths made for `scale`.
void AddListColumns(HWND list, std::span<const ListColumn> columns, const DpiScale& scale);

} // namespace stashkit
