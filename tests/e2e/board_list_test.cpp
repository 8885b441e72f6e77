#include "tests/e2e/driver/list_view.hpp"
#include "tests/e2e/driver/real_input.hpp"
#include "tests/e2e/driver/screenshot.hpp"
#include "tests/e2e/driver/tool_tip.hpp"
#include "tests/e2e/program_test.hpp"
#include "tests/e2e/quillby_boards.hpp"

#include "resources/resource_ids.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Board {
    std::string name;
    std::string server;
    std::string folder; // as the list shows it: "\" between levels
};

// The fixture catalogue, in the order the list shows its boards.
const Board kNews{"ニュース速報", "news.example.net", "newsplus"};
const Board kTech{"プログラム", "pc.example.net", "tech"};
const Board kVacant{"空き地", "void.example.net", "empty"}; // no thread list at start
const Board kEscape{"抜け道", "..", "escape"}; // its server field leads out of the log folder
const Board kHokkaido{"北海道", "machi.example.net", "bbs\\hokkaido"}; // a 16-field line
const Board kTokyo{"東京", "machi.example.net", "tokyo"};              // a 14-field line

// The texts the all-board view stands in the time column of a board without a thread list.
const std::array<std::string, 10> kFaces{
    "\x81\x69\x20\x20\x81\x4C\x81\xCD\x81\x4D\x81\x6A",
    "\x28\x20\xDF\x84\x44\xDF\x29",
    "\x28\x23\xDF\x84\x44\xDF\x29",
    "\x28\x81\x4C\x81\x45\x83\xD6\x81\x45\x81\x4D\x29",
    "\x28\x2A\xDF\x81\x5B\xDF\x29",
    "\x28\x2D\x81\x51\x2D\x29",
    "\x28\x3D\xDF\x83\xD6\xDF\x29\xC9",
    "\x28\x2A\x81\x4C\x84\x74\x81\x4D\x2A\x29",
    "\x81\x52\x81\x69\x60\x84\x44\x81\x4C\x81\x6A\xC9",
    "\x87\x64\x87\x6A",
};

constexpr int kColumns = 5;
constexpr DWORD kCommandWait = 10000; // ms

std::string ServerFolder(const Board& board) {
    return board.server + "\\" + board.folder;
}

// A row as Rows() reads it.
std::string Row(const Board& board, const std::string& time = "", const std::string& backup = "") {
    return SjisToUtf8(board.name + " | " + time + " | " + backup + " | " + board.server + " | " +
                      board.folder);
}

