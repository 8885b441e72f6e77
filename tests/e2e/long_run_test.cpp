// Runs long enough to watch: the window answers throughout, shows how far a backup is, stops it
// on 中止 with the store left as it was, and asks Windows to wait with its session's end; after a
// crash, F6 finds every damaged list and a restore stopped halfway leaves each board whole.

#include "tests/e2e/driver/list_view.hpp"
#include "tests/e2e/driver/real_input.hpp"
#include "tests/e2e/program_test.hpp"
#include "tests/e2e/quillby_boards.hpp"

#include "resources/resource_ids.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kBoards = 2000;
constexpr std::size_t kListBytes = 48 * 1024;
constexpr ULONGLONG kAnswerWithinMs = 250;

// Every file under `folder` as "name = bytes' size and first line", sorted.
std::vector<std::string> Fingerprint(const fs::path& folder) {
    std::vector<std::string> files;
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string seen = fs::relative(entry.path(), folder).string();
        if (entry.is_regular_file()) {
            const std::string bytes = ReadBytes(entry.path());
            seen += " = " + std::to_string(bytes.size()) + " " + bytes.substr(0, bytes.find('\n'));
        }
        files.push_back(seen);
    }
    std::sort(files.begin(), files.end());
    return files;
}

class E2eLongRun : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        std::vector<std::string> lines;
        const std::string filler(kListBytes, 'x');
        for (int board = 0; board < kBoards; ++board) {
            const std::string folder = "b" + std::to_string(board);
            lines.push_back(Line2ch(folder, "s.example.net", folder));
            const fs::path list = ThreadList(quillby_, "s.example.net\\" + folder);
            fs::create_directories(list.parent_path());
            std::ofstream(list, std::ios::binary) << "1700000000.dat<>" << folder << "\n" << filler;
        }
        WriteCatalogue(quillby_, "2ch", lines);
        LeaveHostEndUnjudged(quillby_);
        // A store of three generations, one file in each, that a stopped backup must not touch.
        for (int generation = 1; generation <= 3; ++generation) {
            WriteDatedFile(BackupCopy(folder_, generation, "b0.txt"), LocalTime(2024, 5, 10),
                           "generation " + std::to_string(generation) + "\n");
        }
        folder_.WriteIni(IniText(Ini()));
    }

    // The main window once it lists every board, or nullptr.
    static HWND Listed(const Process& stashkit) {
        HWND main = DismissBoxesUntilMainWindow(stashkit.Id(), nullptr, 60000);
        // The sample Quillby brings boards of its own besides the test's.
        const std::string counted = "板数： ";
        const auto listed = [&] {
            const std::string count = ControlText(main, IDC_BOARD_COUNT);
            return count.starts_with(counted) &&
                   std::atoi(count.c_str() + counted.size()) >= kBoards;
        };
        if (main == nullptr) {
            ADD_FAILURE() << "no main window";
            return nullptr;
        }
        if (!PollUntil(listed, 60000)) {
            ADD_FAILURE() << SjisToUtf8(ControlText(main, IDC_BOARD_COUNT));
            return nullptr;
        }
        return main;
    }

    // Starts the backup from its button and waits for its progress to show.
    static HWND StartBackup(const Process& stashkit) {
        HWND main = Listed(stashkit);
        if (main == nullptr) {
            return nullptr;
        }
        ClickButton(main, IDC_BTNBKUP);
        if (!PollUntil([&] { return IsWindowVisible(Control(main, IDC_RUN_TEXT)) != FALSE; })) {
            return nullptr;
        }
        return main;
    }

    fs::path Store() const { return fs::path(folder_.Folder()) / "backup"; }
};

