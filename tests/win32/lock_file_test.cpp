// The store's lock file as Windows keeps it: open for one holder alone, deleted when it lets go,
// and free again once a holder is gone, whatever a power cut left on the disk.

#include "platform/win32/win32_file_system.hpp"

#include "tests/win32/temp_folder.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace stashkit::testing {
namespace {

bool Exists(const std::string& path) {
    return GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Another session's Stashkit, or another computer's over a share: a handle that shares nothing.
HANDLE OpenAsAnotherHolder(const std::string& path) {
    return CreateFileW(ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct LockFileTest : ::testing::Test {
    TempFolder folder;
    Win32FileSystem files;
    std::string Lock() const { return folder.sjis() + "\\Stashkit.lock"; }
};

TEST_F(LockFileTest, HeldWhileItLivesAndDeletedWhenItLetsGo) {
    std::unique_ptr<FolderLock> lock = files.HoldLockFile(Lock());
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(Exists(Lock()));
    HANDLE other = OpenAsAnotherHolder(Lock());
    EXPECT_EQ(other, INVALID_HANDLE_VALUE) << "no one else opens it";
    if (other != INVALID_HANDLE_VALUE) {
        CloseHandle(other);
    }
    EXPECT_EQ(files.HoldLockFile(Lock()), nullptr) << "nor this process a second time";
    lock.reset();
    EXPECT_FALSE(Exists(Lock()));
    EXPECT_NE(files.HoldLockFile(Lock()), nullptr);
}

TEST_F(LockFileTest, AnotherHolderKeepsItUntilItLetsGo) {
    HANDLE other = OpenAsAnotherHolder(Lock());
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(files.HoldLockFile(Lock()), nullptr);
    CloseHandle(other);
    std::unique_ptr<FolderLock> lock = files.HoldLockFile(Lock());
    EXPECT_NE(lock, nullptr) << "the file the other holder left is taken over";
}

// A holder that lets go while the second one waits: the second gets it.
DWORD WINAPI LetGoSoon(void* handle) {
    Sleep(300);
    CloseHandle(static_cast<HANDLE>(handle));
    return 0;
}

TEST_F(LockFileTest, ASecondRunWaitsAMomentForTheFirst) {
    HANDLE other = OpenAsAnotherHolder(Lock());
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    HANDLE thread = CreateThread(nullptr, 0, LetGoSoon, other, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(files.HoldLockFile(Lock()), nullptr);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
}

// What a power cut leaves is a file nobody holds: it stops nothing, and goes with the next run.
TEST_F(LockFileTest, AFileAPowerCutLeftIsTakenOverAndGoes) {
    HANDLE left = OpenAsAnotherHolder(Lock());
    ASSERT_NE(left, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(left, "x", 1, &written, nullptr));
    CloseHandle(left);
    std::unique_ptr<FolderLock> lock = files.HoldLockFile(Lock());
    ASSERT_NE(lock, nullptr);
    lock.reset();
    EXPECT_FALSE(Exists(Lock()));
}

// A file whose deletion another program's handle still holds up refuses to be opened again:
// its holder has not quite let go.
TEST_F(LockFileTest, AFileWhoseDeletionIsPendingIsStillHeld) {
    HANDLE scanner = CreateFileW(ToWide(Lock()).c_str(), GENERIC_READ | DELETE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(scanner, INVALID_HANDLE_VALUE);
    FILE_DISPOSITION_INFO dispose{TRUE};
    ASSERT_TRUE(SetFileInformationByHandle(scanner, FileDispositionInfo, &dispose, sizeof dispose));
    EXPECT_EQ(files.HoldLockFile(Lock()), nullptr);
    CloseHandle(scanner);
    EXPECT_NE(files.HoldLockFile(Lock()), nullptr) << "gone with its last handle";
}

// Where no such file can be made there is nothing to keep out: the lock holds nothing.
TEST_F(LockFileTest, NoFolderNoFileAndNoRefusal) {
    const std::string missing = folder.sjis() + "\\missing\\Stashkit.lock";
    EXPECT_NE(files.HoldLockFile(missing), nullptr);
    EXPECT_FALSE(Exists(missing));
    ASSERT_TRUE(CreateDirectoryW(ToWide(Lock()).c_str(), nullptr));
    EXPECT_NE(files.HoldLockFile(Lock()), nullptr) << "a folder of that name is no holder";
}

} // namespace
} // namespace stashkit::testing
