#include "backup/restore_run.hpp"

#include "backup/backup_store.hpp"
#include "backup/info_file.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/app_error.hpp"
#include "platform/sjis_path.hpp"

#include <algorithm>
#include <optional>

namespace stashkit {

int CountTickedRows(const BoardRows& rows) {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const BoardRow& row) { return row.Checked; }));
}

int RestoreTickedRows(const BoardRows& rows, const RestorePorts& ports,
                      const std::string& sourceFolder, const std::string& hostLogDir,
                      const std::set<std::string>& sharedNames, ErrorLog& log) {
    int errors = 0;
    for (const BoardRow& row : rows) {
        if (!row.Checked) {
            continue;
        }
        const std::optional<std::string> name = BackupFileName(row);
        const std::optional<std::string> target = ThreadListPath(row, hostLogDir);
        const std::string backup = name ? JoinPath(sourceFolder, *name) : std::string();
        const bool shared = name && sharedNames.count(ports.files.NameKey(*name)) != 0;
        if (!target || backup.empty() || shared || !ports.files.FileExists(backup)) {
            ++errors;
            log.AddNotFound(row.Name, name.value_or(std::string()));
            continue;
        }
        if (ports.files.ReplaceWithCopy(backup, *target) != 0) {
            ++errors;
            log.AddWriteError(row.Name, *target);
            continue;
        }
        try {
            if (!BackdateInfoFile(ports.files, ports.boxes, ports.formats, *target)) {
                ++errors;
            }
        } catch (const AppError& error) {
            // The thread list is back; only this board's info file is left as it was.
            ShowErrorReport(ports.boxes, error.what());
            ++errors;
        }
    }
    return errors;
}

} // namespace stashkit
