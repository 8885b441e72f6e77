#include "backup/backup_store.hpp"

#include "platform/sjis_path.hpp"

#include <map>

namespace stashkit {

std::string BackupStorePath(const std::string& exePath) {
    return ExcludeTrailingBackslash(ExtractFilePath(exePath)) + "\\backup";
}

std::string GenerationPath(const std::string& exePath, int generation) {
    return GenerationFolder(BackupStorePath(exePath), generation);
}

std::string GenerationFolder(const std::string& storePath, int generation) {
    return storePath + "\\" + GenerationName(generation);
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

std::set<std::string> SharedBackupNames(FileSystem& files, const BoardRows& boards) {
    // A board listed twice (or in two letter cases) is one thread list, not two boards.
    std::map<std::string, std::set<std::string>> locationsByName;
    for (const BoardRow& board : boards) {
        if (const std::optional<std::string> name = BackupFileName(board)) {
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
