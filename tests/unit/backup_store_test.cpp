/*
 * Checks that BackupStore builds every path it hands out beside the program file, and that a
 * board's backup file lies directly in a generation or staging folder. It also checks that
 * CreateIfMissing makes the generation folders in an in-memory file system, returns the first
 * failure's code and stops there.
 */
#include "backup/backup_store.hpp"

#include "tests/support/memory_file_system.hpp"

#include <gtest/gtest.h>

#include <string>

namespace stashkit {
namespace {

using testing::MemoryFileSystem;

TEST(BackupStoreTest, EveryPathLiesBesideTheProgram) {
    // Each case gives a program path and the backup folder and error log expected beside it. The 表
    // case ends its folder in a double-byte character.
    const struct {
        const char* exe;
        const char* folder;
        const char* errorLog;
    } cases[] = {
        {"C:\\Tools\\Stashkit\\Stashkit.exe", "C:\\Tools\\Stashkit\\backup",
         "C:\\Tools\\Stashkit\\ErrorLog.txt"},
        {"D:\\Stashkit.exe", "D:\\backup", "D:\\ErrorLog.txt"},
        {"C:\\表\\Stashkit.exe", "C:\\表\\backup", "C:\\表\\ErrorLog.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe);
        const BackupStore store(c.exe);
        const std::string folder = c.folder;
        EXPECT_EQ(store.Folder(), folder);
        // Generation numbers get three zero-padded digits under the backup folder: 1 gives "\001"
        // and 3 gives "\003".
        EXPECT_EQ(store.Generation(1), folder + "\\001");
        EXPECT_EQ(store.Generation(3), folder + "\\003");
        EXPECT_EQ(store.Staging(), folder + "\\staging");
        EXPECT_EQ(store.Retired(), folder + "\\retired");
        EXPECT_EQ(store.ErrorLogPath(), c.errorLog);
    }
}

TEST(BackupStoreTest, ABoardsFileLiesDirectlyInItsGenerationOrStagingFolder) {
    const BackupStore store("C:\\表\\Stashkit.exe");
    BoardRow row;
    row.HasLocation = true;
    row.Folder = "abc\\表";
    // The row's folder "abc\表" yields the file name "abc_表.txt". Its backslash becomes an
    // underscore, so the file sits directly in the generation folder and not in a subfolder.
    const std::string name = BackupFileName(row).value();
    EXPECT_EQ(BackupFilePath(store.Generation(2), name), "C:\\表\\backup\\002\\abc_表.txt");
    EXPECT_EQ(BackupFilePath(store.Staging(), name), "C:\\表\\backup\\staging\\abc_表.txt");
    // A folder given with its closing "\" gets no second one; a folder ending in a character
    // whose second byte is "\" (表 is 95 5C) still gets its own.
    EXPECT_EQ(BackupFilePath("D:\\", name), "D:\\abc_表.txt");
    EXPECT_EQ(BackupFilePath("D:\\表", name), "D:\\表\\abc_表.txt");
}

TEST(BackupStoreTest, CreationMakesTheGenerationsOnceAndStopsAtAFailure) {
    const BackupStore store("C:\\Tools\\Stashkit\\Stashkit.exe");
    MemoryFileSystem files;
    // A return of 0 means every step succeeded, and afterwards each generation from 1 to
    // kGenerations exists.
    EXPECT_EQ(store.CreateIfMissing(files), 0);
    for (int generation = 1; generation <= kGenerations; ++generation) {
        EXPECT_TRUE(files.HasFolder(store.Generation(generation))) << generation;
    }

    MemoryFileSystem existing; // a store folder that is there is the user's, gaps and all
    existing.AddFolder(store.Folder());
    // With the store folder already there, the call still returns 0 but makes no generation inside
    // it.
    EXPECT_EQ(store.CreateIfMissing(existing), 0);
    EXPECT_FALSE(existing.HasFolder(store.Generation(1)));

    MemoryFileSystem failing;
    // Making 002 fails with code 5, and the call hands back that code. 001 was made before the
    // failure and 003 is never made, so generations are made in ascending order and the first
    // failure ends the run.
    failing.folderFailures[store.Generation(2)] = 5;
    EXPECT_EQ(store.CreateIfMissing(failing), 5);
    EXPECT_TRUE(failing.HasFolder(store.Generation(1)));
    EXPECT_FALSE(failing.HasFolder(store.Generation(3)));
}

} // namespace
} // namespace stashkit
