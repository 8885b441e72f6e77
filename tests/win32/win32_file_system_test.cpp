/*
 * Tests run the Win32 file-system adapter against real files in a fresh temporary folder, setting
 * up and inspecting them with direct Win32 calls rather than through the adapter. Paths go to the
 * adapter as Shift JIS strings built from folder_.sjis() and to the direct calls as wide strings.
 * The tests cover DOS-packed write times, copy and content replacement that keep the old target
 * and leave no temporary file on failure, folder operations, deletion of a folder's text files,
 * reads while other programs write, Shift JIS paths with 0x5C trail bytes, listings, stamps, free
 * space and hard links. BoxWatch closes and records any window the process shows, so a deletion
 * can be checked to show no box.
 */
#include "platform/win32/win32_file_system.hpp"

#include "tests/win32/temp_folder.hpp"
#include "tests/win32/written_while_read.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace stashkit {
namespace {

using testing::TempFolder;

class Win32FileSystemTest : public ::testing::Test {
protected:
    // Joins the name onto the Shift JIS form of the temporary folder, so kanji names reach the
    // adapter through its Shift JIS path handling.
    std::string Path(const std::string& name) const { return folder_.sjis() + "\\" + name; }

    // Written and inspected with plain Win32 calls so the adapter is not checked by itself.
    static void Write(const std::string& path, std::string_view bytes) {
        // A fatal assertion in a void helper returns only from the helper, so a failed write is
        // reported but the calling test goes on.
        ASSERT_TRUE(testing::WriteWithWin32(path, bytes)) << path;
    }

