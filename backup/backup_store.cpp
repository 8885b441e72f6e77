/*
 * Works out every path of the store once from the program's path, creates the store folder with
 * its generation folders when it is absent, and turns board rows into backup file names.
 * BackupFileName flattens a row's Folder into one file name. SharedBackupNames groups boards by
 * the file system's key of that name and reports the names reached from more than one
 * server-and-folder location. SharedNamesOfCatalogue runs the same check over the listed rows
 * together with whatever part of the catalogue could be read.
 */
#include "backup/backup_store.hpp"

#include "backup/error_log.hpp"
#include "boards/board_catalogue.hpp"
#include "platform/app_error.hpp"
#include "platform/sjis_path.hpp"

#include <map>

namespace stashkit {

// The later paths are joined onto folder_, which is declared first among the members and so is
// already set when they are built.
BackupStore::BackupStore(const std::string& exePath)
    : folder_(ExcludeTrailingBackslash(ExtractFilePath(exePath)) + "\\backup"),
      undo_(JoinPath(folder_, "undo")), nextUndo_(JoinPath(folder_, "undo-next")),
      oldUndo_(JoinPath(folder_, "undo-old")), lockFile_(JoinPath(folder_, "Stashkit.lock")),
      errorLog_(JoinPath(ExtractFilePath(exePath), kErrorLogName)) {
    for (int generation = 1; generation <= kGenerations; ++generation) {
        generations_[static_cast<std::size_t>(generation - 1)] =
            JoinPath(folder_, GenerationName(generation));
    }
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        const std::string suffix = slot == 0 ? "" : "-" + std::to_string(slot + 1);
        slots_[slot] = {JoinPath(folder_, "staging" + suffix),
                        JoinPath(folder_, "retired" + suffix)};
    }
}

const std::string& BackupStore::Generation(int generation) const {
    // at() throws std::out_of_range outside 1 to kGenerations: generation 0 becomes a huge size_t
    // index rather than a negative one.
    return generations_.at(static_cast<std::size_t>(generation - 1));
}

SystemError BackupStore::CreateIfMissing(FileSystem& files) const {
    // A store folder that already exists is taken as it is, and generation folders missing inside
    // it are not created here.
    if (files.FolderExists(folder_)) {
        return 0;
    }
    if (const SystemError error = files.CreateFolder(folder_); error != 0) {
        return error;
    }
    // After a failure, the folders made before it are left in place.
    for (const std::string& generation : generations_) {
        if (const SystemError error = files.CreateFolder(generation); error != 0) {
            return error;
        }
    }
    return 0;
}

std::string GenerationName(int generation) {
    return "00" + std::to_string(generation);
}

std::optional<std::string> BackupFileName(const BoardRow& row) {
    if (!row.HasLocation) {
        return std::nullopt;
    }
    std::string name;
    name.reserve(row.Folder.size() + 4);
    for (std::size_t i = 0; i < row.Folder.size(); ++i) {
        const char byte = row.Folder[i];
        // Each lead byte carries its trail byte with it, so only a backslash that stands alone
        // becomes "_"; for example Folder "news\4vip" gives "news_4vip.txt".
        if (IsSjisLeadByte(static_cast<unsigned char>(byte)) && i + 1 < row.Folder.size()) {
            // A second byte 0x5C belongs to its character (表 is 95 5C).
            name += byte;
            name += row.Folder[++i];
        } else {
            name += byte == '\\' ? '_' : byte;
        }
    }
    return name + ".txt";
}

std::string BackupFilePath(const std::string& generationFolder, const std::string& backupName) {
    return JoinPath(generationFolder, backupName);
}

std::set<std::string> SharedBackupNames(FileSystem& files, const BoardRows& boards) {
    // A board listed twice (or in two letter cases) is one thread list, not two boards.
    std::map<std::string, std::set<std::string>> locationsByName;
    for (const BoardRow& board : boards) {
        if (const std::optional<std::string> name = BackupFileName(board)) {
            // Folders "a\b" and "a_b" on the same server both map to "a_b.txt" but are two
            // locations, so that name counts as shared.
            locationsByName[files.NameKey(*name)].insert(
                files.NameKey(board.Server + '\\' + board.Folder));
        }
    }
    std::set<std::string> shared;
    for (const auto& [name, locations] : locationsByName) {
        if (locations.size() > 1) {
            shared.insert(name);
        }
    }
    return shared;
}

} // namespace stashkit

namespace stashkit {

// `listed` is taken by value, so the catalogue rows read into it leave the caller's list as it
// was.
std::set<std::string> SharedNamesOfCatalogue(FileSystem& files, BoardRows listed,
                                             const std::string& hostExePath) {
    try {
        // Only AppError is caught here; any other exception reaches the caller.
        ReadAllBoardFiles(files, hostExePath, listed);
    } catch (const AppError&) {
        // The rows read so far and the listed ones are all that can be compared.
    }
    return SharedBackupNames(files, listed);
}

} // namespace stashkit
