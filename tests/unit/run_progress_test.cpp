// What the window shows of a long run and why it holds a shutdown back.

#include "app/run_progress.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

TEST(RunProgressTest, SaysWhatTheRunDoesAndHowFarWithGroupedCounts) {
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
TEST(RunProgressTest, TheRestoresKeepingHasItsOwnText) {
    EXPECT_EQ(ProgressText(RunKind::Restore, RunPhase::Preparing, 12, 2000),
              "書き戻しの準備中… 12 / 2,000");
    EXPECT_EQ(ProgressText(RunKind::Restore, RunPhase::Preparing, 0, 0), "書き戻しの準備中…");
    EXPECT_EQ(ProgressText(RunKind::Restore, RunPhase::Main, 3, 2000), "書き戻し中… 3 / 2,000");
}

// Only runs that change files hold a shutdown back; only runs that can end whole at the next
// list can be stopped.
TEST(RunProgressTest, WhatEachRunHoldsBackAndWhetherItStops) {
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
    }
}

} // namespace
} // namespace stashkit
