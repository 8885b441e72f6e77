/*
 * Checks that Win32Process reports the test program's own file and changes the current folder,
 * including to a kanji folder, and refuses a missing one. It also checks that Win32Shell reports a
 * failed start as a code.
 */
#include "platform/win32/win32_process.hpp"

#include "platform/sjis_path.hpp"
#include "platform/win32/win32_file_system.hpp"
#include "tests/win32/temp_folder.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

TEST(Win32ProcessTest, KnowsItsProgramFileAndCurrentFolder) {
    Win32Process process;
    Win32FileSystem fs;
    const std::string exe = process.ExePath();
    EXPECT_TRUE(fs.FileExists(exe)) << exe;
    EXPECT_TRUE(EqualsIgnoreCase(ExtractFileName(exe), "win32_tests.exe")) << exe;

    // The starting folder is restored before the temporary folder is destroyed, since Windows
    // cannot remove a folder that a process has as its current one.
    const std::string before = process.CurrentFolder();
    {
        testing::TempFolder folder;
        const std::string sub = folder.sjis() + "\\表示";
        ASSERT_EQ(fs.CreateFolder(sub), 0u);
        ASSERT_TRUE(process.SetCurrentFolder(sub));
        // The reported folder may end in a backslash and may differ in case.
        EXPECT_TRUE(EqualsIgnoreCase(ExcludeTrailingBackslash(process.CurrentFolder()), sub));
        ASSERT_TRUE(process.SetCurrentFolder(before));
    }
    EXPECT_FALSE(process.SetCurrentFolder(before + "\\no such folder"));
}

TEST(Win32ShellTest, AFailedStartGivesTheShellsCodeAndShowsNothing) {
    testing::TempFolder folder;
    Win32Shell shell;
    // A box of the shell's own would hold this test up; the caller reports the code itself.
    EXPECT_EQ(shell.Open("Open", folder.sjis() + "\\Qlb.exe", "", "", kShow), 2);
}

} // namespace
} // namespace stashkit
