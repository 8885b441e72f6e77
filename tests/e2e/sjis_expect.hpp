/*
 * Both macros compare with gtest's equality and add both texts, converted by SjisToUtf8, to the
 * failure message. The EXPECT form lets the test go on, and the ASSERT form returns from it.
 */
#pragma once
// Compares Shift-JIS texts and, when they differ, shows both as readable UTF-8.

#include "tests/e2e/driver/sjis_text.hpp"

#include <gtest/gtest.h>

#define EXPECT_SJIS_EQ(expected, seen)                                                             \
    EXPECT_EQ(expected, seen) << "expected (UTF-8): " << ::e2e::SjisToUtf8(expected)               \
                              << "\nseen (UTF-8):     " << ::e2e::SjisToUtf8(seen)
#define ASSERT_SJIS_EQ(expected, seen)                                                             \
    ASSERT_EQ(expected, seen) << "expected (UTF-8): " << ::e2e::SjisToUtf8(expected)               \
                              << "\nseen (UTF-8):     " << ::e2e::SjisToUtf8(seen)