class E2eBoardList : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        LeaveHostEndUnjudged(quillby_);
        WriteCatalogue(quillby_, "2ch",
                       {Line2ch(kNews.name, kNews.server, kNews.folder),
                        Line2ch(kTech.name, kTech.server, kTech.folder),
                        Line2ch(kVacant.name, kVacant.server, kVacant.folder),
                        Line2ch(kEscape.name, kEscape.server, kEscape.folder)});
        WriteCatalogue(quillby_, "machi",
                       {LineMachi14(kTokyo.name, kTokyo.server, kTokyo.folder),
                        LineMachi16(kHokkaido.name, kHokkaido.server, "bbs", "hokkaido")});
        // Where the unsafe server would lead, so that only the check keeps the row out.
        WriteDatedFile(quillby_.root / L"escape" / L"subject.txt", LocalTime(2024, 5, 1, 10));
        folder_.WriteIni(IniText(Ini()));
    }

    void DateThreadLists(const SYSTEMTIME& news, const SYSTEMTIME& tech, const SYSTEMTIME& hokkaido,
                         const SYSTEMTIME& tokyo) const {
        WriteDatedFile(ThreadList(quillby_, ServerFolder(kNews)), news);
        WriteDatedFile(ThreadList(quillby_, ServerFolder(kTech)), tech);
        WriteDatedFile(ThreadList(quillby_, ServerFolder(kHokkaido)), hokkaido);
        WriteDatedFile(ThreadList(quillby_, ServerFolder(kTokyo)), tokyo);
    }

    // Dates whose texts differ in every part: an hour without its leading zero, midnight
    // (the date alone), the year's last two seconds.
    void DateThreadListsFixed() const {
        DateThreadLists(LocalTime(2024, 5, 1, 9, 5, 8), LocalTime(2023, 12, 31, 23, 59, 58),
                        LocalTime(2024, 4, 30), LocalTime(2024, 5, 2, 18, 30));
    }

    // Starts Stashkit and waits until its list holds `boards` rows.
    void Start(int boards) {
        stashkit_ = StartStashkit();
        main_ = DismissBoxesUntilMainWindow(stashkit_.Id());
        ASSERT_NE(nullptr, main_);
        list_.emplace(Control(main_, IDC_LISTVIEW1));
        ASSERT_TRUE(WaitForCount(boards)) << SjisToUtf8(CountText());
        MeasureRegularInk();
    }

    std::string CountText() const { return ControlText(main_, IDC_BOARD_COUNT); }
    bool WaitForCount(int boards) const {
        return PollUntil([&] { return CountText() == "板数： " + std::to_string(boards); });
    }
    std::optional<std::string> CountHint() const {
        return ToolTipText(main_, Control(main_, IDC_BOARD_COUNT));
    }

    // Every row as "name | time | backup | server | folder", in UTF-8 so that a failure reads.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int row = 0; row < list_->Count(); ++row) {
            std::string text;
            for (int column = 0; column < kColumns; ++column) {
                text += (column > 0 ? " | " : "") + list_->Cell(row, column);
            }
            rows.push_back(SjisToUtf8(text));
        }
        return rows;
    }
    std::vector<bool> Ticks() const {
        std::vector<bool> ticks;
        for (int row = 0; row < list_->Count(); ++row) {
            ticks.push_back(list_->Checked(row));
        }
        return ticks;
    }
    std::vector<bool> Selection() const {
        std::vector<bool> selected;
        for (int row = 0; row < list_->Count(); ++row) {
            selected.push_back(list_->Selected(row));
        }
        return selected;
    }

    // The command is sent, not posted, so it has run when this returns. A box it opens would
    // hold it; the wait then ends and the box's text fails the test.
    void Run(int command) const {
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(main_, WM_COMMAND, MAKEWPARAM(command, 0), 0, SMTO_ABORTIFHUNG,
                                 kCommandWait, &ignored)) {
            const auto box = WaitForMessageBox(stashkit_.Id(), std::nullopt, 0);
            FAIL() << "command " << command << " did not finish"
                   << (box ? ": " + SjisToUtf8(box->text) : std::string());
        }
    }
    // A function key as the keyboard gives it to the focused control; the accelerator table
    // turns it into its command.
    void Press(UINT key) const {
        HWND focus = FocusOf(main_);
        PostKey(focus != nullptr ? focus : main_, key);
    }

    int Ink(int button) const { return CaptionInk(Control(main_, button)); }
    // Both buttons are regular at start, while Quillby's end is unjudged: the measure of
    // regular type, taken once they are drawn.
    void MeasureRegularInk() {
        ASSERT_TRUE(PollUntil([&] {
            const std::array previous = regularInk_;
            regularInk_ = {Ink(IDC_BTNBKUP), Ink(IDC_BTNREST)};
            return regularInk_[0] > 0 && regularInk_[1] > 0 && regularInk_ == previous;
        }));
    }
    // Waits until the buttons are drawn bold or regular as expected.
    ::testing::AssertionResult ShowsBold(bool backup, bool restore) const {
        std::array<int, 2> ink{};
        const auto bold = [&](std::size_t button) {
            return ink[button] * 2 > regularInk_[button] * 3;
        };
        if (PollUntil([&] {
                ink = {Ink(IDC_BTNBKUP), Ink(IDC_BTNREST)};
                return bold(0) == backup && bold(1) == restore;
            })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "ink of the backup and restore buttons " << ink[0] << " and " << ink[1]
               << "; in regular type " << regularInk_[0] << " and " << regularInk_[1];
    }

    Process stashkit_;
    HWND main_ = nullptr;
    std::optional<RemoteListView> list_;
    std::array<int, 2> regularInk_{};
};

