// Stashkit's folder on a volume that keeps file times coarser than Quillby's log folder, as a
// USB stick or a network share beside an NTFS disk: backups with nothing new keep every older
// generation, and a restore from such a store and its undo work. scripts/coarse-volume-trials
// mounts such a volume (ext2 with 128-byte inodes keeps whole seconds) and names it in
// STASHKIT_COARSE_VOLUME; without one the test is skipped.

#include "tests/e2e/driver/list_view.hpp"
#include "tests/e2e/driver/message_box.hpp"
#include "tests/e2e/program_test.hpp"
#include "tests/e2e/quillby_boards.hpp"

#include "resources/resource_ids.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kBoards = 6;

// Every file under `folder` as "name = bytes", sorted.
std::vector<std::string> Contents(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), folder).string() + " = " +
                            ReadBytes(entry.path()));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class E2eCoarseVolume : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        const char* volume = std::getenv("STASHKIT_COARSE_VOLUME");
        if (volume == nullptr || *volume == '\0') {
            GTEST_SKIP() << "no volume that keeps coarser file times: scripts/coarse-volume-trials "
                            "mounts one where it runs as root with loop devices";
        }
        // The program on the coarse volume; Quillby stays in the test's folder, whose times
        // keep their fractions.
        program_ = fs::path(volume) / L"Stashkit";
        fs::remove_all(program_);
        fs::create_directories(program_);
        fs::copy_file(StashkitExe(), program_ / L"Stashkit.exe");
        std::vector<std::string> lines;
        for (int board = 0; board < kBoards; ++board) {
            const std::string folder = "c" + std::to_string(board);
            lines.push_back(Line2ch(folder, "s.example.net", folder));
            WriteBytes(InfoFile(quillby_, "s.example.net\\" + folder),
                       "[Info]\r\nDateTime=2024/05/01 12:00:00\r\n");
        }
        WriteCatalogue(quillby_, "2ch", lines);
        LeaveHostEndUnjudged(quillby_);
        WriteBytes(program_ / L"Stashkit.ini", IniText(Ini()));
    }
    void TearDown() override {
        if (!program_.empty() && !HasFailure()) {
            std::error_code ignored;
            fs::remove_all(program_, ignored);
        }
    }

    fs::path List(int board) const {
        return ThreadList(quillby_, "s.example.net\\c" + std::to_string(board));
    }
    // Every list written anew: bytes of `round`, times of now with their fractions.
    void WriteLists(int round) const {
        for (int board = 0; board < kBoards; ++board) {
            WriteBytes(List(board), "1700000000.dat<>round " + std::to_string(round) + " board " +
                                        std::to_string(board) + " (1)\n");
        }
    }
    void ExpectBox(const Process& stashkit, const std::string& text) const {
        auto box = WaitForMessageBox(stashkit.Id(), std::nullopt, Milliseconds(60000));
        ASSERT_TRUE(box) << "no box";
        EXPECT_SJIS_EQ(text, box->text);
        ASSERT_TRUE(Answer(*box, IDOK));
    }

    fs::path program_;
};

TEST_F(E2eCoarseVolume, NothingNewKeepsTheGenerationsAndARestoreIsUndone) {
    WriteLists(1);
    auto stashkit = Process::Start((program_ / L"Stashkit.exe").wstring(), L"", program_.wstring());
    HWND main = DismissBoxesUntilMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main);
    for (int round = 1; round <= 3; ++round) {
        WriteLists(round);
        PostCommand(main, IDM_E_BACKUP);
        ASSERT_NO_FATAL_FAILURE(ExpectBox(stashkit, "バックアップ完了"));
    }
    const std::vector<std::string> store = Contents(program_ / L"backup");
    for (const char* generation : {"001", "002", "003"}) {
        // The sample Quillby brings boards of its own besides the test's.
        ASSERT_GE(
            std::count_if(store.begin(), store.end(),
                          [&](const std::string& file) { return file.starts_with(generation); }),
            kBoards)
            << generation;
    }
    for (int press = 0; press < 2; ++press) {
        PostCommand(main, IDM_E_BACKUP);
        ASSERT_NO_FATAL_FAILURE(ExpectBox(stashkit, "バックアップ完了"));
        EXPECT_EQ(store, Contents(program_ / L"backup")) << "a run with nothing new rotated";
    }

    // Board c2 from 002 (round 2), then its undo (round 3 again).
    PostCommand(main, IDM_T_RESTSRC_002);
    RemoteListView list(Control(main, IDC_LISTVIEW1));
    int row = -1;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Cell(i, 0) == "c2") {
            row = i;
        }
    }
    ASSERT_GE(row, 0);
    list.SetChecked(row, true);
    ASSERT_TRUE(PollUntil([&] { return list.Checked(row); }));
    const std::string before = ReadBytes(List(2));
    PostCommand(main, IDM_E_RESTORE);
    ASSERT_NO_FATAL_FAILURE(ExpectBox(stashkit, "書き戻し完了"));
    EXPECT_EQ("1700000000.dat<>round 2 board 2 (1)\n", ReadBytes(List(2)));
    EXPECT_EQ("[Info]\r\nDateTime=2023/05/01 12:00:00\r\n",
              ReadBytes(InfoFile(quillby_, "s.example.net\\c2")));

    PostCommand(main, IDM_E_UNDORESTORE);
    auto question = WaitForMessageBox(stashkit.Id());
    ASSERT_TRUE(question);
    ASSERT_TRUE(Answer(*question, IDYES));
    ASSERT_NO_FATAL_FAILURE(ExpectBox(stashkit, "書き戻しの取り消し完了"));
    EXPECT_EQ(before, ReadBytes(List(2)));
    EXPECT_EQ("[Info]\r\nDateTime=2024/05/01 12:00:00\r\n",
              ReadBytes(InfoFile(quillby_, "s.example.net\\c2")));
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

} // namespace
} // namespace e2e
