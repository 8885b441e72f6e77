/*
 * Gives each run kind its progress wording, whether 中止 stops it and the reason shown while a
 * shutdown is held back, each chosen by a switch over the kind. ProgressText adds a grouped count
 * whenever the total is known.
 */
#include "app/run_progress.hpp"

namespace stashkit {

namespace {

// 1234567 as "1,234,567", as Windows shows counts of files.
std::string Grouped(int number) {
    std::string digits = std::to_string(number < 0 ? 0 : number);
    // With four digits the loop starts at 1: "1234" becomes "1,234"; three or fewer digits get no
    // comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

const char* Doing(RunKind kind) {
    switch (kind) {
    case RunKind::Backup:
        return "バックアップ中…";
    case RunKind::Restore:
        return "書き戻し中…";
    case RunKind::Undo:
        return "書き戻しの取り消し中…";
    case RunKind::Recovery:
        return "バックアップフォルダを確認中…";
    case RunKind::DamageCheck:
        return "スレッド一覧を確認中…";
    }
    return "";
}

} // namespace

std::string ProgressText(RunKind kind, int done, int total) {
    return ProgressText(kind, RunPhase::Main, done, total);
}

std::string ProgressText(RunKind kind, RunPhase phase, int done, int total) {
    // Only a restore has its own wording for the Preparing phase; any other kind shows its main
    // text in every phase.
    std::string text = phase == RunPhase::Preparing && kind == RunKind::Restore
                           ? "書き戻しの準備中…"
                           : Doing(kind);
    if (total > 0) {
        text += " " + Grouped(done) + " / " + Grouped(total);
    }
    return text;
}

bool CanStop(RunKind kind) {
    // Undo and Recovery are left out, so they run to the end once started.
    return kind == RunKind::Backup || kind == RunKind::Restore || kind == RunKind::DamageCheck;
}

std::string EndSessionBlockReason(RunKind kind) {
    switch (kind) {
    case RunKind::Backup:
    case RunKind::Recovery:
        return "バックアップ中です";
    case RunKind::Restore:
    case RunKind::Undo:
        return "書き戻し中です";
    case RunKind::DamageCheck:
        // A damage check only reads, so it gets an empty reason and no shutdown is held back for
        // it.
        break;
    }
    return std::string();
}

} // namespace stashkit