    // SetFileTime stores UTC, so the local wall-clock time is converted first; the DOS value the
    // adapter reports is then the local one whatever the machine's time zone.
    static void SetLocalWriteTime(const std::string& path, const SYSTEMTIME& local_time) {
        FILETIME local{};
        FILETIME utc{};
        // SystemTimeToFileTime ignores the day-of-week field, which is why the cases pass 0 for
        // it.
        ASSERT_TRUE(SystemTimeToFileTime(&local_time, &local));
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
        // FILE_WRITE_ATTRIBUTES is all SetFileTime needs.
        HANDLE file = CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // EXPECT rather than ASSERT, so the handle is still closed when setting the time fails.
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &utc));
        CloseHandle(file);
    }

    // Gives the direct entries of a folder by their wide names, without "." and "..". A folder
    // that cannot be searched gives an empty set. Tests compare this set exactly, which proves
    // that no temporary file was left behind.
    std::set<std::wstring> Names(const std::wstring& folder) const {
        std::set<std::wstring> names;
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") {
                names.insert(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

    TempFolder folder_;
    Win32FileSystem fs_;
};

TEST_F(Win32FileSystemTest, LastWriteTimeIsTheLocalDosTimeAndMinusOneWithoutAFile) {
    const std::string file = Path("subject.txt");
    Write(file, "x");
    // 2026-03-04 05:06:08 local time. The second is even because the DOS time keeps seconds in
    // two-second steps, so an odd second would not come back unchanged.
    SetLocalWriteTime(file, SYSTEMTIME{2026, 3, 0, 4, 5, 6, 8, 0});
    // Date: (2026 - 1980) << 9 | 3 << 5 | 4 = 0x5C64; time: 5 << 11 | 6 << 5 | 8 / 2 = 0x28C4.
    EXPECT_EQ(fs_.LastWriteTime(file), 0x5C6428C4);

    EXPECT_EQ(fs_.LastWriteTime(Path("missing.txt")), kNoFile);
    // A folder gives kNoFile just as a missing file does.
    EXPECT_EQ(fs_.LastWriteTime(folder_.sjis()), kNoFile);
    EXPECT_TRUE(fs_.FileExists(file));
    EXPECT_FALSE(fs_.FolderExists(file));
    EXPECT_TRUE(fs_.FolderExists(folder_.sjis()));
    EXPECT_FALSE(fs_.FileExists(folder_.sjis()));
}

TEST_F(Win32FileSystemTest, ReplaceWithCopySwapsInTheSourceWithItsTime) {
    const std::string from = Path("news.txt");
    const std::string to = Path("subject.txt");
    Write(from, "new\r\n");
    SetLocalWriteTime(from, SYSTEMTIME{2026, 3, 0, 4, 5, 6, 8, 0});
    Write(to, "old contents that are longer");
    // A crash can leave a temporary copy of a read-only file behind.
    const std::string leftover = to + kReplaceTempSuffix;
    Write(leftover, "leftover");
    ASSERT_TRUE(SetFileAttributesW(ToWide(leftover).c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_EQ(fs_.ReplaceWithCopy(from, to), 0u);
    EXPECT_EQ(fs_.ReadFile(to).bytes, "new\r\n");
    EXPECT_EQ(fs_.LastWriteTime(to), 0x5C6428C4);
    // The source is copied, not moved: it still reads the same afterwards.
    EXPECT_EQ(fs_.ReadFile(from).bytes, "new\r\n");

    const std::string fresh = Path("fresh.txt");
    // With no file at the target, the copy simply creates it and takes the source's time as well.
    EXPECT_EQ(fs_.ReplaceWithCopy(from, fresh), 0u) << "a target that was not there";
    EXPECT_EQ(fs_.LastWriteTime(fresh), 0x5C6428C4);
    EXPECT_EQ(Names(folder_.wide()),
              (std::set<std::wstring>{L"news.txt", L"subject.txt", L"fresh.txt"}));
}

TEST_F(Win32FileSystemTest, ReplaceWithCopyLeavesTheOldTargetWholeWhenItFails) {
    // Held means opened without sharing by this test: the copy or the move then meets a
    // sharing violation on every attempt.
    enum class Fault { SourceMissing, SourceHeld, TargetHeld, TargetReadOnly };
    for (const Fault fault :
         {Fault::SourceMissing, Fault::SourceHeld, Fault::TargetHeld, Fault::TargetReadOnly}) {
        // The enum's number identifies the failing case in the output.
        SCOPED_TRACE(static_cast<int>(fault));
        // Each fault gets its own folder, so a file left by one case cannot affect the next.
        TempFolder folder;
        const std::string from = folder.sjis() + "\\news.txt";
        const std::string to = folder.sjis() + "\\subject.txt";
        std::set<std::wstring> names{L"subject.txt"};
        if (fault != Fault::SourceMissing) {
            Write(from, "new");
            names.insert(L"news.txt");
        }
        Write(to, "old");
        if (fault == Fault::TargetReadOnly) {
            ASSERT_TRUE(SetFileAttributesW(ToWide(to).c_str(), FILE_ATTRIBUTE_READONLY));
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (fault == Fault::SourceHeld || fault == Fault::TargetHeld) {
            // Share mode 0 lets no other open succeed while this handle lives.
            held = CreateFileW(ToWide(fault == Fault::SourceHeld ? from : to).c_str(),
                               GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }

        const SystemError error = fs_.ReplaceWithCopy(from, to);
        // The handle is closed before the checks, so ReadFile below can open the target again.
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
        }

        EXPECT_NE(error, 0u);
        if (fault == Fault::TargetReadOnly) {
            // Only the read-only target has a fixed code; the other faults are only required to
            // fail.
            EXPECT_EQ(error, static_cast<SystemError>(ERROR_ACCESS_DENIED));
        }
        EXPECT_EQ(fs_.ReadFile(to).bytes, "old");
        EXPECT_EQ(Names(folder.wide()), names) << "no temporary file is left";
    }
}

TEST_F(Win32FileSystemTest, ReplaceWithCopyIntoAMissingFolderCreatesNothing) {
    const std::string from = Path("news.txt");
    Write(from, "new");

    const SystemError error = fs_.ReplaceWithCopy(from, Path("gone\\subject.txt"));
    // Either code is accepted for a missing parent folder.
    EXPECT_TRUE(error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) << error;
    // Not even the missing "gone" folder may appear.
    EXPECT_EQ(Names(folder_.wide()), (std::set<std::wstring>{L"news.txt"}));
}

TEST_F(Win32FileSystemTest, FolderOperationsReportFailures) {
    const std::string a = Path("001");
    const std::string b = Path("002");
    EXPECT_EQ(fs_.CreateFolder(a), 0u);
    // Creating a folder that already exists fails.
    EXPECT_NE(fs_.CreateFolder(a), 0u);
    EXPECT_EQ(fs_.CreateFolder(b), 0u);

    EXPECT_NE(fs_.RenameFolder(a, b), 0u) << "a rename onto an existing folder";
    EXPECT_TRUE(fs_.FolderExists(a));

    Write(b + "\\keep.dat", "x");
    // RemoveFolder removes only an empty folder.
    EXPECT_NE(fs_.RemoveFolder(b), 0u) << "a folder that is not empty";
    EXPECT_TRUE(fs_.FolderExists(b));

    EXPECT_EQ(fs_.RemoveFolder(a), 0u);
    // Once a is gone, the rename succeeds and carries b's contents along.
    EXPECT_EQ(fs_.RenameFolder(b, a), 0u);
    EXPECT_TRUE(fs_.FileExists(a + "\\keep.dat"));
    EXPECT_FALSE(fs_.FolderExists(b));
}

TEST_F(Win32FileSystemTest, DeleteTextFilesRemovesOnlyTheFolderOwnTextFiles) {
    const std::string store = Path("003");
    ASSERT_EQ(fs_.CreateFolder(store), 0u);
    ASSERT_EQ(fs_.CreateFolder(store + "\\sub"), 0u);
    Write(store + "\\news.txt", "1");
    Write(store + "\\abc_def.txt", "2");
    Write(store + "\\a.dat", "3");
    Write(store + "\\sub\\inner.txt", "4");

    EXPECT_EQ(fs_.DeleteTextFiles(store), 0u);
    // Only .txt files directly in the folder go: a.dat, the subfolder and the subfolder's own text
    // file stay.
    EXPECT_EQ(Names(ToWide(store)), (std::set<std::wstring>{L"a.dat", L"sub"}));
    EXPECT_EQ(Names(ToWide(store + "\\sub")), (std::set<std::wstring>{L"inner.txt"}));

    // A folder with no text files left still counts as success.
    EXPECT_EQ(fs_.DeleteTextFiles(store), 0u) << "nothing left to match";
    EXPECT_NE(fs_.DeleteTextFiles(Path("missing")), 0u) << "a folder that is not there";
}

TEST_F(Win32FileSystemTest, ReplaceFileSwapsInTheNewContentsAndLeavesNoTemporaryFile) {
    const std::string target = Path("Stashkit.ini");
    // With no file at the target, ReplaceFile creates it.
    EXPECT_EQ(fs_.ReplaceFile(target, "first"), 0u) << "a new file";
    Write(target, "old contents that are longer");
    // The length constructor keeps the embedded NUL and the 0xFF byte, 21 bytes in all: 6 + 2 + 9
    // + 2 + 1 + 1. This is shorter than the 28 bytes written before, so a stale tail would show.
    const std::string bytes("[Auto]\r\nAutoBup=0\r\n\0\xFF", 21);

    EXPECT_EQ(fs_.ReplaceFile(target, bytes), 0u);
    EXPECT_EQ(fs_.ReadFile(target).bytes, bytes);
    EXPECT_EQ(Names(folder_.wide()), (std::set<std::wstring>{L"Stashkit.ini"}));
}

TEST_F(Win32FileSystemTest, ReplaceFileLeavesAReadOnlyTargetAlone) {
    const std::string target = Path("subject.inf");
    Write(target, "kept");
    ASSERT_TRUE(SetFileAttributesW(ToWide(target).c_str(), FILE_ATTRIBUTE_READONLY));

    // The read-only target is refused with access denied, and both its contents and the folder
    // stay as they were.
    EXPECT_EQ(fs_.ReplaceFile(target, "lost"), static_cast<SystemError>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(fs_.ReadFile(target).bytes, "kept");
    EXPECT_EQ(Names(folder_.wide()), (std::set<std::wstring>{L"subject.inf"}));
}

TEST_F(Win32FileSystemTest, ReadFileTellsMissingFromUnreadable) {
    const std::string locked = Path("locked.txt");
    Write(locked, "x");
    HANDLE holder = CreateFileW(ToWide(locked).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const ReadResult held = fs_.ReadFile(locked);
    CloseHandle(holder);
    // A file held with share mode 0 cannot be opened: CannotOpen, not Missing.
    EXPECT_EQ(held.status, ReadResult::Status::CannotOpen);

    // The same file reads again once the handle is closed.
    EXPECT_EQ(fs_.ReadFile(locked).status, ReadResult::Status::Ok);
    EXPECT_EQ(fs_.ReadFile(Path("missing.txt")).status, ReadResult::Status::Missing);
    EXPECT_EQ(fs_.ReadFile(Path("nofolder\\missing.txt")).status, ReadResult::Status::Missing);
    // A missing folder on the path, and a path that names a folder, also count as Missing.
    EXPECT_EQ(fs_.ReadFile(folder_.sjis()).status, ReadResult::Status::Missing);
}

// Quillby may write a list while a backup reads it: it is not refused, and the read gives the
// list as it was before the write or as the write left it, never a mix.
TEST_F(Win32FileSystemTest, AnotherProgramCanWriteOrDeleteAListWhileItIsRead) {
    const std::string list = Path("subject.txt");
    // How a program holds a file that it is about to write into, letting others read it.
    const auto openToWrite = [&] {
        return CreateFileW(ToWide(list).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    // Handles opened by a case stay open until its read has finished.
    std::vector<HANDLE> held;
    const auto hold = [&](HANDLE handle) {
        held.push_back(handle);
        // The handle is kept even when the open failed, and only the success is returned.
        return handle != INVALID_HANDLE_VALUE;
    };
    // Each case acts on the list during the read; "read" is the content the read must give for
    // that action.
    const struct {
        const char* what;
        std::function<bool()> act;
        std::string read;
    } cases[] = {
        {"opened to write", [&] { return hold(openToWrite()); }, "old"},
        {"emptied to be saved", [&] { return hold(testing::OpenToSave(list)); }, ""},
        {"saved", [&] { return testing::SaveSharingReads(list, "saved, longer"); },
         "saved, longer"},
        {"deleted", [&] { return DeleteFileW(ToWide(list).c_str()) != FALSE; }, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(list, "old");
        testing::WrittenWhileRead files;
        int reads = 0;
        files.whileReading = [&](const std::string&) {
            // The counter makes the action run only at the first call of the hook.
            if (reads++ == 0) {
                EXPECT_TRUE(c.act()) << "refused while the list is read";
            }
        };
        // Reads through the testing helper that calls whileReading in the middle of the read, not
        // through fs_.
        const ReadResult read = files.ReadFile(list);
        EXPECT_EQ(read.status, ReadResult::Status::Ok);
        EXPECT_EQ(read.bytes, c.read);
        // The handles are closed before the next case's Write. Those handles share only reading,
        // so a writer opening the file would meet a sharing violation.
        for (HANDLE handle : held) {
            CloseHandle(handle);
        }
        held.clear();
    }

    // The other way round: a list that another program holds open to write is read.
    Write(list, "old");
    const HANDLE holder = openToWrite();
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // Win32 lets this open succeed only if the adapter's read shares writing with the holder's
    // GENERIC_WRITE handle.
    const ReadResult read = fs_.ReadFile(list);
    CloseHandle(holder);
    EXPECT_EQ(read.status, ReadResult::Status::Ok);
    EXPECT_EQ(read.bytes, "old");
}

TEST_F(Win32FileSystemTest, PathsWithABackslashTrailByteRoundTrip) {
    // 表 is 95 5C and ソ is 83 5C: a byte-wise path split would cut both in half.
    const std::string sub = Path("表示");
    const std::string file = sub + "\\ソフト.txt";
    ASSERT_EQ(fs_.CreateFolder(sub), 0u);
    EXPECT_TRUE(fs_.FolderExists(sub));
    // The content has the same 0x5C trail byte as the names, and it must come back byte for byte.
    EXPECT_EQ(fs_.ReplaceFile(file, "\x95\x5C"), 0u);

    EXPECT_TRUE(fs_.FileExists(file));
    const ReadResult read = fs_.ReadFile(file);
    EXPECT_EQ(read.status, ReadResult::Status::Ok);
    EXPECT_EQ(read.bytes, "\x95\x5C");
    EXPECT_NE(fs_.LastWriteTime(file), kNoFile);
    // Looks under the wide name of the kanji folder, which proves the adapter created the Shift
    // JIS names as the intended characters.
    EXPECT_EQ(Names(folder_.wide() + L"\\表示"), (std::set<std::wstring>{L"ソフト.txt"}));

    // The text file is found and deleted inside a folder whose name has a 0x5C trail byte.
    EXPECT_EQ(fs_.DeleteTextFiles(sub), 0u);
    EXPECT_FALSE(fs_.FileExists(file));
}

// A backup compares each list with what one listing of the newest generation says of its file:
// that must be what the file itself says.
TEST_F(Win32FileSystemTest, ListFolderNamesFilesAndFoldersInShiftJisWithTheFilesStamps) {
    Write(Path("表.txt"), "x");
    Write(Path("notes.doc"), "yy");
    SetLocalWriteTime(Path("notes.doc"), SYSTEMTIME{2024, 5, 0, 10, 8, 30, 15, 0});
    ASSERT_TRUE(CreateDirectoryW(ToWide(Path("old")).c_str(), nullptr));
    std::set<std::pair<std::string, bool>> seen;
    // Each listed file's stamp must match what Stamp gives for a path rebuilt from the listed
    // Shift JIS name, so the names also round-trip.
    for (const FolderEntry& entry : fs_.ListFolder(folder_.sjis())) {
        seen.insert({entry.name, entry.isFolder});
        if (!entry.isFolder) {
            const std::optional<FileStamp> stamp = fs_.Stamp(Path(entry.name));
            ASSERT_TRUE(stamp) << entry.name;
            EXPECT_EQ(entry.stamp.size, stamp->size) << entry.name;
            EXPECT_EQ(entry.stamp.lastWrite, stamp->lastWrite) << entry.name;
            EXPECT_EQ(entry.stamp.packed, stamp->packed) << entry.name;
        }
    }
    // The listing gives exactly these three entries, with no "." or "..".
    EXPECT_EQ(seen, (std::set<std::pair<std::string, bool>>{
                        {"表.txt", false}, {"notes.doc", false}, {"old", true}}));
    // A missing folder gives an empty list.
    EXPECT_TRUE(fs_.ListFolder(Path("missing")).empty());
}

TEST_F(Win32FileSystemTest, SpaceIsToldForAFolderAndNotForOneThatIsNotThere) {
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    // The direct call gives the reference: the free bytes available to this caller and the total
    // size of the volume.
    ASSERT_TRUE(GetDiskFreeSpaceExW(folder_.wide().c_str(), &available, &total, nullptr));
    const std::optional<VolumeSpace> space = fs_.Space(folder_.sjis());
    ASSERT_TRUE(space);
    EXPECT_GT(space->free, 0u);
    // The volume's size does not change while the test runs, so it must match exactly.
    EXPECT_EQ(space->total, total.QuadPart);
    EXPECT_LE(space->free, space->total);
    // Other programs write meanwhile: the same order of size is all that can be asked.
    EXPECT_LT(space->free / 2, available.QuadPart);
    EXPECT_LT(available.QuadPart / 2, space->free);
    ASSERT_TRUE(CreateDirectoryW(ToWide(Path("表")).c_str(), nullptr));
    // A kanji folder on the same volume also gives a result.
    EXPECT_TRUE(fs_.Space(Path("表")));
    EXPECT_FALSE(fs_.Space(Path("missing")));
}

TEST_F(Win32FileSystemTest, ALeftoverTemporaryGoesEvenWhenTheTargetRefusesTheWrite) {
    const std::string from = Path("news.txt");
    const std::string to = Path("subject.txt");
    Write(from, "new");
    Write(to, "old");
    ASSERT_TRUE(SetFileAttributesW(ToWide(to).c_str(), FILE_ATTRIBUTE_READONLY));
    // Round 0 checks ReplaceWithCopy and round 1 checks ReplaceFile. Each round first leaves a
    // fresh temporary file, which must be gone even though the read-only target makes the call
    // fail.
    for (int write = 0; write < 2; ++write) {
        Write(to + kReplaceTempSuffix, "left by a killed run");
        EXPECT_NE(write == 0 ? fs_.ReplaceWithCopy(from, to) : fs_.ReplaceFile(to, "new"), 0u);
        EXPECT_EQ(Names(folder_.wide()), (std::set<std::wstring>{L"news.txt", L"subject.txt"}));
    }
    // The read-only attribute is cleared so the file can be deleted with the folder afterwards; a
    // read-only file refuses deletion.
    SetFileAttributesW(ToWide(to).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32FileSystemTest, ALinkedNameInTheNewerGenerationOutlivesTheShellsDeletionOfTheOldest) {
    const std::string newer = Path("002");
    const std::string oldest = Path("003");
    ASSERT_EQ(fs_.CreateFolder(newer), 0u);
    ASSERT_EQ(fs_.CreateFolder(oldest), 0u);
    Write(oldest + "\\表.txt", "thread list");
    SetLocalWriteTime(oldest + "\\表.txt", SYSTEMTIME{2026, 3, 0, 4, 5, 6, 8, 0});
    // Makes a second name for the same file in the newer folder.
    ASSERT_EQ(fs_.LinkFile(oldest + "\\表.txt", newer + "\\表.txt"), 0u);
    // Linking onto a name that already exists fails.
    EXPECT_NE(fs_.LinkFile(oldest + "\\表.txt", newer + "\\表.txt"), 0u) << "the name is taken";

    const std::optional<FileStamp> linked = fs_.Stamp(newer + "\\表.txt");
    ASSERT_TRUE(linked);
    // "thread list" is 11 bytes, and both names share the data.
    EXPECT_EQ(linked->size, 11u);
    // This is the DOS value of the 2026-03-04 05:06:08 time set above.
    EXPECT_EQ(linked->packed, 0x5C6428C4);
    const std::optional<FileStamp> original = fs_.Stamp(oldest + "\\表.txt");
    ASSERT_TRUE(original);
    EXPECT_EQ(linked->lastWrite, original->lastWrite);
    // Stamp gives nothing for a folder, as it does for a missing file.
    EXPECT_FALSE(fs_.Stamp(newer));
    EXPECT_FALSE(fs_.Stamp(Path("missing.txt")));

    // After the oldest folder's text files and the folder itself are gone, the linked name keeps
    // both the content and the time.
    ASSERT_EQ(fs_.DeleteTextFiles(oldest), 0u);
    EXPECT_EQ(fs_.RemoveFolder(oldest), 0u);
    EXPECT_EQ(fs_.ReadFile(newer + "\\表.txt").bytes, "thread list");
    EXPECT_EQ(fs_.LastWriteTime(newer + "\\表.txt"), 0x5C6428C4);
}

// Every top-level window this process shows while it lives is noted and closed, so that a box
// the code under test should not show neither goes unseen nor blocks the test.
class BoxWatch {
public:
    // The thread starts here with this object as its argument. seen_ and stop_ are declared before
    // thread_, so they are already built when the thread first touches them.
    BoxWatch() : thread_(CreateThread(nullptr, 0, Watch, this, 0, nullptr)) {}
    // Stops the thread if the test did not.
    ~BoxWatch() { Stop(); }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    // The class names of the windows seen.
    std::set<std::wstring> Stop() {
        // Stop can be called more than once; only the first call stops and closes the thread.
        if (thread_ != nullptr) {
            // The flag is set and the thread is joined before seen_ is returned, so seen_ is never
            // read while the watcher may still insert into it.
            InterlockedExchange(&stop_, 1);
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
            thread_ = nullptr;
        }
        return seen_;
    }

private:
    static DWORD WINAPI Watch(void* argument) {
        auto* watch = static_cast<BoxWatch*>(argument);
        // A compare-exchange of 0 with 0 is an atomic read of the flag.
        while (InterlockedCompareExchange(&watch->stop_, 0, 0) == 0) {
            // Visits every top-level window on the desktop about every 10 ms; Close keeps only
            // this process's windows.
            EnumWindows(Close, reinterpret_cast<LPARAM>(watch));
            Sleep(10);
        }
        return 0;
    }
    // Records and dismisses one window; returning TRUE keeps the enumeration going over the rest.
    static BOOL CALLBACK Close(HWND window, LPARAM argument) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(window)) {
            wchar_t name[64] = {};
            // A class name longer than 63 characters is cut short.
            GetClassNameW(window, name, 64);
            reinterpret_cast<BoxWatch*>(argument)->seen_.insert(name);
            // Both a Cancel command and a close request are posted, so a dialog goes away
            // whichever one it answers.
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        return TRUE;
    }

    std::set<std::wstring> seen_;
    volatile LONG stop_ = 0;
    HANDLE thread_;
};

TEST_F(Win32FileSystemTest, TheShellsDeletionOfAHeldFileShowsNoBox) {
    const std::string folder = Path("retired");
    ASSERT_EQ(fs_.CreateFolder(folder), 0u);
    Write(folder + "\\held.txt", "held");
    Write(folder + "\\free.txt", "free");
    // Shares only reading, so a deletion of this file fails while the handle lives.
    HANDLE held = CreateFileW(ToWide(folder + "\\held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The watcher runs only around the call under test.
    BoxWatch watch;
    const SystemError error = fs_.DeleteTextFiles(folder);
    // Watching stops before the handle is closed, so the window of any retry that the closing
    // could allow would not count.
    const std::set<std::wstring> boxes = watch.Stop();
    CloseHandle(held);
    EXPECT_NE(error, 0u);
    // GoogleTest builds the message only when the set is not empty, so begin() is never
    // dereferenced on an empty set.
    EXPECT_TRUE(boxes.empty()) << ToSjis(*boxes.begin());
    // The free file is deleted despite the failure; only the held file stays.
    EXPECT_EQ(Names(ToWide(folder)), (std::set<std::wstring>{L"held.txt"}));
}

TEST_F(Win32FileSystemTest, EraseFileDeletesAReadOnlyFileToo) {
    const std::string file = Path("copy.txt");
    Write(file, "x");
    ASSERT_TRUE(SetFileAttributesW(ToWide(file).c_str(), FILE_ATTRIBUTE_READONLY));
    // EraseFile removes even a read-only file.
    EXPECT_EQ(fs_.EraseFile(file), 0u);
    EXPECT_FALSE(fs_.FileExists(file));
    // Erasing a file that is already gone reports an error.
    EXPECT_NE(fs_.EraseFile(file), 0u);
}

} // namespace
} // namespace stashkit
