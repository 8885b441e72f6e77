#include "settings/folder_tree_lines.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

// 表 (95 5C) and ソ (83 5C) end in the byte of "\".
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";

struct Line {
    std::string name;
    int depth;
    std::string folder;
};

TEST(FolderTreeLines, ListsTheWayDownThenTheSubfoldersOneDeeper) {
    const struct {
        std::string folder;
        std::vector<std::string> subfolders;
        std::vector<Line> lines;
        std::size_t current;
    } cases[] = {
        {"C:\\a\\b",
         {"Zeta", "alpha", "Beta"},
         {{"C:\\", 0, "C:\\"},
          {"a", 1, "C:\\a"},
          {"b", 2, "C:\\a\\b"},
          {"alpha", 3, "C:\\a\\b\\alpha"},
          {"Beta", 3, "C:\\a\\b\\Beta"},
          {"Zeta", 3, "C:\\a\\b\\Zeta"}},
         2},
        // A trailing or doubled backslash names no folder of its own.
        {"C:\\a\\\\b\\", {}, {{"C:\\", 0, "C:\\"}, {"a", 1, "C:\\a"}, {"b", 2, "C:\\a\\b"}}, 2},
        {"z:\\", {"log"}, {{"z:\\", 0, "z:\\"}, {"log", 1, "z:\\log"}}, 0},
        {"C:", {}, {{"C:\\", 0, "C:\\"}}, 0},
        // The second byte of 表 and ソ is no separator.
        {"C:\\" + kHyo + "\\" + kSo,
         {kHyo},
         {{"C:\\", 0, "C:\\"},
          {kHyo, 1, "C:\\" + kHyo},
          {kSo, 2, "C:\\" + kHyo + "\\" + kSo},
          {kHyo, 3, "C:\\" + kHyo + "\\" + kSo + "\\" + kHyo}},
         2},
        {"\\\\srv\\share\\log",
         {"x"},
         {{"\\\\srv\\share", 0, "\\\\srv\\share"},
          {"log", 1, "\\\\srv\\share\\log"},
          {"x", 2, "\\\\srv\\share\\log\\x"}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const FolderTreeLines tree = ListFolderTree(c.folder, c.subfolders);
        ASSERT_EQ(c.lines.size(), tree.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.lines[i].name, tree.lines[i].name);
            EXPECT_EQ(c.lines[i].depth, tree.lines[i].depth);
            EXPECT_EQ(c.lines[i].folder, tree.lines[i].folder);
        }
        EXPECT_EQ(c.current, tree.current);
    }
}

TEST(FolderTreeLines, SortsOnlySingleByteLettersCaseBlind) {
    // ア (83 41) and ヂ (83 61) differ only in a second byte that reads as "A"
    // or "a" on its own; folding it would make them equal and keep them in the given order.
    std::vector<std::string> names = {"b", "\x83\x61", "A", "\x83\x41", "_", "B1"};
    SortCaseBlind(names);
    EXPECT_EQ((std::vector<std::string>{"_", "A", "b", "B1", "\x83\x41", "\x83\x61"}), names);
}

TEST(FolderTreeLines, NamesTheDriveInLowerCase) {
    EXPECT_EQ("c:", DriveName("C:\\"));
    EXPECT_EQ("z:", DriveName("z:\\tmp\\log"));
    EXPECT_EQ("", DriveName("\\\\srv\\share"));
}

} // namespace
} // namespace stashkit
