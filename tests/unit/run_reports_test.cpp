// What each run over the store shows once it has ended, from its result alone.

#include "backup/run_reports.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stashkit {
namespace {

// Fails the test on any notice not marked plain, so every report checked here holds plain text
// only.
std::vector<std::string> Texts(const RunReport& report) {
    std::vector<std::string> texts;
    for (const RunNotice& notice : report.notices) {
        EXPECT_TRUE(notice.plain);
        texts.push_back(notice.text);
    }
    return texts;
}

// The same busy text is expected from a backup and from a restore.
const std::string kBusy = "別の Stashkit がバックアップフォルダを使用中です。";

// The report's one message starts with `start`; nullptr: it has none.
void ExpectOneStartingWith(const RunReport& report, const char* start) {
    const std::vector<std::string> texts = Texts(report);
    if (start == nullptr) {
        EXPECT_TRUE(texts.empty());
        return;
    }
    ASSERT_EQ(texts.size(), 1U);
    // An empty start matches any text, so rows with "" only require exactly one message. ASSERT_EQ
    // stops before texts[0] is read when the count differs.
    EXPECT_EQ(texts[0].compare(0, std::string(start).size(), start), 0) << texts[0];
}

TEST(RunReportsTest, BackupOutcomes) {
    using O = BackupRunResult::Outcome;
    const struct {
        O outcome;
        int errors;
        std::vector<std::string> notRemoved;
        const char* starts; // the first message's start; nullptr: none
        bool wentThrough;
    } cases[] = {
        {O::Rotated, 0, {}, nullptr, true},
        {O::Unchanged, 0, {}, nullptr, true},
        {O::Rotated, 0, {"C:\\s\\backup\\retired"}, "", true}, // the note alone
        {O::Rotated, 2, {}, "全てをバックアップできませんでした。", false},
        {O::NoNewGeneration, 0, {}, "全てをバックアップできませんでした。", false},
        {O::Busy, 0, {}, kBusy.c_str(), false},
        {O::Stopped, 0, {}, "バックアップを中止しました。", false},
        {O::DiskFull, 0, {}, "", false},
        {O::Refused, 0, {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome) * 10 + c.errors);
        BackupRunResult result;
        result.outcome = c.outcome;
        result.errors = c.errors;
        result.notRemoved = c.notRemoved;
        const RunReport report = BackupReportOf(result, 5);
        EXPECT_EQ(report.wentThrough, c.wentThrough);
        // Backups never ask for the error log in any row.
        EXPECT_FALSE(report.writeErrorLog);
        ExpectOneStartingWith(report, c.starts);
    }
}

TEST(RunReportsTest, RestoreOutcomesAndTheErrorLog) {
    using O = RestoreRunResult::Outcome;
    const struct {
        O outcome;
        int errors;
        bool stopped;
        const char* starts;
        bool wentThrough;
        bool writeErrorLog;
    } cases[] = {
        {O::Restored, 0, false, nullptr, true, false}, // an earlier log stays as it was
        {O::Restored, 1, false, "全てを書き戻しできませんでした。", false, true},
        {O::Restored, 0, true, "書き戻しを中止しました。", false, false},
        {O::Restored, 1, true, "書き戻しを中止しました。", false, true},
        {O::Busy, 0, false, kBusy.c_str(), false, false},
        {O::NothingTicked, 0, false, "チェックが入っていません。", false, false},
        {O::MissingSource, 0, false, "書き戻し元のフォルダが見つかりません。", false, false},
    };
    for (const auto& c : cases) {
        // Adding 100 for a stop keeps the two rows with Restored and one error apart.
        SCOPED_TRACE(static_cast<int>(c.outcome) * 10 + c.errors + (c.stopped ? 100 : 0));
        RestoreRunResult result;
        result.outcome = c.outcome;
        result.errors = c.errors;
        result.total = 3;
        // Fixed in every row, so only the outcome, errors and stop flag vary.
        result.tried = 2;
        result.stopped = c.stopped;
        // Told while the run worked, never again at its end.
        result.infoFailures.push_back({"エラー：inf内のDateTimeキーが一つではありません。", true});
        const RunReport report = RestoreReportOf(result, "C:\\s\\backup\\002");
        EXPECT_EQ(report.wentThrough, c.wentThrough);
        EXPECT_EQ(report.writeErrorLog, c.writeErrorLog);
        ExpectOneStartingWith(report, c.starts);
    }
}

TEST(RunReportsTest, UndoAndRecoveryOutcomes) {
    using O = UndoRunResult::Outcome;
    const struct {
        O outcome;
        int changed, failed, infoLeft;
        bool hasMessage;
        bool wentThrough;
    } undos[] = {
        {O::Undone, 0, 0, 0, false, true},     {O::Undone, 1, 0, 0, true, false},
        {O::Undone, 0, 1, 0, true, false},     {O::Undone, 0, 0, 1, true, false},
        {O::Busy, 0, 0, 0, true, false},       {O::NothingToUndo, 0, 0, 0, true, false},
        {O::NotStarted, 0, 0, 0, true, false},
    };
    for (const auto& c : undos) {
        SCOPED_TRACE(static_cast<int>(c.outcome) * 10 + c.changed + 2 * c.failed);
        UndoRunResult result;
        result.outcome = c.outcome;
        result.changed = c.changed;
        result.failed = c.failed;
        result.infoLeft = c.infoLeft;
        result.total = 2;
        const RunReport report = UndoReportOf(result);
        EXPECT_EQ(report.wentThrough, c.wentThrough);
        EXPECT_EQ(report.notices.size(), c.hasMessage ? 1U : 0U);
    }

    StoreStepResult settled;
    // A default result has settled cleanly and gives no message.
    EXPECT_TRUE(RecoveryReportOf(settled).notices.empty());
    settled.notRemoved = {"C:\\s\\backup\\retired"};
    EXPECT_EQ(RecoveryReportOf(settled).notices.size(), 1U);
    EXPECT_FALSE(RecoveryReportOf(settled).wentThrough);
    settled.outcome = StoreStepResult::Outcome::CannotPrepare;
    settled.folder = "C:\\s\\backup\\staging";
    // notRemoved is still set here, yet only the refusal comes out as a single notice.
    ASSERT_EQ(RecoveryReportOf(settled).notices.size(), 1U); // the refusal, naming the folder
    EXPECT_NE(RecoveryReportOf(settled).notices[0].text.find("staging"), std::string::npos);
}

} // namespace
} // namespace stashkit