TEST_F(E2eBoardList, ListsBoardsWithAThreadListAtStartAndTheirTimesAfterAReload) {
    DateThreadListsFixed();
    ASSERT_NO_FATAL_FAILURE(Start(4));

    // Catalogue order, the machi boards after the 2ch ones and the 16-field line first; no
    // board without a thread list, no board whose server leads out of the log folder.
    EXPECT_EQ((std::vector{Row(kNews), Row(kTech), Row(kHokkaido), Row(kTokyo)}), Rows());
    EXPECT_EQ(std::optional<std::string>("/4"), CountHint());

    WriteDatedFile(ThreadList(quillby_, ServerFolder(kVacant)), LocalTime(2024, 5, 3, 7));
    Press(VK_F5);
    ASSERT_TRUE(WaitForCount(5)) << SjisToUtf8(CountText());
    EXPECT_EQ((std::vector{Row(kNews, "2024/05/01 9:05:08"), Row(kTech, "2023/12/31 23:59:58"),
                           Row(kVacant, "2024/05/03 7:00:00"), Row(kHokkaido, "2024/04/30"),
                           Row(kTokyo, "2024/05/02 18:30:00")}),
              Rows());
    EXPECT_EQ(std::optional<std::string>("/5"), CountHint());
    EXPECT_TRUE(ShowsBold(true, false));
}

TEST_F(E2eBoardList, SortForRestoreKeepsRecentBoardsNewestFirstUnticked) {
    const SYSTEMTIME hourAgo = MinutesAgo(60);
    const SYSTEMTIME twoHoursAgo = MinutesAgo(2 * 60);
    const SYSTEMTIME fiveHoursAgo = MinutesAgo(5 * 60);
    DateThreadLists(twoHoursAgo, MinutesAgo(2 * 24 * 60), hourAgo, fiveHoursAgo);
    WriteDatedFile(BackupCopy(folder_, 1, "newsplus.txt"), LocalTime(2024, 5, 1, 12));
    WriteDatedFile(BackupCopy(folder_, 1, "tech.txt"), LocalTime(2024, 5, 1, 12));
    WriteDatedFile(BackupCopy(folder_, 1, "bbs_hokkaido.txt"), LocalTime(2024, 4, 30));
    ASSERT_NO_FATAL_FAILURE(Start(4));

    // Choosing the span changes no row; a tick set before the sort does not outlast it.
    Run(IDM_V_6H);
    EXPECT_EQ((std::vector{Row(kNews), Row(kTech), Row(kHokkaido), Row(kTokyo)}), Rows());
    list_->SetChecked(0, true);
    ASSERT_TRUE(list_->Checked(0));

    Press(VK_F6);
    ASSERT_TRUE(WaitForCount(3)) << SjisToUtf8(CountText());
    EXPECT_EQ((std::vector{Row(kHokkaido, ShownAs(hourAgo), "2024/04/30"),
                           Row(kNews, ShownAs(twoHoursAgo), "2024/05/01 12:00:00"),
                           Row(kTokyo, ShownAs(fiveHoursAgo), "NotFound")}),
              Rows());
    EXPECT_EQ(std::vector<bool>(3, false), Ticks());
    EXPECT_SJIS_EQ("バックアップ (001)", list_->ColumnCaption(2));
    EXPECT_EQ(std::optional<std::string>("/4"), CountHint());
    EXPECT_TRUE(ShowsBold(false, true));
    SaveScreenshot(main_, StashkitExe().parent_path() / L"e2e-screenshots" /
                              L"board-list-sorted-for-restore.bmp");
}

