/*
 * Renders a backup world as one block of text: the rows, then the view and settings, then
 * counters, then every path on the in-memory drive with its bytes, so two states compare as
 * strings.
 */
#include "tests/support/world_state.hpp"

#include <sstream>

namespace stashkit::testing {

std::string StateOf(BackupWorld& world) {
    std::ostringstream state;
    for (const BoardRow& row : world.window.Rows()) {
        // An absent time prints as 0, so it reads the same as a zero time.
        state << row.Name << " | " << row.ListTime.value_or(0) << " | "
              << row.BackupTime.value_or(0) << " | " << row.Checked << "\n";
    }
    state << "shown " << world.view.showCount << ", selected";
    for (std::size_t row : world.view.selected) {
        state << " " << row;
    }
    const Settings& settings = world.window.CurrentSettings();
    state << "\nsettings " << settings.StartDelay << " " << settings.AgeFilter << " "
          << static_cast<int>(settings.Report) << " " << settings.AutoBackup << settings.LaunchHost
          << settings.ConfirmExit << " " << settings.HostExePath << " " << settings.HostLogDir
          << ", source " << world.window.RestoreSource() << ", marks";
    for (const auto& [item, checked] : world.view.checked) {
        state << " " << item << "=" << checked;
    }
    state << ", enabled";
    for (const auto& [item, enabled] : world.view.enabled) {
        state << " " << item << "=" << enabled;
    }
    state << "\ntimer " << world.view.timerEnabled << ", close " << world.view.closeRequests
          << ", started " << world.shell.calls.size() << ", dialogs " << world.dialog.calls.size()
          << ", boxes " << world.boxes.shown.size() << ", file steps " << world.files.operations;
    for (const std::string& path : world.files.Tree("C:")) {
        state << "\n" << path;
        // A path ending in a backslash is a folder and gets no bytes; Tree gives paths without the
        // drive, so "C:\\" is put back before reading.
        if (path.back() != '\\') {
            state << " = " << world.files.Bytes("C:\\" + path);
        }
    }
    return state.str();
}

} // namespace stashkit::testing