TEST_F(E2eLongRun, TheWindowAnswersThroughoutAndShowsHowFarTheBackupIs) {
    auto stashkit = StartStashkit();
    HWND main = Listed(stashkit);
    ASSERT_NE(nullptr, main);
    ClickButton(main, IDC_BTNBKUP);

    ULONGLONG slowestMs = 0;
    std::set<std::string> progressSeen;
    std::optional<MessageBoxSeen> report;
    const ULONGLONG until = GetTickCount64() + 180000;
    while (!report && GetTickCount64() < until) {
        const ULONGLONG asked = GetTickCount64();
        ASSERT_TRUE(Ask(main, WM_NULL, 0)) << "the window stopped answering";
        slowestMs = std::max(slowestMs, GetTickCount64() - asked);
        if (IsWindowVisible(Control(main, IDC_RUN_TEXT))) {
            progressSeen.insert(ControlText(main, IDC_RUN_TEXT));
        }
        std::vector<MessageBoxSeen> boxes = MessageBoxesOf(stashkit.Id());
        if (!boxes.empty()) {
            report = boxes.front();
        }
        Sleep(20);
    }
    ASSERT_TRUE(report) << "the backup did not end";
    EXPECT_SJIS_EQ("バックアップ完了", report->text);
    EXPECT_LE(slowestMs, kAnswerWithinMs);
    EXPECT_GE(progressSeen.size(), 3U);
    for (const std::string& text : progressSeen) {
        EXPECT_TRUE(text.starts_with("バックアップ中… ")) << SjisToUtf8(text);
    }
    ASSERT_TRUE(Answer(*report, IDOK));
    // Afterwards the window looks as it did.
    EXPECT_FALSE(IsWindowVisible(Control(main, IDC_RUN_TEXT)));
    EXPECT_FALSE(IsWindowVisible(Control(main, IDC_BTNSTOP)));
    EXPECT_TRUE(IsWindowVisible(Control(main, IDC_BOARD_COUNT)));
    EXPECT_TRUE(IsWindowVisible(Control(main, IDC_BTNREST)));
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

TEST_F(E2eLongRun, StopLeavesEveryGenerationAsItWasAndTheSessionWaitsForTheRun) {
    const std::vector<std::string> before = Fingerprint(Store());
    auto stashkit = StartStashkit();
    HWND main = StartBackup(stashkit);
    ASSERT_NE(nullptr, main);
    EXPECT_SJIS_EQ("中止", ControlText(main, IDC_BTNSTOP));

    // While the run works, Windows is asked to wait with the session's end.
    EXPECT_EQ(std::optional<LRESULT>(FALSE), Ask(main, WM_QUERYENDSESSION, 0));
    ClickButton(main, IDC_BTNSTOP);
    auto report = WaitForMessageBox(stashkit.Id(), std::nullopt, 120000);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->text.find("中止") != std::string::npos) << SjisToUtf8(report->text);
    ASSERT_TRUE(Answer(*report, IDOK));
    EXPECT_EQ(before, Fingerprint(Store())) << "a stopped backup adds no generation";

    // Idle again, the window lets the session end.
    EXPECT_EQ(std::optional<LRESULT>(TRUE), Ask(main, WM_QUERYENDSESSION, 0));
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

TEST_F(E2eLongRun, EscStopsTheRunToo) {
    const std::vector<std::string> before = Fingerprint(Store());
    auto stashkit = StartStashkit();
    HWND main = StartBackup(stashkit);
    ASSERT_NE(nullptr, main);
    HWND focus = FocusOf(main);
    PostKey(focus != nullptr ? focus : main, VK_ESCAPE);
    auto report = WaitForMessageBox(stashkit.Id(), std::nullopt, 120000);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->text.find("中止") != std::string::npos) << SjisToUtf8(report->text);
    ASSERT_TRUE(Answer(*report, IDOK));
    EXPECT_EQ(before, Fingerprint(Store()));
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

// After a crash that emptied every list: F6 finds and ticks them all while the window answers,
// a restore stopped halfway leaves each board whole (its list and info file both as before or
// both restored), and the undo then puts back everything the restore replaced.
TEST_F(E2eLongRun, AStoppedRestoreOfEveryDamagedListLeavesEachBoardWholeAndIsUndone) {
    const std::string kInfoBefore = "[Info]\r\nDateTime=2024/05/01 12:00:00\r\n";
    std::vector<fs::path> lists;
    for (int board = 0; board < kBoards; ++board) {
        const std::string folder = "b" + std::to_string(board);
        const fs::path list = ThreadList(quillby_, "s.example.net\\" + folder);
        lists.push_back(list);
        std::ofstream(BackupCopy(folder_, 1, folder + ".txt"), std::ios::binary)
            << "1700000000.dat<>" << folder << "\n"
            << std::string(kListBytes, 'y');
        std::ofstream(list, std::ios::binary | std::ios::trunc); // emptied by the crash
        std::ofstream(InfoFile(quillby_, "s.example.net\\" + folder), std::ios::binary)
            << kInfoBefore;
    }
    auto stashkit = StartStashkit();
    HWND main = Listed(stashkit);
    ASSERT_NE(nullptr, main);

    PostCommand(main, IDM_F_SORTFORRESTORE);
    std::optional<MessageBoxSeen> found;
    for (const ULONGLONG until = GetTickCount64() + 120000; !found && GetTickCount64() < until;) {
        ASSERT_TRUE(Ask(main, WM_NULL, 0)) << "the window stopped answering during the check";
        std::vector<MessageBoxSeen> boxes = MessageBoxesOf(stashkit.Id());
        if (!boxes.empty()) {
            found = boxes.front();
        }
        Sleep(20);
    }
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->text.starts_with("破損したスレッド一覧が2000件見つかりました。\r\n"
                                        "正常なバックアップがある2000件にチェックを付けました。"))
        << SjisToUtf8(found->text);
    ASSERT_TRUE(Answer(*found, IDOK));

    ClickButton(main, IDC_BTNREST);
    ASSERT_TRUE(
        PollUntil([&] { return IsWindowVisible(Control(main, IDC_RUN_TEXT)) != FALSE; }, 120000));
    // Some boards in, and not all of them.
    ASSERT_TRUE(PollUntil(
        [&] {
            return std::count_if(lists.begin(), lists.end(), [](const fs::path& list) {
                       return fs::file_size(list) > 0;
                   }) >= 10;
        },
        120000));
    ClickButton(main, IDC_BTNSTOP);
    auto report = WaitForMessageBox(stashkit.Id(), std::nullopt, 120000);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->text.starts_with("書き戻しを中止しました。")) << SjisToUtf8(report->text);
    ASSERT_TRUE(Answer(*report, IDOK));

    int restored = 0;
    for (std::size_t board = 0; board < lists.size(); ++board) {
        const std::string list = ReadBytes(lists[board]);
        const std::string info = ReadBytes(lists[board].parent_path() / "subject.inf");
        if (list.empty()) {
            EXPECT_EQ(kInfoBefore, info) << "board " << board;
        } else {
            ++restored;
            EXPECT_EQ(list.size(), 16 + std::to_string(board).size() + 2 + kListBytes)
                << "board " << board;
            EXPECT_EQ("[Info]\r\nDateTime=2023/05/01 12:00:00\r\n", info) << "board " << board;
        }
    }
    EXPECT_GT(restored, 0);
    EXPECT_LT(restored, kBoards) << "the restore was not stopped";

    PostCommand(main, IDM_E_UNDORESTORE);
    auto question = WaitForMessageBox(stashkit.Id());
    ASSERT_TRUE(question);
    ASSERT_TRUE(Answer(*question, IDYES));
    auto undone = WaitForMessageBox(stashkit.Id(), std::nullopt, 120000);
    ASSERT_TRUE(undone);
    EXPECT_SJIS_EQ("書き戻しの取り消し完了", undone->text);
    ASSERT_TRUE(Answer(*undone, IDOK));
    for (std::size_t board = 0; board < lists.size(); ++board) {
        EXPECT_EQ(0u, fs::file_size(lists[board])) << "board " << board;
        EXPECT_EQ(kInfoBefore, ReadBytes(lists[board].parent_path() / "subject.inf"))
            << "board " << board;
    }
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

