/*
 * Answers every question about a run kind from one table row: its button, whether it writes files
 * or can stop, its shutdown reason, its progress wording and its completion message. ProgressText
 * and CompletionMessage build their text from the row that RunKindOf looks up.
 */
#include "app/run_kinds.hpp"

#include "backup/run_messages.hpp"

#include <array>
#include <cstddef>

namespace stashkit {

namespace {

constexpr const char* kBackingUp = "バックアップ中です";
constexpr const char* kRestoring = "書き戻し中です";

// One row a run kind, in the order of RunKind.
const std::array<RunKindRow, 5> kRunKinds{{
    {RunKind::Backup, MainButton::Backup, true, true, true, kBackingUp, "バックアップ中…", nullptr,
     ReportLevel::ReportAlways, kBackupDone},
    {RunKind::Restore, MainButton::Restore, true, true, true, kRestoring, "書き戻し中…",
     "書き戻しの準備中…", ReportLevel::ReportRstOnly, kRestoreDone},
    {RunKind::Undo, MainButton::Restore, true, false, true, kRestoring, "書き戻しの取り消し中…",
     nullptr, ReportLevel::ReportRstOnly, kUndoDone},
    {RunKind::Recovery, std::nullopt, true, false, true, kBackingUp,
     "バックアップフォルダを確認中…", nullptr, std::nullopt, ""},
    {RunKind::DamageCheck, std::nullopt, false, true, false, "", "スレッド一覧を確認中…", nullptr,
     std::nullopt, ""},
}};

// 1234567 as "1,234,567", as Windows shows counts of files.
std::string Grouped(int number) {
    std::string digits = std::to_string(number < 0 ? 0 : number);
    // Commas go in from the right every three digits while a digit stays in front: "1234567"
    // inserts at 4, then at 1, giving "1,234,567". A negative number shows as "0".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

} // namespace

const RunKindRow& RunKindOf(RunKind kind) {
    // The kind's enum value is the index, so the table's rows must keep RunKind's order and grow
    // with it.
    const RunKindRow& row = kRunKinds[static_cast<std::size_t>(kind)];
    return row;
}

std::string ProgressText(RunKind kind, RunPhase phase, int done, int total) {
    const RunKindRow& row = RunKindOf(kind);
    // Only a row with its own preparing text uses it; in the Preparing phase every other kind
    // shows its main text.
    std::string text =
        phase == RunPhase::Preparing && row.preparing != nullptr ? row.preparing : row.doing;
    // With no known total the text goes out without a count.
    if (total > 0) {
        text += " " + Grouped(done) + " / " + Grouped(total);
    }
    return text;
}

std::optional<std::string> CompletionMessage(RunKind kind, RunStart start, ReportLevel level) {
    const RunKindRow& row = RunKindOf(kind);
    if (!row.completionFrom) {
        return std::nullopt;
    }
    // The backup that follows Quillby's normal end, or that Quillby asked for, reports at
    // levels of its own.
    ReportLevel from = *row.completionFrom;
    // Who started the run overrides the row's own level for any kind that has a message: after
    // Quillby's normal end the threshold is ReportAutoBuOnly, for a run Quillby asked for it is
    // ReportQuilOnly.
    if (start == RunStart::AfterNormalEnd) {
        from = ReportLevel::ReportAutoBuOnly;
    } else if (start == RunStart::ByHost) {
        from = ReportLevel::ReportQuilOnly;
    }
    // Relies on ReportLevel's order: a setting below the threshold stays silent.
    if (level < from) {
        return std::nullopt;
    }
    return std::string(row.completion);
}

} // namespace stashkit
