// What each run kind is: what the window shows of it, what it holds back and how it ends.

#include "app/run_kinds.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

TEST(RunKindsTest, SaysWhatTheRunDoesAndHowFarWithGroupedCounts) {
    const struct {
        RunKind kind;
        int done, total;
        const char* text;
    } cases[] = {
        {RunKind::Backup, 1234, 3000, "バックアップ中… 1,234 / 3,000"},
        {RunKind::Restore, 0, 7, "書き戻し中… 0 / 7"},
        {RunKind::Undo, 999, 1000, "書き戻しの取り消し中… 999 / 1,000"},
        {RunKind::DamageCheck, 10000, 1234567, "スレッド一覧を確認中… 10,000 / 1,234,567"},
        {RunKind::Recovery, 0, 0, "バックアップフォルダを確認中…"}, // no count known yet
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressText(c.kind, c.done, c.total), c.text);
    }
}

// A restore first keeps what it will replace, and says so with its own count.
TEST(RunKindsTest, TheRestoresKeepingHasItsOwnText) {
    EXPECT_EQ(ProgressText(RunKind::Restore, RunPhase::Preparing, 12, 2000),
              "書き戻しの準備中… 12 / 2,000");
    EXPECT_EQ(ProgressText(RunKind::Restore, RunPhase::Preparing, 0, 0), "書き戻しの準備中…");
    EXPECT_EQ(ProgressText(RunKind::Restore, RunPhase::Main, 3, 2000), "書き戻し中… 3 / 2,000");
    EXPECT_EQ(ProgressText(RunKind::Backup, RunPhase::Preparing, 1, 2), "バックアップ中… 1 / 2");
}

// Only runs that change files hold a shutdown back; only runs that can end whole at the next
// list can be stopped.
TEST(RunKindsTest, WhatEachRunHoldsBackAndWhetherItStops) {
    const struct {
        RunKind kind;
        const char* reason;
        bool canStop;
    } cases[] = {
        {RunKind::Backup, "バックアップ中です", true},
        {RunKind::Restore, "書き戻し中です", true},
        {RunKind::Undo, "書き戻し中です", false},
        {RunKind::Recovery, "バックアップ中です", false},
        {RunKind::DamageCheck, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(EndSessionBlockReason(c.kind), c.reason);
        EXPECT_EQ(CanStop(c.kind), c.canStop);
        EXPECT_EQ(RunKindOf(c.kind).kind, c.kind); // the table's rows stand in RunKind's order
    }
}

// The completion message: the user's commands at their levels, the backups of the start-up
// action at theirs, and none for runs the user did not ask for.
TEST(RunKindsTest, CompletionMessageByStartAndLevel) {
    using L = ReportLevel;
    const struct {
        RunKind kind;
        RunStart start;
        ReportLevel level;
        const char* message; // nullptr: none
    } cases[] = {
        {RunKind::Backup, RunStart::Command, L::ReportAlways, "バックアップ完了"},
        {RunKind::Backup, RunStart::Command, L::ReportAutoBuOnly, nullptr},
        {RunKind::Backup, RunStart::AfterNormalEnd, L::ReportAutoBuOnly, "バックアップ完了"},
        {RunKind::Backup, RunStart::AfterNormalEnd, L::ReportQuilOnly, nullptr},
        {RunKind::Backup, RunStart::ByHost, L::ReportQuilOnly, "バックアップ完了"},
        {RunKind::Backup, RunStart::ByHost, L::ReportRstOnly, nullptr},
        {RunKind::Restore, RunStart::Command, L::ReportRstOnly, "書き戻し完了"},
        {RunKind::Restore, RunStart::Command, L::ReportNone, nullptr},
        {RunKind::Undo, RunStart::Command, L::ReportRstOnly, "書き戻しの取り消し完了"},
        {RunKind::Undo, RunStart::Command, L::ReportNone, nullptr},
        {RunKind::Recovery, RunStart::Command, L::ReportAlways, nullptr},
        {RunKind::DamageCheck, RunStart::Command, L::ReportAlways, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 100 + static_cast<int>(c.level));
        const std::optional<std::string> shown = CompletionMessage(c.kind, c.start, c.level);
        if (c.message == nullptr) {
            EXPECT_FALSE(shown);
        } else {
            EXPECT_EQ(shown.value_or(""), c.message);
        }
    }
}

} // namespace
} // namespace stashkit
