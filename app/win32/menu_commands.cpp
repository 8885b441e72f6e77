/*
 * Maps the logic's commands to the main menu's resource ids and back through one table in which
 * each entry sits at the index of its own command. Going from an id to a command searches the
 * table; going from a command to an id indexes it directly, and the compile-time check below is
 * what makes that indexing sound.
 */
#include "app/win32/menu_commands.hpp"

#include "resources/resource_ids.h"

#include <array>
#include <cstddef>

namespace stashkit {

namespace {

// One table entry: a command and the resource id of the menu item that issues it.
struct MenuItem {
    Command command;
    int itemId;
};

// In the order of the commands, so that a command is its own index.
constexpr std::array kMenuItems{
    MenuItem{Command::Reload, IDM_F_GETBD},
    MenuItem{Command::SortForRestore, IDM_F_SORTFORRESTORE},
    MenuItem{Command::Exit, IDM_F_EXIT},
    MenuItem{Command::TickSelected, IDM_E_CHECK},
    MenuItem{Command::UntickSelected, IDM_E_UNCHECK},
    MenuItem{Command::Backup, IDM_E_BACKUP},
    MenuItem{Command::Restore, IDM_E_RESTORE},
    MenuItem{Command::UndoRestore, IDM_E_UNDORESTORE},
    MenuItem{Command::BoardHistory, IDM_E_HISTORY},
    MenuItem{Command::ViewHalfHour, IDM_V_HALF},
    MenuItem{Command::View1Hour, IDM_V_1H},
    MenuItem{Command::View3Hours, IDM_V_3H},
    MenuItem{Command::View6Hours, IDM_V_6H},
    MenuItem{Command::View24Hours, IDM_V_24H},
    MenuItem{Command::View72Hours, IDM_V_72H},
    MenuItem{Command::ViewAll, IDM_V_ALL},
    MenuItem{Command::AutoBackup, IDM_T_AUTOBU},
    MenuItem{Command::LaunchHost, IDM_T_QUILEXEC},
    MenuItem{Command::ConfirmExit, IDM_T_CONFIRM},
    MenuItem{Command::ReportAlways, IDM_T_REPORT_ALWAYS},
    MenuItem{Command::ReportAutoBuOnly, IDM_T_REPORT_AUTOBUONLY},
    MenuItem{Command::ReportQuilOnly, IDM_T_REPORT_QUILONLY},
    MenuItem{Command::ReportRstOnly, IDM_T_REPORT_RSTONLY},
    MenuItem{Command::ReportNone, IDM_T_REPORT_NONE},
    MenuItem{Command::RestoreFrom001, IDM_T_RESTSRC_001},
    MenuItem{Command::RestoreFrom002, IDM_T_RESTSRC_002},
    MenuItem{Command::RestoreFrom003, IDM_T_RESTSRC_003},
    MenuItem{Command::FolderSettings, IDM_T_SETDIR},
    MenuItem{Command::ViewAllBoards, IDM_H_VIEWALLBOARD},
    MenuItem{Command::StartHost, IDM_H_QUIL},
    MenuItem{Command::About, IDM_H_ABOUT},
};

// A radio group is a run of neighbouring ids in the menu as in the commands.
constexpr bool InCommandOrder() {
    // Each entry's command value must equal its position; for example, Exit is the third entry, so
    // its value must be 2.
    for (std::size_t i = 0; i < kMenuItems.size(); ++i) {
        if (static_cast<std::size_t>(kMenuItems[i].command) != i) {
            return false;
        }
    }
    // The count check also makes sure that every counted command has an entry, not only that the
    // listed ones are in order.
    return kMenuItems.size() == kCommandCount;
}
// Stops the build if an entry is inserted out of order or a new command gets no menu item.
static_assert(InCommandOrder());

} // namespace

// Linear search that returns the first entry whose id matches; an id that is in no entry gives
// nullopt.
std::optional<Command> CommandOfMenuItem(int itemId) {
    for (const MenuItem& item : kMenuItems) {
        if (item.itemId == itemId) {
            return item.command;
        }
    }
    return std::nullopt;
}

// Indexes the table without searching, which holds for any command counted by kCommandCount
// because of the static_assert above.
unsigned MenuItemOf(Command command) {
    return static_cast<unsigned>(kMenuItems[static_cast<std::size_t>(command)].itemId);
}

} // namespace stashkit
