#pragma once
// The backup store beside Stashkit's program file: "backup" with the generations "001"
// (newest), "002" and "003", one file per board in each.

#include "boards/board_row.hpp"
#include "platform/file_system.hpp"

#include <array>
#include <optional>
#include <set>
#include <string>

namespace stashkit {

inline constexpr int kGenerations = 3;
inline constexpr int kRotationSlots = 3;

// A run fills a new generation in `staging` before it takes the place of "001", so a
// half-filled one is never mistaken for a backup. The oldest generation is moved to `retired`
// when the complete new one is about to take its place, and deleted once that one stands: a
// `retired` beside its own `staging` tells that the staging folder is complete. A run uses a
// slot whose two folders are both free, so a folder of an earlier run that could not be
// removed (a file in it held open) is never filled again or taken for a sign.
struct RotationSlot {
    std::string staging;
    std::string retired;
};

// The store's folders and the restore's error log, worked out once from the program's path.
// Undo() keeps what the last restore replaced; it is no generation, and the rotation and its
// recovery leave it alone, as they leave the lock file.
class BackupStore {
public:
    explicit BackupStore(const std::string& exePath);

    const std::string& Folder() const { return folder_; }
    // <store>\00<generation>, 1 (newest) to kGenerations
    const std::string& Generation(int generation) const;
    // "staging" and "retired", then "staging-2" and "retired-2", and so on.
    const std::array<RotationSlot, kRotationSlots>& Slots() const { return slots_; }
    const std::string& Staging() const { return slots_[0].staging; }
    const std::string& Retired() const { return slots_[0].retired; }
    // <store>\undo
    const std::string& Undo() const { return undo_; }
    // <store>\undo-next: what a restore keeps before it replaces anything, which takes the
    // place of the undo only when the restore replaces its first list.
    const std::string& NextUndo() const { return nextUndo_; }
    // <store>\undo-old: the undo of the restore before, set aside while the next one takes
    // its place.
    const std::string& OldUndo() const { return oldUndo_; }
    // <store>\Stashkit.lock: held open by the run that holds the store, and gone afterwards.
    const std::string& LockFile() const { return lockFile_; }
    // "ErrorLog.txt" beside the program file
    const std::string& ErrorLogPath() const { return errorLog_; }

    // Creates the store folder and its generations unless the store folder is there already.
    // The first failure's code, or 0.
    SystemError CreateIfMissing(FileSystem& files) const;

private:
    std::string folder_;
    std::array<std::string, kGenerations> generations_;
    std::array<RotationSlot, kRotationSlots> slots_;
    std::string undo_;
    std::string nextUndo_;
    std::string oldUndo_;
    std::string lockFile_;
    std::string errorLog_;
};

// "001", "002" or "003"
std::string GenerationName(int generation);

// The row's Folder with every "\" replaced by "_", then ".txt"; nothing for a row without a
// location, whose folder text must not name a file either.
std::optional<std::string> BackupFileName(const BoardRow& row);

// Where a board's backup file of the name `backupName` lies in `generationFolder`: a
// generation, a staging folder filled as one, or a folder laid out like one.
std::string BackupFilePath(const std::string& generationFolder, const std::string& backupName);

// The backup file names (by the file system's key of each) that two or more different boards
// of `boards` share, so that one generation holds only one of their thread lists.
std::set<std::string> SharedBackupNames(FileSystem& files, const BoardRows& boards);

// The same over the listed rows and every board of the catalogue of the Quillby at
// `hostExePath`: the list may show fewer boards than the catalogue holds (the age filter), and
// a board it hides may be the one whose list a shared backup file holds. A catalogue that
// cannot be read in full is compared as far as it was read.
std::set<std::string> SharedNamesOfCatalogue(FileSystem& files, BoardRows listed,
                                             const std::string& hostExePath);

} // namespace stashkit
