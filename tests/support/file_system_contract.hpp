/*
 * Runs one typed gtest suite over any World that supplies fs(), root(), Write, SetReadOnly and
 * IsReadOnly, so that the in-memory file system and the real one are held to the same cases. The
 * cases cover copies, hard links, flushed copies, reads into a reused result, text-file deletion,
 * folder renames, name keys and retaken folder locks. Each case goes through the fixture's helpers
 * to reach the file system under test. Every case is tied to the suite by the registration at the
 * end, and INSTANTIATE_TYPED_TEST_SUITE_P must name each World type it is to run over.
 */
#pragma once
// What the backup store relies on from a file system, as one suite of tests run over the
// in-memory one and over Win32 under Wine: the fault tables of the logic tests rest on the
// in-memory one doing what Windows does.
//
// A `World` gives the file system under test (`fs`), a fresh folder (`root`), and plain ways
// to make a file and to set or read its read-only attribute.

#include "platform/file_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace stashkit::testing {

// gtest builds a new fixture, and so a new World, for each test, so every case starts in its own
// fresh root.
template <class World> class FileSystemContract : public ::testing::Test {
protected:
    std::string Path(const std::string& name) { return setup_.root() + "\\" + name; }
    FileSystem& fs() { return setup_.fs(); }
    std::string Bytes(const std::string& path) { return fs().ReadFile(path).bytes; }
    // Stamp gives an optional; value() throws std::bad_optional_access on a missing file, and
    // gtest reports that as a failed test rather than a false time.
    std::uint64_t Time(const std::string& path) { return fs().Stamp(path).value().lastWrite; }

    World setup_;
};

TYPED_TEST_SUITE_P(FileSystemContract);

// A copy over an existing, longer file leaves exactly the source's bytes, its last-write time and
// its read-only attribute. The copied attribute then makes a second copy onto the same target
// fail.
TYPED_TEST_P(FileSystemContract, ACopyKeepsTheSourcesTimeAndAttributes) {
    const std::string from = this->Path("from.txt");
    const std::string to = this->Path("to.txt");
    this->setup_.Write(from, "list", 1);
    this->setup_.SetReadOnly(from);
    this->setup_.Write(to, "older and longer", 2);
    // ReplaceWithCopy, like every call checked with 0u here, returns a system error code that is 0
    // on success.
    ASSERT_EQ(this->fs().ReplaceWithCopy(from, to), 0u);
    EXPECT_EQ(this->Bytes(to), "list");
    EXPECT_EQ(this->Time(to), this->Time(from));
    EXPECT_TRUE(this->setup_.IsReadOnly(to));
    EXPECT_NE(this->fs().ReplaceWithCopy(this->Path("from.txt"), to), 0u)
        << "a read-only target refuses the copy";
}

// Two names for one file show the same bytes, and a link onto a taken name fails. ReplaceFile and
// ReplaceWithCopy each give the replaced name a new file, so the other name keeps the old bytes.
TYPED_TEST_P(FileSystemContract, ALinkSharesBytesUntilOneNameIsReplaced) {
    const std::string first = this->Path("first.txt");
    const std::string second = this->Path("second.txt");
    this->setup_.Write(first, "shared", 1);
    ASSERT_EQ(this->fs().LinkFile(first, second), 0u);
    EXPECT_EQ(this->Bytes(second), "shared");
    EXPECT_NE(this->fs().LinkFile(first, second), 0u) << "a name that is taken";

    // Neither a replace nor a replace with a copy writes through the other name.
    ASSERT_EQ(this->fs().ReplaceFile(second, "replaced"), 0u);
    EXPECT_EQ(this->Bytes(first), "shared");
    const std::string third = this->Path("third.txt");
    // A fresh link, so that the copy case also starts from two names sharing one file.
    ASSERT_EQ(this->fs().LinkFile(first, third), 0u);
    this->setup_.Write(this->Path("other.txt"), "copied", 2);
    ASSERT_EQ(this->fs().ReplaceWithCopy(this->Path("other.txt"), third), 0u);
    EXPECT_EQ(this->Bytes(first), "shared");
    EXPECT_EQ(this->Bytes(third), "copied");
}

