#pragma once
// The texts the backup and restore runs show, exactly as the user has always read them.

#include "backup/generation_rotation.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace stashkit {

inline constexpr const char* kCannotDeleteTextFiles = "Can't delete textfiles.";
inline constexpr const char* kNoTickedRow =
    "チェックが入っていません。\r\n書き戻し作業を中止します。";
inline constexpr const char* kInfoKeyCount = "エラー：inf内のDateTimeキーが一つではありません。";
inline constexpr const char* kBackupDone = "バックアップ完了";
inline constexpr const char* kRestoreDone = "書き戻し完了";
inline constexpr const char* kBackupStopped =
    "バックアップを中止しました。\r\nバックアップフォルダ (001～003) は前回のまま残してあります。";
inline constexpr const char* kNotRemovedHeading =
    "次のフォルダを削除できませんでした。次回、もう一度削除を試みます。";
inline constexpr const char* kUndoQuestionCaption = "Stashkit - 書き戻しの取り消し";
inline constexpr const char* kUndoQuestion =
    "前回の書き戻しを取り消して、書き戻す前のスレッド一覧に戻しますか？";
inline constexpr const char* kUndoDone = "書き戻しの取り消し完了";
inline constexpr const char* kNothingToUndo = "取り消せる書き戻しがありません。";
inline constexpr const char* kStoreBusy = "別の Stashkit がバックアップフォルダを使用中です。\r\n"
                                          "しばらく待ってから、もう一度行ってください。";

// A generation folder could not be made ready; `folder` is the one that stands in the way.
std::string PreparationFailureMessage(const std::string& folder);
// A folder of the store keeps files that are no text files, or subfolders: the oldest
// generation, "<store>\003 を空にして下さい。"
std::string NotEmptyMessage(const std::string& folder);
// Why the store could not be made ready, as the user has always read it.
std::string RefusalMessage(const StoreStepResult& step);

// The disk of the store had no room for a new generation, `bytesShort` bytes too few: the
// megabytes in whole numbers, rounded up.
std::string DiskFullMessage(std::uint64_t bytesShort);

// What a backup run with errors reports.
struct BackupTally {
    int errors = 0;
    int total = 0;
    int damaged = 0;              // lists that looked damaged and kept their previous backup
    int shared = 0;               // rows whose backup file name another board shares
    bool noNewGeneration = false; // the generations stayed as they were
};
// The counts, then a line for each of the tally's findings, then the folders of the store that
// could not be removed.
std::string BackupReport(const BackupTally& tally, const std::vector<std::string>& notRemoved = {});

// A restore the user stopped: how many of the ticked boards it wrote back, whole, and how many
// it left as they were.
std::string RestoreStoppedReport(int errors, int tried, int total);

std::string MissingSourceMessage(const std::string& sourceFolder);
// The counts, then the folders of the store that could not be removed.
std::string RestoreReport(int errors, int total, const std::vector<std::string>& notRemoved = {});

// The folders of the store that a run could not remove and the next one tries again, under one
// plain line; empty when there is none.
std::string NotRemovedNote(const std::vector<std::string>& folders);
// `message` (a run's report or its completion message) with the note below it.
std::string WithNotRemoved(std::string message, const std::vector<std::string>& folders);
// What the restore would replace could not be kept for its undo: `path` is the file.
std::string NotKeptMessage(const std::string& path);

// What an undo with lists left alone or failed reports.
struct UndoTallyReport {
    int failed = 0;
    int changed = 0; // written since the restore, so left as they are
    int total = 0;
    int infoLeft = 0; // lists put back whose info file was written since and left as it is
};
std::string UndoReport(const UndoTallyReport& tally);
// The undo could not begin: `path` could not be read or written.
std::string UndoNotStartedMessage(const std::string& path);

} // namespace stashkit
