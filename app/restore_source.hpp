#pragma once
// The generation restores come from, and the list's backup column, which shows what a restore
// from it would bring back. Every start begins with "001": the choice is not saved.

#include "app/command.hpp"
#include "app/board_list_view.hpp"
#include "app/window_view.hpp"
#include "backup/backup_store.hpp"
#include "boards/board_row.hpp"
#include "platform/file_system.hpp"

#include <map>
#include <string>

namespace stashkit {

class RestoreSource {
public:
    RestoreSource(WindowView& window, BoardListView& list, FileSystem& files,
                  const BackupStore& store)
        : window_(window), list_(list), files_(files), store_(store) {}

    int Generation() const { return generation_; }
    const std::string& Folder() const { return store_.Generation(generation_); }

    // One of the items "001" to "003": the radio mark moves there.
    void Select(Command item);

    // Each row's backup cell from the chosen generation's files, and the column's caption.
    void FillColumn(BoardRows& rows);
    // The same after a backup run, which knows the times of what it wrote into "001"; under
    // Wine each file looked up again costs a scan of its folder.
    void FillColumnAfterBackup(BoardRows& rows, const std::map<std::string, PackedTime>& newest);

private:
    WindowView& window_;  // the radio mark of the Settings menu
    BoardListView& list_; // the backup column's caption
    FileSystem& files_;
    const BackupStore& store_;
    int generation_ = 1;
};

} // namespace stashkit