// WriteFlushedCopy makes a new file with the given bytes and last-write time, but not the source's
// read-only attribute. It refuses a name already in use and a folder that does not exist.
TYPED_TEST_P(FileSystemContract, AFlushedCopyHoldsTheBytesAndTimeAndNeverTakesAName) {
    const std::string source = this->Path("source.txt");
    this->setup_.Write(source, "list", 1);
    this->setup_.SetReadOnly(source);
    const FileStamp stamp = this->fs().ReadFile(source).stamp;
    // The size is the byte count of "list", 4, and lastWrite must agree with what Stamp reports
    // later.
    EXPECT_EQ(stamp.size, 4u);
    EXPECT_EQ(stamp.lastWrite, this->Time(source));

    const std::string copy = this->Path("copy.txt");
    ASSERT_EQ(this->fs().WriteFlushedCopy(copy, "list", stamp.lastWrite), 0u);
    EXPECT_EQ(this->Bytes(copy), "list");
    EXPECT_EQ(this->Time(copy), stamp.lastWrite);
    EXPECT_FALSE(this->setup_.IsReadOnly(copy));

    // A name that is there, a second name of another file among them, is left as it is.
    const std::string linked = this->Path("linked.txt");
    ASSERT_EQ(this->fs().LinkFile(source, linked), 0u);
    // linked.txt names the source's file, so a write through it would also change source.txt; the
    // next check shows that it did not.
    EXPECT_NE(this->fs().WriteFlushedCopy(linked, "other", stamp.lastWrite), 0u);
    EXPECT_EQ(this->Bytes(source), "list");
    // "no folder" was never made under root, so the path's folder is missing and the write must
    // fail.
    EXPECT_NE(this->fs().WriteFlushedCopy(this->Path("no folder\\x.txt"), "x", 1), 0u);
}

// A backup reads every list into the same room: nothing of an earlier file may show through.
TYPED_TEST_P(FileSystemContract, AReadIntoAUsedResultGivesWhatAFreshReadGives) {
    this->setup_.Write(this->Path("long.txt"), "a longer thread list", 1);
    this->setup_.Write(this->Path("short.txt"), "s", 2);
    // One result is reused for long, short, missing and then long again. The short read must not
    // keep the tail of the long one, and the missing file must clear what the result held.
    ReadResult into;
    for (const char* name : {"long.txt", "short.txt", "missing.txt", "long.txt"}) {
        SCOPED_TRACE(name);
        this->fs().ReadFileInto(this->Path(name), into);
        const ReadResult fresh = this->fs().ReadFile(this->Path(name));
        EXPECT_EQ(into.status, fresh.status);
        EXPECT_EQ(into.bytes, fresh.bytes);
        EXPECT_EQ(into.stamp.size, fresh.stamp.size);
        EXPECT_EQ(into.stamp.lastWrite, fresh.stamp.lastWrite);
    }
    // The last read restores the full long text, so a reused result grows back as well as shrinks.
    EXPECT_EQ(into.bytes, "a longer thread list");
}

