#pragma once
// The long runs the window works on apart from its own thread: what each one is, in one
// table, and what the window shows of them.

#include "platform/run_control.hpp"
#include "settings/settings.hpp"

#include <optional>
#include <string>

namespace stashkit {

enum class MainButton { Backup, Restore }; // BtnBkup, BtnRest

enum class RunKind { Backup, Restore, Undo, Recovery, DamageCheck };

// Who started a run; only the backup has more than the user's command.
enum class RunStart { Command, AfterNormalEnd, ByHost };

struct RunKindRow {
    RunKind kind;
    // The button a second click on which would start the run again: disabled meanwhile.
    std::optional<MainButton> button;
    // The run writes files: the session's end waits for it, and the settings are not saved
    // under it. A check that only reads may be cut off at any moment.
    bool changesFiles;
    // 中止 and Esc stop it at the next step that can end whole; an undo and the store's
    // settling are not left halfway.
    bool canStop;
    // The run holds the store: the Edit menu's undo item is brought up to date afterwards.
    bool holdsStore;
    // Why the window asks Windows to hold a shutdown back while the run works.
    const char* shutdownReason;
    // What the run does, before its count; and in its phase Preparing, where it has one.
    const char* doing;
    const char* preparing;
    // The report level from which a run the user started ends with its completion message,
    // and that message; nothing for runs that have none.
    std::optional<ReportLevel> completionFrom;
    const char* completion;
};

const RunKindRow& RunKindOf(RunKind kind);

// "バックアップ中… 1,234 / 3,000": what the run does in `phase` and how far it is.
std::string ProgressText(RunKind kind, RunPhase phase, int done, int total);
inline std::string ProgressText(RunKind kind, int done, int total) {
    return ProgressText(kind, RunPhase::Main, done, total);
}

// Whether 中止 and Esc stop the run.
inline bool CanStop(RunKind kind) {
    return RunKindOf(kind).canStop;
}

// Why the window asks Windows to hold a shutdown back while the run works, or nothing for a
// run that may be cut off at any moment (the store's recovery mends it at the next start).
inline std::string EndSessionBlockReason(RunKind kind) {
    return RunKindOf(kind).changesFiles ? RunKindOf(kind).shutdownReason : "";
}

// The completion message a run that went through ends with at `level`, or nothing.
std::optional<std::string> CompletionMessage(RunKind kind, RunStart start, ReportLevel level);

} // namespace stashkit