TEST_F(E2eBoardList, TheSortForRestoreShowsTheFirstRowsWhereAReloadKeepsTheScrollPlace) {
    constexpr int kBoards = 40; // several pages of the list
    std::vector<std::string> lines;
    for (int i = 0; i < kBoards; ++i) {
        const std::string folder = "board" + std::to_string(i);
        lines.push_back(Line2ch(folder, "many.example.net", folder));
        WriteDatedFile(ThreadList(quillby_, "many.example.net\\" + folder),
                       LocalTime(2024, 5, 1, 9, static_cast<WORD>(i)));
    }
    WriteCatalogue(quillby_, "2ch", lines);
    WriteCatalogue(quillby_, "machi", {});
    ASSERT_NO_FATAL_FAILURE(Start(kBoards));
    list_->ScrollTo(kBoards - 1);
    const int scrolled = list_->TopRow();
    ASSERT_GT(scrolled, 0);

    Run(IDM_F_GETBD);
    EXPECT_EQ(scrolled, list_->TopRow()) << "a reload keeps the place the user scrolled to";
    Run(IDM_F_SORTFORRESTORE);
    EXPECT_EQ(0, list_->TopRow()) << "the newest boards come into view";
    EXPECT_EQ(SjisToUtf8("board39"), SjisToUtf8(list_->Cell(0, 0)));
}

TEST_F(E2eBoardList, AllBoardViewListsEveryBoardAndHoldsTheSortBackUntilAReload) {
    DateThreadListsFixed();
    ASSERT_NO_FATAL_FAILURE(Start(4));
    Run(IDM_F_GETBD);
    ASSERT_TRUE(ShowsBold(true, false));

    Run(IDM_H_VIEWALLBOARD);
    EXPECT_SJIS_EQ("板数： 6", CountText());
    const std::string face = list_->Cell(2, 1);
    EXPECT_NE(kFaces.end(), std::find(kFaces.begin(), kFaces.end(), face)) << SjisToUtf8(face);
    const auto allBoards = std::vector{Row(kNews, "2024/05/01 9:05:08"),
                                       Row(kTech, "2023/12/31 23:59:58"),
                                       Row(kVacant, face),
                                       Row(kEscape, face),
                                       Row(kHokkaido, "2024/04/30"),
                                       Row(kTokyo, "2024/05/02 18:30:00")};
    EXPECT_EQ(allBoards, Rows());
    EXPECT_EQ(std::optional<std::string>("/4"), CountHint());
    EXPECT_TRUE(ShowsBold(false, false));

    Run(IDM_F_SORTFORRESTORE);
    EXPECT_EQ(allBoards, Rows());
    EXPECT_SJIS_EQ("板数： 6", CountText());
    EXPECT_TRUE(ShowsBold(false, false));

    // After a reload the sort works again; a thread list gone since then sorts last.
    Run(IDM_F_GETBD);
    EXPECT_SJIS_EQ("板数： 4", CountText());
    fs::remove(ThreadList(quillby_, ServerFolder(kTokyo)));
    Run(IDM_F_SORTFORRESTORE);
    EXPECT_EQ((std::vector{Row(kNews, "2024/05/01 9:05:08", "NotFound"),
                           Row(kHokkaido, "2024/04/30", "NotFound"),
                           Row(kTech, "2023/12/31 23:59:58", "NotFound"),
                           Row(kTokyo, "NotFound", "NotFound")}),
              Rows());
    EXPECT_TRUE(ShowsBold(false, true));
}

