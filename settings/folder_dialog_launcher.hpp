#pragma once

#include "settings/settings.hpp"

namespace stashkit {

// Shows the folder settings dialog modally over the main window. On OK the dialog has put
// the accepted paths into `settings`. `firstStart`: the main window is still being created,
// so the dialog is captioned for the first start and centred on the screen.
class FolderDialogLauncher {
public:
    virtual ~FolderDialogLauncher() = default;
    virtual bool ShowFolderDialog(Settings& settings, bool firstStart) = 0;
};

} // namespace stashkit