// F6 under the view 1日 reads 2,000 lists apart from the window while the user opens menus
// and scrolls the list: the rows shown afterwards are the filtered, sorted and checked ones,
// and a click on a check box ticks the board the user sees on that row.
TEST_F(E2eLongRun, F6UnderAnAgeFilterWhileMenusOpenAndTheListScrollsShowsItsResult) {
    // Every third list is a week old (dropped by the filter), every seventh one emptied.
    const SYSTEMTIME weekOld = MinutesAgo(7 * 24 * 60);
    for (int board = 0; board < kBoards; ++board) {
        const std::string folder = "b" + std::to_string(board);
        const fs::path list = ThreadList(quillby_, "s.example.net\\" + folder);
        std::ofstream(BackupCopy(folder_, 1, folder + ".txt"), std::ios::binary)
            << "1700000000.dat<>" << folder << "\n";
        if (board % 7 == 0) {
            WriteDatedFile(list, MinutesAgo(board % 600), "");
        } else if (board % 3 == 0) {
            WriteDatedFile(list, weekOld, "1700000000.dat<>" + folder + "\n");
        } else {
            WriteDatedFile(list, MinutesAgo(board % 600), "1700000000.dat<>" + folder + "\n");
        }
    }
    auto stashkit = StartStashkit();
    HWND main = Listed(stashkit);
    ASSERT_NE(nullptr, main);
    HWND listWindow = Control(main, IDC_LISTVIEW1);
    RemoteListView list(listWindow);
    HMENU menuBar = GetMenu(main);
    ASSERT_NE(nullptr, menuBar);
    ASSERT_TRUE(Ask(main, WM_COMMAND, IDM_V_24H));

    PostCommand(main, IDM_F_SORTFORRESTORE);
    std::optional<MessageBoxSeen> found;
    int openings = 0;
    for (const ULONGLONG until = GetTickCount64() + 120000; !found && GetTickCount64() < until;) {
        // Each popup of the menu bar (File, Edit, View, Settings, Help), as the window hears
        // of it when the user opens it.
        for (int popup = 0; popup < 5; ++popup) {
            ASSERT_TRUE(
                Ask(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(menuBar, popup))))
                << "the window stopped answering during the check";
            ++openings;
        }
        SendMessageTimeoutW(listWindow, WM_VSCROLL, openings % 2 ? SB_PAGEDOWN : SB_PAGEUP, 0,
                            SMTO_ABORTIFHUNG, 5000, nullptr);
        std::vector<MessageBoxSeen> boxes = MessageBoxesOf(stashkit.Id());
        if (!boxes.empty()) {
            found = boxes.front();
        }
    }
    ASSERT_TRUE(found);
    EXPECT_GT(openings, 0);
    ASSERT_TRUE(Answer(*found, IDOK));

    // Within the day: every board not a week old; the emptied ones marked and ticked.
    int withinDay = 0;
    int damaged = 0;
    for (int board = 0; board < kBoards; ++board) {
        withinDay += board % 7 == 0 || board % 3 != 0 ? 1 : 0;
        damaged += board % 7 == 0 ? 1 : 0;
    }
    EXPECT_TRUE(found->text.starts_with("破損したスレッド一覧が" + std::to_string(damaged) +
                                        "件見つかりました。"))
        << SjisToUtf8(found->text);
    int previousAge = 0; // in minutes, as the lists were dated
    int ticked = 0;
    int listed = 0;
    for (int row = 0; row < list.Count(); ++row) {
        const std::string name = list.Cell(row, 0);
        // The sample Quillby's own boards aside.
        if (name.size() < 2 || name[0] != 'b' || name[1] < '0' || name[1] > '9') {
            continue;
        }
        ++listed;
        const int board = std::atoi(name.c_str() + 1);
        EXPECT_TRUE(board % 7 == 0 || board % 3 != 0) << name << " is older than a day";
        EXPECT_EQ(board % 7 == 0, list.Checked(row)) << name;
        ticked += list.Checked(row) ? 1 : 0;
        // Newest first.
        EXPECT_LE(previousAge, board % 600) << name;
        previousAge = board % 600;
    }
    EXPECT_EQ(withinDay, listed);
    EXPECT_EQ(damaged, ticked);

    // A click on the check box of the row in view ticks that row's board.
    ASSERT_TRUE(BringToFront(main));
    const int row = list.TopRow() + 1;
    const bool wasTicked = list.Checked(row);
    const auto box = list.CheckBoxPoint(row);
    ASSERT_TRUE(box);
    ClickAt(listWindow, *box);
    ASSERT_TRUE(PollUntil([&] { return list.Checked(row) != wasTicked; }));
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

} // namespace
} // namespace e2e
