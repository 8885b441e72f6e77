#pragma once
// The long runs the window works on apart from its own thread, and what it shows of them.

#include "platform/run_control.hpp"

#include <string>

namespace stashkit {

enum class RunKind { Backup, Restore, Undo, Recovery, DamageCheck };

// "バックアップ中… 1,234 / 3,000": what the run does and how far it is.
std::string ProgressText(RunKind kind, int done, int total);
// The same in a phase of the run: "書き戻しの準備中… 12 / 2,000" while a restore keeps what it
// will replace.
std::string ProgressText(RunKind kind, RunPhase phase, int done, int total);

// Whether 中止 and Esc stop the run: an undo and the store's settling are not left halfway.
bool CanStop(RunKind kind);

// Why the window asks Windows to hold a shutdown back while the run works, or nothing for a
// run that may be cut off at any moment (the store's recovery mends it at the next start).
std::string EndSessionBlockReason(RunKind kind);

} // namespace stashkit
