/*
 * Turns each finished run's result into a RunReport: the notices to show, in order, and whether
 * the run went through. Refusal wraps one message as the only notice; WentThrough marks success
 * and adds the not-removed note only when some folder remained. Each public function first maps
 * the outcomes that stop a run to their message, then chooses between plain success and a count
 * report from the result's tallies. Only the restore path sets writeErrorLog.
 */
#include "backup/run_reports.hpp"

#include "backup/run_messages.hpp"

namespace stashkit {

namespace {

// Leaves `wentThrough` and `writeErrorLog` false, so every refusal counts as a run that did not go
// through unless the caller changes the report.
RunReport Refusal(std::string text) {
    RunReport report;
    report.notices.push_back({std::move(text), true});
    return report;
}

// A run that went through says only that a folder of the store would not go, if one would
// not: it stops nothing, but the user should know it is there.
RunReport WentThrough(const std::vector<std::string>& notRemoved) {
    RunReport report;
    report.wentThrough = true;
    if (!notRemoved.empty()) {
        report.notices.push_back({NotRemovedNote(notRemoved), true});
    }
    return report;
}

std::string WhyNotRestored(const RestoreRunResult& result, const std::string& source) {
    switch (result.outcome) {
    case RestoreRunResult::Outcome::Busy:
        return kStoreBusy;
    case RestoreRunResult::Outcome::Refused:
        return RefusalMessage(result.step);
    case RestoreRunResult::Outcome::MissingSource:
        return MissingSourceMessage(source);
    case RestoreRunResult::Outcome::NotKept:
        return NotKeptMessage(result.unkept);
    case RestoreRunResult::Outcome::NothingTicked:
    case RestoreRunResult::Outcome::Restored:
        break;
    }
    // NothingTicked ends here; RestoreReportOf calls this only for outcomes other than Restored.
    return kNoTickedRow;
}

} // namespace

RunReport BackupReportOf(const BackupRunResult& result, int listed) {
    using Outcome = BackupRunResult::Outcome;
    switch (result.outcome) {
    case Outcome::Busy:
        return Refusal(kStoreBusy);
    case Outcome::Refused:
        return Refusal(WithNotRemoved(RefusalMessage(result.step), result.notRemoved));
    case Outcome::Stopped:
        return Refusal(WithNotRemoved(kBackupStopped, result.notRemoved));
    case Outcome::DiskFull:
        return Refusal(WithNotRemoved(DiskFullMessage(result.bytesShort), result.notRemoved));
    case Outcome::Rotated:
    case Outcome::Unchanged:
    case Outcome::NoNewGeneration:
        break;
    }
    // NoNewGeneration is reported with the count table even at zero errors, because its
    // generations stayed as they were; Rotated and Unchanged go through only when nothing failed.
    const bool noNewGeneration = result.outcome == Outcome::NoNewGeneration;
    if (result.errors == 0 && !noNewGeneration) {
        return WentThrough(result.notRemoved);
    }
    // The total is `listed`, the rows the backup was given, so the success line reads listed minus
    // errors.
    return Refusal(BackupReport(
        BackupTally{result.errors, listed, result.damaged, result.shared, noNewGeneration},
        result.notRemoved));
}

RunReport RestoreReportOf(const RestoreRunResult& result, const std::string& source) {
    if (result.outcome != RestoreRunResult::Outcome::Restored) {
        return Refusal(WithNotRemoved(WhyNotRestored(result, source), result.notRemoved));
    }
    if (result.stopped) {
        // What was done, and what the undo can take back; failures still go into the log.
        RunReport report = Refusal(RestoreStoppedReport(result.errors, result.tried, result.total));
        // A stopped restore writes the log only when some board failed.
        report.writeErrorLog = result.errors != 0;
        return report;
    }
    if (result.errors == 0) {
        return WentThrough(result.notRemoved); // an earlier run's log stays as it was
    }
    RunReport report = Refusal(RestoreReport(result.errors, result.total, result.notRemoved));
    report.writeErrorLog = true;
    return report;
}

RunReport UndoReportOf(const UndoRunResult& result) {
    switch (result.outcome) {
    case UndoRunResult::Outcome::Busy:
        return Refusal(kStoreBusy);
    case UndoRunResult::Outcome::NothingToUndo:
        return Refusal(kNothingToUndo);
    case UndoRunResult::Outcome::NotStarted:
        return Refusal(UndoNotStartedMessage(result.path));
    case UndoRunResult::Outcome::Undone:
        break;
    }
    // An undo goes through only when failed, changed and infoLeft are all zero; it carries no
    // folders not removed.
    if (result.failed == 0 && result.changed == 0 && result.infoLeft == 0) {
        return WentThrough({});
    }
    return Refusal(
        UndoReport(UndoTallyReport{result.failed, result.changed, result.total, result.infoLeft}));
}

RunReport RecoveryReportOf(const StoreStepResult& recovery) {
    // A recovery that succeeds never sets `wentThrough`, and with nothing left over its report has
    // no notices at all.
    if (recovery.Failed()) {
        return Refusal(WithNotRemoved(RefusalMessage(recovery), recovery.notRemoved));
    }
    RunReport report;
    if (!recovery.notRemoved.empty()) {
        report.notices.push_back({NotRemovedNote(recovery.notRemoved), true});
    }
    return report;
}

} // namespace stashkit
