#pragma once
// The texts the backup and restore runs show, exactly as the user has always read them.

#include <string>

namespace stashkit {

inline constexpr const char* kCannotDeleteTextFiles = "Can't delete textfiles.";
inline constexpr const char* kNoTickedRow =
    "チェックが入っていません。\r\n書き戻し作業を中止します。";
inline constexpr const char* kInfoKeyCount = "エラー：inf内のDateTimeキーが一つではありません。";
inline constexpr const char* kBackupDone = "バックアップ完了";
inline constexpr const char* kRestoreDone = "書き戻し完了";

// A generation folder could not be made ready; `folder` is the one that stands in the way.
std::string PreparationFailureMessage(const std::string& folder);
// A folder of the store keeps files that are no text files, or subfolders: the oldest
// generation, "<store>\003 を空にして下さい。"
std::string NotEmptyMessage(const std::string& folder);
std::string BackupReport(int errors, int total);
// The report of a run that left the generations as they were, with a line that says so.
std::string BackupReportLeftAsWas(int errors, int total);

std::string MissingSourceMessage(const std::string& sourceFolder);
std::string RestoreReport(int errors, int total);

} // namespace stashkit
