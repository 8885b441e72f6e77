/*
 * Builds the text of one board-list cell from a row and a column index, with TimeCellText shared
 * by both time columns here and by the history window's time column.
 */
#include "app/board_cells.hpp"

#include "boards/board_list.hpp"

namespace stashkit {

std::string TimeCellText(std::optional<PackedTime> time, DateFormats& formats,
                         const std::string& epochEmoticon) {
    if (!time) {
        return std::string();
    }
    if (*time == kEpoch && !epochEmoticon.empty()) {
        return epochEmoticon;
    }
    const std::optional<DateTime> value = UnpackTime(*time);
    return value ? DisplayText(formats, *value) : kNotFound;
}

std::string CellText(const BoardRow& row, int column, DateFormats& formats,
                     const std::string& epochEmoticon) {
    switch (column) {
    case 0:
        return row.Name;
    case 1:
        // A damaged row gets the mark and no emoticon, so an epoch list time there shows as a
        // date.
        if (row.Damaged) {
            return std::string(kDamagedMark) + " " + TimeCellText(row.ListTime, formats);
        }
        return TimeCellText(row.ListTime, formats, epochEmoticon);
    case 2:
        return TimeCellText(row.BackupTime, formats);
    case 3:
        return row.Server;
    // Every column other than 0 to 3, including an out-of-range one, gives the folder.
    default:
        return row.Folder;
    }
}

} // namespace stashkit