TEST_F(E2eBoardList, ARestoreSourceFillsTheBackupColumnFromItsGeneration) {
    DateThreadListsFixed();
    WriteDatedFile(BackupCopy(folder_, 1, "newsplus.txt"), LocalTime(2024, 5, 1, 12));
    WriteDatedFile(BackupCopy(folder_, 2, "newsplus.txt"), LocalTime(2024, 4, 29, 21));
    WriteDatedFile(BackupCopy(folder_, 2, "bbs_hokkaido.txt"), LocalTime(2024, 4, 28));
    WriteDatedFile(BackupCopy(folder_, 2, "tokyo.txt"), LocalTime(2024, 4, 27, 8, 0, 2));
    ASSERT_NO_FATAL_FAILURE(Start(4));
    EXPECT_SJIS_EQ("バックアップ (001)", list_->ColumnCaption(2));

    Run(IDM_T_RESTSRC_002);
    EXPECT_SJIS_EQ("バックアップ (002)", list_->ColumnCaption(2));
    EXPECT_EQ(
        (std::vector{Row(kNews, "", "2024/04/29 21:00:00"), Row(kTech, "", "NotFound"),
                     Row(kHokkaido, "", "2024/04/28"), Row(kTokyo, "", "2024/04/27 8:00:02")}),
        Rows());

    // A generation that was never written: every cell says so.
    Run(IDM_T_RESTSRC_003);
    EXPECT_SJIS_EQ("バックアップ (003)", list_->ColumnCaption(2));
    EXPECT_EQ((std::vector{Row(kNews, "", "NotFound"), Row(kTech, "", "NotFound"),
                           Row(kHokkaido, "", "NotFound"), Row(kTokyo, "", "NotFound")}),
              Rows());
}

TEST_F(E2eBoardList, CtrlASelectsEveryRowAndAClickOnACheckBoxTicksItsRow) {
    DateThreadListsFixed();
    ASSERT_NO_FATAL_FAILURE(Start(4));
    ASSERT_TRUE(BringToFront(main_));
    ASSERT_EQ(list_->Handle(), FocusOf(main_));
    const auto box = list_->CheckBoxPoint(1);
    ASSERT_TRUE(box);

    // Input is handled in order: once the click's tick shows, the keys before it were seen.
    PressChord({VK_CONTROL, VK_SHIFT}, 'A');
    PressChord({VK_CONTROL, VK_MENU}, 'A');
    ClickAt(list_->Handle(), *box);
    ASSERT_TRUE(PollUntil([&] { return list_->Checked(1); }));
    EXPECT_EQ(std::vector<bool>(4, false), Selection())
        << "Ctrl+Shift+A and Ctrl+Alt+A select nothing";

    PressChord({VK_CONTROL}, 'A');
    ASSERT_TRUE(PollUntil([&] { return Selection() == std::vector<bool>(4, true); }));
    EXPECT_EQ((std::vector{false, true, false, false}), Ticks());

    ClickAt(list_->Handle(), *box);
    ASSERT_TRUE(PollUntil([&] { return !list_->Checked(1); }));
    EXPECT_EQ(std::vector<bool>(4, true), Selection());
}

TEST_F(E2eBoardList, TicksFromOutsideAndFromTheEditMenuAreHeldAndDrawn) {
    DateThreadListsFixed();
    ASSERT_NO_FATAL_FAILURE(Start(4));

    list_->SetChecked(2, true);
    Run(IDM_E_CHECK); // nothing selected: nothing changes
    EXPECT_EQ((std::vector{false, false, true, false}), Ticks());

    list_->SetSelected(0, true);
    list_->SetSelected(3, true);
    Run(IDM_E_CHECK);
    EXPECT_EQ((std::vector{true, false, true, true}), Ticks());

    list_->SetSelected(-1, false);
    list_->SetSelected(2, true);
    list_->SetSelected(3, true);
    Run(IDM_E_UNCHECK);
    EXPECT_EQ((std::vector{true, false, false, false}), Ticks());

    // What the list draws after a repaint: the ticked box unlike the others, which look alike.
    list_->SetSelected(-1, false);
    RedrawWindow(list_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const auto boxArea = [&](int row) {
        const auto point = list_->CheckBoxPoint(row);
        return point ? ScreenPixels(list_->Handle(),
                                    RECT{point->x - 4, point->y - 4, point->x + 4, point->y + 4})
                     : std::string();
    };
    EXPECT_TRUE(PollUntil([&] {
        const std::string ticked = boxArea(0);
        return !ticked.empty() && ticked != boxArea(1) && boxArea(1) == boxArea(3);
    }));
    EXPECT_EQ((std::vector{true, false, false, false}), Ticks());
}

} // namespace
} // namespace e2e
