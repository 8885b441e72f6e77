// The Win32 file system does what the backup store relies on, with the same tests as the
// in-memory one; and its name keys agree with the system's own comparison of names.

#include "platform/win32/win32_file_system.hpp"

#include "tests/support/file_system_contract.hpp"
#include "tests/win32/temp_folder.hpp"
#include "tests/win32/written_while_read.hpp"
#include "tests/wine/drive_letter.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace stashkit::testing {
namespace {

struct Win32World {
    TempFolder folder;
    WrittenWhileRead files;
    std::vector<HANDLE> held;

    ~Win32World() { LetGo(); }

    FileSystem& fs() { return files; }
    std::string root() const { return folder.sjis(); }
    void Write(const std::string& path, const std::string& bytes, int) {
        ASSERT_TRUE(WriteWithWin32(path, bytes)) << path;
    }
    void SetReadOnly(const std::string& path) {
        ASSERT_TRUE(SetFileAttributesW(ToWide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    }
    bool IsReadOnly(const std::string& path) const {
        const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    }
    void ChangeWhileRead(const std::string& path, std::vector<std::string> changes) {
        files.whileReading = [path, changes = std::move(changes)](const std::string& read) mutable {
            if (read == path && !changes.empty()) {
                EXPECT_TRUE(SaveSharingReads(path, changes.front())) << "refused while read";
                changes.erase(changes.begin());
            }
        };
    }
    void Hold(const std::string& path) {
        HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        held.push_back(file);
    }
    void LetGo() {
        for (HANDLE file : held) {
            CloseHandle(file);
        }
        held.clear();
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FileSystemContract, Win32World);

// Every pair of characters of code page 932 that one key holds, the system's ordinal
// comparison without regard to case takes for one name, and the other way round.
TEST(Win32NameKey, AgreesWithTheSystemsOrdinalComparisonOverCodePage932) {
    Win32FileSystem files;
    std::vector<std::pair<std::string, std::wstring>> characters;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
            const std::wstring wide = ToWide(sjis);
            if (trail != 0x7F && wide.size() == 1 && wide[0] != 0x30FB) {
                characters.emplace_back(sjis, wide);
            }
        }
    }
    for (unsigned c = 0x20; c < 0x7F; ++c) {
        characters.emplace_back(std::string(1, static_cast<char>(c)),
                                std::wstring(1, static_cast<wchar_t>(c)));
    }
    // Letters of one case pair lie close together in UTF-16 (at most 0x50 apart in the
    // scripts code page 932 holds), and duplicate codes decode to one character.
    std::sort(characters.begin(), characters.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    int apart = 0;
    int together = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string key = files.NameKey(characters[i].first);
        for (std::size_t j = i + 1;
             j < characters.size() && characters[j].second[0] - characters[i].second[0] <= 0x60;
             ++j) {
            const bool same =
                CompareStringOrdinal(characters[i].second.c_str(), -1, characters[j].second.c_str(),
                                     -1, TRUE) == CSTR_EQUAL;
            const bool sameKey = key == files.NameKey(characters[j].first);
            if (same != sameKey) {
                ADD_FAILURE() << characters[i].first << " / " << characters[j].first;
            }
            (same ? together : apart) += 1;
        }
    }
    EXPECT_GT(together, 100) << "the case pairs and duplicates were compared";
    // The pairs the logic tests fold alike.
    EXPECT_EQ(files.NameKey("\x87\x54"), files.NameKey("\xFA\x4A"));
    EXPECT_EQ(files.NameKey("\x84\x40"), files.NameKey("\x84\x70"));
}

// The store's lock is the system's: another holder keeps it (a second Stashkit is a second
// process; a thread of this one stands in for it, as a mutex belongs to a thread), and one
// that ends without letting go frees it at once.
// A thread that takes a folder's lock and keeps it until told.
struct LockHolder {
    HANDLE taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool letGo = true; // false: the thread ends still holding the lock
    std::string folder;
};

DWORD WINAPI HoldFolderLock(void* argument) {
    auto* holder = static_cast<LockHolder*>(argument);
    Win32FileSystem files;
    std::unique_ptr<FolderLock> lock = files.LockFolder(holder->folder);
    SetEvent(holder->taken);
    WaitForSingleObject(holder->release, INFINITE);
    if (!holder->letGo) {
        // Ends with the mutex still owned: the system abandons it.
        static_cast<void>(lock.release());
    }
    return 0;
}

TEST(Win32FolderLock, AnotherHolderKeepsItAndOneThatDiesLetsGoAtOnce) {
    TempFolder folder;
    Win32FileSystem files;
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "lets go" : "dies holding it");
        LockHolder holder;
        holder.letGo = letGo;
        holder.folder = folder.sjis() + "\\backup";
        HANDLE thread = CreateThread(nullptr, 0, HoldFolderLock, &holder, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        ASSERT_EQ(WaitForSingleObject(holder.taken, 10000), WAIT_OBJECT_0);
        EXPECT_EQ(files.LockFolder(holder.folder), nullptr) << "taken from its holder";
        // The same folder by another spelling is the same lock.
        EXPECT_EQ(files.LockFolder(folder.sjis() + "\\BACKUP\\"), nullptr);
        EXPECT_NE(files.LockFolder(folder.sjis() + "\\other"), nullptr);
        SetEvent(holder.release);
        WaitForSingleObject(thread, 10000);
        EXPECT_NE(files.LockFolder(holder.folder), nullptr);
        CloseHandle(thread);
        CloseHandle(holder.taken);
        CloseHandle(holder.release);
    }
}

// One folder by any of its paths is one lock, and so is a folder that does not exist yet once
// it is made: a second Stashkit started through another drive letter mapped onto the program
// folder, the folder's 8.3 short name, or a path with ".." waits for the first.
TEST(Win32FolderLock, OneFolderByAnyPathIsOneLock) {
    TempFolder temp;
    const std::wstring program = temp.wide() + L"\\Long Folder Name";
    ASSERT_TRUE(CreateDirectoryW(program.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((program + L"\\backup").c_str(), nullptr));
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_NE(GetShortPathNameW(program.c_str(), shortName, MAX_PATH), 0u);
    DriveLetter drive(program);
    ASSERT_TRUE(drive) << drive.Why();
    const std::string store = ToSjis(program) + "\\backup";
    const struct {
        const char* name;
        std::string path;
    } paths[] = {
        {"letter case and a trailing separator", ToSjis(program) + "\\BACKUP\\"},
        {"\"..\"", ToSjis(program) + "\\backup\\..\\backup"},
        {"the short name", ToSjis(shortName) + "\\backup"},
        {"the drive letter", ToSjis(drive.Root()) + "backup"},
    };
    for (const auto& spelt : paths) {
        SCOPED_TRACE(spelt.name);
        for (const bool heldBySpelt : {false, true}) {
            LockHolder holder;
            holder.folder = heldBySpelt ? spelt.path : store;
            HANDLE thread = CreateThread(nullptr, 0, HoldFolderLock, &holder, 0, nullptr);
            ASSERT_NE(thread, nullptr);
            ASSERT_EQ(WaitForSingleObject(holder.taken, 10000), WAIT_OBJECT_0);
            Win32FileSystem files;
            EXPECT_EQ(files.LockFolder(heldBySpelt ? store : spelt.path), nullptr);
            EXPECT_NE(files.LockFolder(ToSjis(program) + "\\other"), nullptr);
            SetEvent(holder.release);
            WaitForSingleObject(thread, 10000);
            EXPECT_NE(files.LockFolder(spelt.path), nullptr) << "free again";
            CloseHandle(thread);
            CloseHandle(holder.taken);
            CloseHandle(holder.release);
        }
    }

    // Held while it did not exist, by one path; made, then asked for by another.
    LockHolder holder;
    holder.folder = ToSjis(program) + "\\later";
    HANDLE thread = CreateThread(nullptr, 0, HoldFolderLock, &holder, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(holder.taken, 10000), WAIT_OBJECT_0);
    ASSERT_TRUE(CreateDirectoryW((program + L"\\later").c_str(), nullptr));
    Win32FileSystem files;
    EXPECT_EQ(files.LockFolder(ToSjis(drive.Root()) + "LATER"), nullptr);
    SetEvent(holder.release);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(holder.taken);
    CloseHandle(holder.release);
}

} // namespace
} // namespace stashkit::testing
