/*
 * Tests the Shift-JIS-aware path helpers: splitting a path, removing a trailing backslash,
 * comparing without regard to case, and joining. The rule throughout is that a 5C byte which is
 * the second byte of a double-byte character is not a separator, and a lead byte left alone at the
 * end is dropped.
 */
#include "platform/sjis_path.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

// 表 (95 5C) and ソ (83 5C) end in the byte of "\"; ］ is 81 6E.
constexpr const char* kHyo = "\x95\x5C";
constexpr const char* kSo = "\x83\x5C";

TEST(SjisPath, SplitsOnlyAtSeparatorsOfTheirOwn) {
    const struct {
        // ExtractFilePath keeps the final separator. ExtractFileDir drops it unless only a root
        // such as "C:\" is left. A path with no separator gives empty folders.
        std::string path, filePath, fileDir, fileName;
    } cases[] = {
        {"C:\\Q\\Qlb.exe", "C:\\Q\\", "C:\\Q", "Qlb.exe"},
        {"C:\\Qlb.exe", "C:\\", "C:\\", "Qlb.exe"},
        {"C:Qlb.exe", "C:", "C:", "Qlb.exe"},
        {"Qlb.exe", "", "", "Qlb.exe"},
        {std::string("C:\\") + kHyo + "\\a", std::string("C:\\") + kHyo + "\\",
         std::string("C:\\") + kHyo, "a"},
        {std::string("C:\\") + kSo, "C:\\", "C:\\", kSo},
        {"\\\\srv\\share", "\\\\srv\\", "\\\\srv", "share"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFilePath(c.path), c.filePath);
        EXPECT_EQ(ExtractFileDir(c.path), c.fileDir);
        EXPECT_EQ(ExtractFileName(c.path), c.fileName);
    }
}

TEST(SjisPath, RemovesOnlyABackslashOfItsOwn) {
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\log\\"), "C:\\log");
    // Only one backslash is removed, and only one that stands as its own character. The 5C of ソ
    // stays.
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\log\\\\"), "C:\\log\\");
    EXPECT_EQ(ExcludeTrailingBackslash(std::string("C:\\") + kSo), std::string("C:\\") + kSo);
    EXPECT_EQ(ExcludeTrailingBackslash(std::string("C:\\") + kSo + "\\"),
              std::string("C:\\") + kSo);
    EXPECT_EQ(ExcludeTrailingBackslash(""), "");
}

TEST(SjisPath, ComparesCaseBlindOnlyOnSingleByteLetters) {
    EXPECT_TRUE(EqualsIgnoreCase("AutoBup", "autobup"));
    EXPECT_FALSE(EqualsIgnoreCase("AutoBup", "AutoBu"));
    // The X after the two-byte character is still folded to lower case.
    EXPECT_TRUE(EqualsIgnoreCase("\x83\x41x", "\x83\x41X"));
    // The 41 is a trail byte here, so it is not matched with 61.
    EXPECT_FALSE(EqualsIgnoreCase("\x83\x41", "\x83\x61")); // ア vs ャ
    EXPECT_EQ(ToLowerAscii("/FROMQUIL\x83\x41"), "/fromquil\x83\x41");
}

TEST(SjisPath, JoinsWithOneSeparator) {
    EXPECT_EQ(JoinPath("C:\\a", "b"), "C:\\a\\b");
    EXPECT_EQ(JoinPath("C:\\", "b"), "C:\\b");
    // The 5C ending 表 does not count as a trailing separator, so one is still added.
    EXPECT_EQ(JoinPath(std::string("C:\\") + kHyo, "b"), std::string("C:\\") + kHyo + "\\b");
}

TEST(SjisPath, ALeadByteAloneAtTheEndNeverTakesTheSeparatorAsItsSecondByte) {
    const struct {
        std::string folder, joined;
    } cases[] = {
        {"C:\\log\x81", "C:\\log\\b"},
        {"C:\\log\\\x81", "C:\\log\\b"},
        {std::string("C:\\") + kHyo + "\x95", std::string("C:\\") + kHyo + "\\b"},
        {"C:\\log\x81\x81", "C:\\log\x81\x81\\b"}, // a whole character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(JoinPath(c.folder, "b"), c.joined);
    }
}

} // namespace
} // namespace stashkit