// Files directly in the folder with a text extension go, in any letter case and read-only or not.
// A subfolder named folder.txt and other extensions stay, and the link in the other folder keeps
// its bytes.
TYPED_TEST_P(FileSystemContract, TheShellsDeletionTakesTextFilesOnlyAndLeavesOtherNamesWhole) {
    const std::string oldest = this->Path("oldest");
    const std::string newer = this->Path("newer");
    ASSERT_EQ(this->fs().CreateFolder(oldest), 0u);
    ASSERT_EQ(this->fs().CreateFolder(newer), 0u);
    ASSERT_EQ(this->fs().CreateFolder(oldest + "\\folder.txt"), 0u);
    this->setup_.Write(oldest + "\\a.txt", "a", 1);
    this->setup_.Write(oldest + "\\B.TXT", "b", 1);
    this->setup_.Write(oldest + "\\notes.doc", "d", 1);
    this->setup_.SetReadOnly(oldest + "\\a.txt");
    ASSERT_EQ(this->fs().LinkFile(oldest + "\\a.txt", newer + "\\a.txt"), 0u);

    ASSERT_EQ(this->fs().DeleteTextFiles(oldest), 0u);
    std::vector<std::string> left;
    for (const FolderEntry& entry : this->fs().ListFolder(oldest)) {
        left.push_back(entry.name);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder.txt", "notes.doc"}));
    EXPECT_EQ(this->Bytes(newer + "\\a.txt"), "a");
    // A missing folder is an error, not an empty success.
    EXPECT_NE(this->fs().DeleteTextFiles(this->Path("none")), 0u) << "no such folder";
}

// A rename onto an existing folder fails and leaves both folders' contents as they were;
// CreateFolder on a taken name fails too.
TYPED_TEST_P(FileSystemContract, RenamingOntoAnExistingFolderFails) {
    const std::string from = this->Path("staging");
    const std::string to = this->Path("001");
    ASSERT_EQ(this->fs().CreateFolder(from), 0u);
    ASSERT_EQ(this->fs().CreateFolder(to), 0u);
    this->setup_.Write(from + "\\a.txt", "new", 1);
    this->setup_.Write(to + "\\a.txt", "old", 1);
    EXPECT_NE(this->fs().RenameFolder(from, to), 0u);
    EXPECT_EQ(this->Bytes(from + "\\a.txt"), "new");
    EXPECT_EQ(this->Bytes(to + "\\a.txt"), "old");
    EXPECT_NE(this->fs().CreateFolder(to), 0u);
}

// Names that open one file share a key; others do not.
TYPED_TEST_P(FileSystemContract, NamesWindowsTakesForOneShareAKey) {
    // Each row holds two spellings and whether NameKey must make them equal; SCOPED_TRACE labels a
    // failure with the row's description.
    const struct {
        const char* what;
        std::string a;
        std::string b;
        bool same;
    } pairs[] = {
        {"ASCII case", "News.TXT", "news.txt", true},
        {"Roman one, NEC and IBM rows", "\x87\x54", "\xFA\x4A", true},
        {"approximately equal, JIS and NEC rows", "\x81\xE0", "\x87\x90", true},
        {"an NEC-selected IBM extension", "\xED\x40", "\xFA\x5C", true},
        {"small Roman one, NEC-selected and IBM rows", "\xEE\xEF", "\xFA\x40", true},
        {"full-width Latin case", "\x82\x60", "\x82\x81", true},
        {"Greek case", "\x83\x9F", "\x83\xBF", true},
        {"Cyrillic case", "\x84\x40", "\x84\x70", true},
        {"two letters", "a", "b", false},
        {"two Cyrillic letters", "\x84\x40", "\x84\x41", false},
        {"hiragana and katakana", "\x82\xA0", "\x83\x41", false},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.what);
        EXPECT_EQ(this->fs().NameKey(pair.a) == this->fs().NameKey(pair.b), pair.same);
    }
}

// A folder held by this process can be locked again while held, and after both holds are released
// it can be locked once more.
TYPED_TEST_P(FileSystemContract, AFolderLockCanBeTakenAgainByItsHolder) {
    const std::string store = this->Path("backup");
    auto first = this->fs().LockFolder(store);
    ASSERT_NE(first, nullptr);
    auto again = this->fs().LockFolder(store);
    EXPECT_NE(again, nullptr);
    again.reset();
    first.reset();
    EXPECT_NE(this->fs().LockFolder(store), nullptr);
}

// gtest reports a case defined above but left out of this list as an error when the tests start.
REGISTER_TYPED_TEST_SUITE_P(FileSystemContract, ACopyKeepsTheSourcesTimeAndAttributes,
                            ALinkSharesBytesUntilOneNameIsReplaced,
                            AFlushedCopyHoldsTheBytesAndTimeAndNeverTakesAName,
                            AReadIntoAUsedResultGivesWhatAFreshReadGives,
                            TheShellsDeletionTakesTextFilesOnlyAndLeavesOtherNamesWhole,
                            RenamingOntoAnExistingFolderFails, NamesWindowsTakesForOneShareAKey,
                            AFolderLockCanBeTakenAgainByItsHolder);

} // namespace stashkit::testing
