#include "tests/e2e/driver/list_view.hpp"
#include "tests/e2e/driver/real_input.hpp"
#include "tests/e2e/driver/screenshot.hpp"
#include "tests/e2e/program_test.hpp"
#include "tests/e2e/quillby_boards.hpp"
#include "tests/e2e/small_volume.hpp"

#include "platform/win32/win32_file_system.hpp"
#include "resources/resource_ids.h"
#include "tests/wine/drive_letter.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Board {
    std::string name;
    std::string server;
    std::string folder;     // as the list shows it: "\" between levels
    std::string backupName; // its file in a backup generation
    int index;              // its row
};

// The fixture catalogue, in the order the list shows its boards.
const Board kNews{"ニュース速報", "news.example.net", "newsplus", "newsplus.txt", 0};
const Board kTech{"プログラム", "pc.example.net", "tech", "tech.txt", 1};
const Board kHokkaido{"北海道", "machi.example.net", "bbs\\hokkaido", "bbs_hokkaido.txt", 2};
const Board kTokyo{"東京", "machi.example.net", "tokyo", "tokyo.txt", 3};
const std::vector<const Board*> kAllBoards{&kNews, &kTech, &kHokkaido, &kTokyo};

constexpr int kBackupColumn = 2;
constexpr int kTimeColumn = 1;
constexpr DWORD kCommandWait = 10000; // ms

const std::string kAboutCaption = "バージョン情報";
const std::string kInfoUntouched = "[Info]\r\nDateTime=2024/05/01 12:00:00\r\n";

std::string ServerFolder(const Board& board) {
    return board.server + "\\" + board.folder;
}

// A thread list as one backup run finds it: the bytes and time differ from run to run and
// from board to board, so every copy tells where it came from.
std::string Bytes(const Board& board, int run) {
    return "1700000000.dat<>run " + std::to_string(run) + " " + board.folder + " (1)";
}
SYSTEMTIME Time(const Board& board, int run) {
    return LocalTime(2024, 5, static_cast<WORD>(10 + run), static_cast<WORD>(8 + board.index),
                     static_cast<WORD>(10 * run), static_cast<WORD>(2 * board.index));
}

// A file as "name | bytes | time", in UTF-8 so that a failure reads.
std::string Seen(const std::string& name, const std::string& bytes, const std::string& time) {
    return SjisToUtf8(name + " | " + bytes + " | " + time);
}
std::string Seen(const std::string& name, const fs::path& file) {
    return Seen(name, fs::is_regular_file(file) ? ReadBytes(file) : "(missing)",
                LastWriteShown(file));
}

// The copies a generation holds after runs: each board with the run its copy came from.
std::vector<std::string> Copies(std::initializer_list<std::pair<const Board*, int>> copies) {
    std::vector<std::string> files;
    for (const auto& [board, run] : copies) {
        files.push_back(Seen(board->backupName, Bytes(*board, run), ShownAs(Time(*board, run))));
    }
    std::sort(files.begin(), files.end());
    return files;
}
std::vector<std::string> CopiesOfRun(int run) {
    return Copies({{&kNews, run}, {&kTech, run}, {&kHokkaido, run}, {&kTokyo, run}});
}

// The result report of a backup or restore run; the gap after 成功 is an ideographic space.
std::string Report(const std::string& firstLine, int errors, int total) {
    return firstLine + "\r\n\r\nエラー ：\t" + std::to_string(errors) + "件\r\n成功\u3000：\t" +
           std::to_string(total - errors) + "件\r\n------------\r\n総数 ：\t" +
           std::to_string(total) + "件";
}

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start) + "(no CR LF)");
    }
    return lines;
}

ULONGLONG Ticks(const SYSTEMTIME& local) {
    FILETIME time{};
    SystemTimeToFileTime(&local, &time);
    return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}
SYSTEMTIME NowToTheSecond() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    now.wMilliseconds = 0;
    return now;
}

// A window the user works in while Stashkit runs behind it: a top-level window outside
// Stashkit's process, on a thread of its own that keeps it answering.
class OtherProgramWindow {
public:
    OtherProgramWindow() : thread_([this] { Run(); }) {
        PollUntil([&] { return window_ != nullptr; });
    }
    ~OtherProgramWindow() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    HWND Handle() const { return window_; }

private:
    void Run() {
        threadId_ = GetCurrentThreadId();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"StashkitTestOtherProgram";
        RegisterClassExW(&windowClass);
        HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"other program",
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300, nullptr,
                                      nullptr, windowClass.hInstance, nullptr);
        window_ = window;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        DestroyWindow(window);
    }

    std::atomic<HWND> window_{nullptr};
    std::atomic<DWORD> threadId_{0};
    std::thread thread_;
};

class E2eBackupRestore : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        LeaveHostEndUnjudged(quillby_);
        WriteCatalogue(quillby_, "2ch",
                       {Line2ch(kNews.name, kNews.server, kNews.folder),
                        Line2ch(kTech.name, kTech.server, kTech.folder)});
        WriteCatalogue(quillby_, "machi",
                       {LineMachi16(kHokkaido.name, kHokkaido.server, "bbs", "hokkaido"),
                        LineMachi14(kTokyo.name, kTokyo.server, kTokyo.folder)});
        for (const Board* board : kAllBoards) {
            WriteBytes(InfoFile(quillby_, ServerFolder(*board)), kInfoUntouched);
        }
    }

    // Starts Stashkit at the report level `report` and waits for the four boards.
    void Start(const std::string& report, const std::string& logDir) {
        IniValues values = Ini();
        values.report = report;
        values.logDir = logDir;
        folder_.WriteIni(IniText(values));
        stashkit_ = StartStashkit();
        main_ = DismissBoxesUntilMainWindow(stashkit_.Id());
        ASSERT_NE(nullptr, main_);
        list_.emplace(Control(main_, IDC_LISTVIEW1));
        ASSERT_TRUE(PollUntil([&] { return list_->Count() == 4; })) << list_->Count();
    }
    void Start(const std::string& report) { Start(report, quillby_.logDir); }

    fs::path ThreadListOf(const Board& board) const {
        return ThreadList(quillby_, ServerFolder(board));
    }
    void WriteThreadLists(int run) const {
        for (const Board* board : kAllBoards) {
            WriteDatedFile(ThreadListOf(*board), Time(*board, run), Bytes(*board, run));
        }
    }
    std::string ThreadListSeen(const Board& board) const {
        return Seen(board.folder, ThreadListOf(board));
    }

    // What backup\00<generation> holds, in the form Copies() gives.
    std::vector<std::string> Generation(int generation) const {
        const fs::path folder = folder_.Generation(generation);
        if (!fs::is_directory(folder)) {
            return {"(no folder)"};
        }
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            files.push_back(Seen(ToSjis(entry.path().filename().wstring()), entry.path()));
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::vector<std::string> Column(int column) const {
        std::vector<std::string> cells;
        for (int row = 0; row < list_->Count(); ++row) {
            cells.push_back(SjisToUtf8(list_->Cell(row, column)));
        }
        return cells;
    }
    // The backup cells the list should show for each board's copy, "NotFound" for none.
    static std::vector<std::string>
    BackupCells(std::initializer_list<std::optional<std::pair<const Board*, int>>> copies) {
        std::vector<std::string> cells;
        for (const auto& copy : copies) {
            cells.push_back(copy ? ShownAs(Time(*copy->first, copy->second)) : "NotFound");
        }
        return cells;
    }
    static std::vector<std::string> BackupCellsOfRun(int run) {
        return BackupCells(
            {{{&kNews, run}}, {{&kTech, run}}, {{&kHokkaido, run}}, {{&kTokyo, run}}});
    }

    // Waits for a box of the program and checks that it is a plain "Stashkit" box with `text`,
    // then closes it.
    void ExpectBox(const std::string& text, const std::function<void()>& whileOpen = {}) const {
        const auto box = WaitForMessageBox(stashkit_.Id());
        ASSERT_TRUE(box) << "no message box; expected " << SjisToUtf8(text);
        EXPECT_SJIS_EQ(kAppTitle, box->caption);
        EXPECT_SJIS_EQ(text, box->text);
        EXPECT_EQ(std::vector<int>{IDOK}, box->buttons);
        if (whileOpen) {
            whileOpen();
        }
        ASSERT_TRUE(Answer(*box, IDOK));
    }

    // The boxes open once the program has handled everything sent to it so far: an About box
    // asked for now comes after any box the earlier work opens. All are closed.
    std::vector<std::string> BoxesWhenIdle() const {
        PostCommand(main_, IDM_H_ABOUT);
        std::vector<std::string> texts;
        if (!WaitForMessageBox(stashkit_.Id(), kAboutCaption)) {
            return {"(the About box did not come)"};
        }
        for (const auto& box : MessageBoxesOf(stashkit_.Id())) {
            if (box.caption != kAboutCaption) {
                texts.push_back(SjisToUtf8(box.text));
            }
            Answer(box, IDOK);
        }
        return texts;
    }

    // After every way out of a run its button is enabled again and holds the focus.
    ::testing::AssertionResult ReadyWithFocus(int button) const {
        HWND control = Control(main_, button);
        if (PollUntil([&] { return IsWindowEnabled(control) && FocusOf(main_) == control; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "button " << button << (IsWindowEnabled(control) ? " enabled" : " disabled")
               << ", focus on control " << GetDlgCtrlID(FocusOf(main_));
    }
    bool Enabled(int button) const { return IsWindowEnabled(Control(main_, button)) != FALSE; }

    // A real click on the row's check box: it ticks or unticks the row and puts the focus
    // on the list.
    void ClickCheckBox(const Board& board) const {
        ASSERT_TRUE(BringToFront(main_));
        const bool before = list_->Checked(board.index);
        const auto box = list_->CheckBoxPoint(board.index);
        ASSERT_TRUE(box);
        ClickAt(list_->Handle(), *box);
        ASSERT_TRUE(PollUntil([&] { return list_->Checked(board.index) != before; }));
        ASSERT_EQ(list_->Handle(), FocusOf(main_));
    }

    // Sent, not posted: the command has run when this returns.
    void Run(int command) const {
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(main_, WM_COMMAND, MAKEWPARAM(command, 0), 0, SMTO_ABORTIFHUNG,
                                 kCommandWait, &ignored)) {
            const auto box = WaitForMessageBox(stashkit_.Id(), std::nullopt, 0);
            FAIL() << "command " << command << " did not finish"
                   << (box ? ": " + SjisToUtf8(box->text) : std::string());
        }
    }

    Process stashkit_;
    HWND main_ = nullptr;
    std::optional<RemoteListView> list_;
};

TEST_F(E2eBackupRestore, ThreeBackupsShiftTheGenerationsAndTheColumnShowsTheChosenOne) {
    WriteThreadLists(1);
    ASSERT_NO_FATAL_FAILURE(Start("9"));

    // A first run makes the store with all three generations; the copies keep their thread
    // lists' bytes and times.
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
    EXPECT_EQ(CopiesOfRun(1), Generation(1));
    EXPECT_EQ(std::vector<std::string>{}, Generation(2));
    EXPECT_EQ(std::vector<std::string>{}, Generation(3));
    EXPECT_SJIS_EQ("バックアップ (001)", list_->ColumnCaption(kBackupColumn));
    EXPECT_EQ(BackupCellsOfRun(1), Column(kBackupColumn));

    // The menu item runs the same; the tick it meets plays no part, the focus moves back.
    WriteThreadLists(2);
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kNews));
    PostCommand(main_, IDM_E_BACKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
    EXPECT_EQ(CopiesOfRun(2), Generation(1));
    EXPECT_EQ(CopiesOfRun(1), Generation(2));
    EXPECT_EQ(std::vector<std::string>{}, Generation(3));
    EXPECT_EQ(BackupCellsOfRun(2), Column(kBackupColumn));

    Run(IDM_T_RESTSRC_002);
    EXPECT_SJIS_EQ("バックアップ (002)", list_->ColumnCaption(kBackupColumn));
    EXPECT_EQ(BackupCellsOfRun(1), Column(kBackupColumn));

    // A thread list gone since the start: counted, reported, no completion message; the
    // column shows 002 again, which now holds the second run.
    WriteThreadLists(3);
    fs::remove(ThreadListOf(kTokyo));
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox(Report("全てをバックアップできませんでした。", 1, 4), [&] {
        EXPECT_FALSE(Enabled(IDC_BTNBKUP)) << "enabled while its run reports";
    }));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
    EXPECT_EQ(std::vector<std::string>{}, BoxesWhenIdle());
    EXPECT_EQ(Copies({{&kNews, 3}, {&kTech, 3}, {&kHokkaido, 3}}), Generation(1));
    EXPECT_EQ(CopiesOfRun(2), Generation(2));
    EXPECT_EQ(CopiesOfRun(1), Generation(3));
    EXPECT_SJIS_EQ("バックアップ (002)", list_->ColumnCaption(kBackupColumn));
    EXPECT_EQ(BackupCellsOfRun(2), Column(kBackupColumn));

    Run(IDM_T_RESTSRC_001);
    EXPECT_SJIS_EQ("バックアップ (001)", list_->ColumnCaption(kBackupColumn));
    EXPECT_EQ(BackupCells({{{&kNews, 3}}, {{&kTech, 3}}, {{&kHokkaido, 3}}, std::nullopt}),
              Column(kBackupColumn));
    SaveScreenshot(main_, StashkitExe().parent_path() / L"e2e-screenshots" /
                              L"backup-column-after-three-runs.bmp");
}

// The names a file has on the volume: a copy has one, an unchanged thread list backed up in
// three runs has three.
DWORD NamesOf(const fs::path& file) {
    HANDLE handle = CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return ok ? info.nNumberOfLinks : 0;
}

TEST_F(E2eBackupRestore, BackupsOfListsThatDidNotChangeShareOneFileAndRestoreLikeCopies) {
    WriteThreadLists(1);
    ASSERT_NO_FATAL_FAILURE(Start("9"));
    for (int run = 1; run <= 3; ++run) {
        // Only the board "news" changes between the runs.
        WriteDatedFile(ThreadListOf(kNews), Time(kNews, run), Bytes(kNews, run));
        ClickButton(main_, IDC_BTNBKUP);
        ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));
        EXPECT_EQ(BackupCells({{{&kNews, run}}, {{&kTech, 1}}, {{&kHokkaido, 1}}, {{&kTokyo, 1}}}),
                  Column(kBackupColumn));
    }
    for (int generation = 1; generation <= 3; ++generation) {
        EXPECT_EQ(Copies({{&kNews, 4 - generation}, {&kTech, 1}, {&kHokkaido, 1}, {&kTokyo, 1}}),
                  Generation(generation));
    }
    EXPECT_EQ(3u, NamesOf(BackupCopy(folder_, 1, kTech.backupName)));
    EXPECT_EQ(1u, NamesOf(BackupCopy(folder_, 1, kNews.backupName)));

    // Written back from 003, the thread lists are files of their own again.
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kNews));
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kTech));
    Run(IDM_T_RESTSRC_003);
    ClickButton(main_, IDC_BTNREST);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("書き戻し完了"));
    EXPECT_EQ(Seen(kNews.folder, Bytes(kNews, 1), ShownAs(Time(kNews, 1))), ThreadListSeen(kNews));
    EXPECT_EQ(1u, NamesOf(ThreadListOf(kTech)));
    EXPECT_EQ(3u, NamesOf(BackupCopy(folder_, 3, kTech.backupName)));
    for (int generation = 1; generation <= 3; ++generation) {
        EXPECT_EQ(Copies({{&kNews, 4 - generation}, {&kTech, 1}, {&kHokkaido, 1}, {&kTokyo, 1}}),
                  Generation(generation));
    }
}

TEST_F(E2eBackupRestore, AnOldestGenerationThatKeepsOtherFilesStopsTheRunUntilEmptied) {
    WriteThreadLists(2);
    for (const Board* board : kAllBoards) {
        WriteDatedFile(BackupCopy(folder_, 1, board->backupName), Time(*board, 1),
                       Bytes(*board, 1));
    }
    WriteDatedFile(BackupCopy(folder_, 3, kNews.backupName), Time(kNews, 0), Bytes(kNews, 0));
    WriteBytes(BackupCopy(folder_, 3, "notes.doc"), "kept");
    ASSERT_NO_FATAL_FAILURE(Start("9"));

    // The oldest could not make room for a new generation, so nothing is touched: not even
    // its text files go.
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(
        ExpectBox(ToSjis(folder_.Folder()) + "\\backup\\003 を空にして下さい。"));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
    EXPECT_EQ(std::vector<std::string>{}, BoxesWhenIdle());
    EXPECT_EQ(
        (std::vector<std::string>{Seen(kNews.backupName, Bytes(kNews, 0), ShownAs(Time(kNews, 0))),
                                  Seen("notes.doc", BackupCopy(folder_, 3, "notes.doc"))}),
        Generation(3));
    EXPECT_EQ(CopiesOfRun(1), Generation(1));
    EXPECT_EQ(std::vector<std::string>{"(no folder)"}, Generation(2));
    EXPECT_EQ(std::vector<std::string>(4, ""), Column(kBackupColumn)) << "not refreshed";

    // Emptied by the user, the next run shifts; the missing 002 counts as an empty one.
    fs::remove(BackupCopy(folder_, 3, "notes.doc"));
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));
    EXPECT_EQ(CopiesOfRun(2), Generation(1));
    EXPECT_EQ(CopiesOfRun(1), Generation(2));
    EXPECT_EQ(std::vector<std::string>{}, Generation(3));
}

TEST_F(E2eBackupRestore, ABackupWhoseCopiesAllFailLeavesEveryGenerationAsItWas) {
    WriteThreadLists(2);
    for (const Board* board : kAllBoards) {
        WriteDatedFile(BackupCopy(folder_, 1, board->backupName), Time(*board, 1),
                       Bytes(*board, 1));
        WriteDatedFile(BackupCopy(folder_, 2, board->backupName), Time(*board, 0),
                       Bytes(*board, 0));
    }
    ASSERT_NO_FATAL_FAILURE(Start("9"));

    // The log folder goes away after the list was read.
    const fs::path log = quillby_.root / L"log";
    fs::rename(log, quillby_.root / L"log-away");
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(
        ExpectBox(Report("全てをバックアップできませんでした。", 4, 4) +
                  "\r\n\r\nバックアップフォルダ (001～003) は前回のまま残してあります。"));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
    EXPECT_EQ(CopiesOfRun(1), Generation(1));
    EXPECT_EQ(CopiesOfRun(0), Generation(2));
    EXPECT_EQ(std::vector<std::string>{"(no folder)"}, Generation(3));
    std::vector<std::wstring> store;
    for (const auto& entry : fs::directory_iterator(folder_.BackupStore())) {
        store.push_back(entry.path().filename().wstring());
    }
    std::sort(store.begin(), store.end());
    EXPECT_EQ((std::vector<std::wstring>{L"001", L"002"}), store) << "nothing else is left";
}

TEST_F(E2eBackupRestore, RestoreFrom002WritesBackTheTickedBoardsAndBackdatesTheirInfoFiles) {
    WriteThreadLists(3);
    for (const Board* board : kAllBoards) {
        WriteDatedFile(BackupCopy(folder_, 1, board->backupName), Time(*board, 2),
                       Bytes(*board, 2));
        WriteDatedFile(BackupCopy(folder_, 2, board->backupName), Time(*board, 1),
                       Bytes(*board, 1));
    }
    // Line ends of every kind and a last line without one; a key with a blank before "="
    // is another key. What each file holds afterwards.
    struct Info {
        const Board* board;
        std::string before;
        std::string after;
    };
    const std::vector<Info> infos{
        {&kNews,
         "[Info]\r\ndatetime=2004/02/29 10:00:00\r\nDateTime =2001/01/01 00:00:00\nCount=5\r"
         "Name=ニュース",
         "[Info]\r\nDateTime=2003/02/28 10:00:00\r\nDateTime =2001/01/01 00:00:00\r\nCount=5\r\n"
         "Name=ニュース\r\n"},
        {&kHokkaido, "タイトル=北海道\r\n\r\nDATETIME=2024/12/31 00:00:00\r\n",
         "タイトル=北海道\r\n\r\nDateTime=2023/12/31 00:00:00\r\n"},
    };
    for (const Info& info : infos) {
        WriteBytes(InfoFile(quillby_, ServerFolder(*info.board)), info.before);
    }
    ASSERT_NO_FATAL_FAILURE(Start("3"));
    Run(IDM_F_GETBD);
    const std::vector<std::string> timesShown = Column(kTimeColumn);
    ASSERT_EQ(ShownAs(Time(kNews, 3)), timesShown[0]);
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kNews));
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kHokkaido));
    Run(IDM_T_RESTSRC_002);

    ClickButton(main_, IDC_BTNREST);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("書き戻し完了"));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNREST));

    // The backup's bytes and time for the ticked boards; the others as they were.
    EXPECT_EQ(Seen(kNews.folder, Bytes(kNews, 1), ShownAs(Time(kNews, 1))), ThreadListSeen(kNews));
    EXPECT_EQ(Seen(kTech.folder, Bytes(kTech, 3), ShownAs(Time(kTech, 3))), ThreadListSeen(kTech));
    EXPECT_EQ(Seen(kHokkaido.folder, Bytes(kHokkaido, 1), ShownAs(Time(kHokkaido, 1))),
              ThreadListSeen(kHokkaido));
    EXPECT_EQ(Seen(kTokyo.folder, Bytes(kTokyo, 3), ShownAs(Time(kTokyo, 3))),
              ThreadListSeen(kTokyo));
    for (const Info& info : infos) {
        EXPECT_SJIS_EQ(info.after, ReadBytes(InfoFile(quillby_, ServerFolder(*info.board))));
    }
    EXPECT_SJIS_EQ(kInfoUntouched, ReadBytes(InfoFile(quillby_, ServerFolder(kTech))));
    EXPECT_SJIS_EQ(kInfoUntouched, ReadBytes(InfoFile(quillby_, ServerFolder(kTokyo))));

    // The list is not read again; nothing failed, so there is no log.
    EXPECT_EQ(timesShown, Column(kTimeColumn));
    EXPECT_FALSE(fs::exists(folder_.Path() / L"ErrorLog.txt"));
}

TEST_F(E2eBackupRestore, ARestoreMissingABackupFileReportsItAndWritesTheErrorLog) {
    WriteThreadLists(3);
    WriteDatedFile(BackupCopy(folder_, 2, kNews.backupName), Time(kNews, 1), Bytes(kNews, 1));
    WriteDatedFile(BackupCopy(folder_, 2, kHokkaido.backupName), Time(kHokkaido, 1),
                   Bytes(kHokkaido, 1));
    // An earlier log, longer than the new one, is replaced as a whole.
    const fs::path log = folder_.Path() / L"ErrorLog.txt";
    WriteBytes(log, std::string(50, 'x') + "\r\n" + std::string(2000, 'y') + "\r\n");
    // The log names the log folder without its trailing "\".
    ASSERT_NO_FATAL_FAILURE(Start("1", quillby_.logDir + "\\"));
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kNews));
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kHokkaido));
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kTokyo));
    Run(IDM_T_RESTSRC_002);

    const SYSTEMTIME before = NowToTheSecond();
    PostCommand(main_, IDM_E_RESTORE);
    ASSERT_NO_FATAL_FAILURE(ExpectBox(Report("全てを書き戻しできませんでした。", 1, 3), [&] {
        EXPECT_FALSE(Enabled(IDC_BTNREST)) << "enabled while its run reports";
    }));
    const SYSTEMTIME after = NowToTheSecond();
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNREST));
    EXPECT_EQ(std::vector<std::string>{}, BoxesWhenIdle());

    EXPECT_EQ(Seen(kNews.folder, Bytes(kNews, 1), ShownAs(Time(kNews, 1))), ThreadListSeen(kNews));
    EXPECT_EQ(Seen(kHokkaido.folder, Bytes(kHokkaido, 1), ShownAs(Time(kHokkaido, 1))),
              ThreadListSeen(kHokkaido));
    EXPECT_EQ(Seen(kTokyo.folder, Bytes(kTokyo, 3), ShownAs(Time(kTokyo, 3))),
              ThreadListSeen(kTokyo));
    EXPECT_SJIS_EQ(kInfoUntouched, ReadBytes(InfoFile(quillby_, ServerFolder(kTokyo))));

    ASSERT_TRUE(fs::exists(log));
    std::vector<std::string> lines = SplitCrLf(ReadBytes(log));
    ASSERT_FALSE(lines.empty());
    // Line 1 ends with the time the run began, as the list shows times.
    const std::string heading = "Stashkit  Version " STASHKIT_VERSION_TEXT "    ";
    ASSERT_TRUE(lines[0].starts_with(heading)) << SjisToUtf8(lines[0]);
    const std::string stamp = lines[0].substr(heading.size());
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const int fields = std::sscanf(stamp.c_str(), "%4u/%2u/%2u %2u:%2u:%2u", &year, &month, &day,
                                   &hour, &minute, &second);
    ASSERT_TRUE(fields == 3 || fields == 6) << stamp;
    const SYSTEMTIME logged =
        LocalTime(static_cast<WORD>(year), static_cast<WORD>(month), static_cast<WORD>(day),
                  static_cast<WORD>(hour), static_cast<WORD>(minute), static_cast<WORD>(second));
    EXPECT_EQ(ShownAs(logged), stamp);
    EXPECT_LE(Ticks(before), Ticks(logged)) << stamp << " before " << ShownAs(before);
    EXPECT_LE(Ticks(logged), Ticks(after)) << stamp << " after " << ShownAs(after);

    lines.erase(lines.begin());
    const std::vector<std::string> rest{
        "",
        "  Source： " + ToSjis(folder_.Folder()) + "\\backup\\002\\",
        "  Target： " + quillby_.logDir,
        std::string(40, '_'),
        "",
        "",
        "NotFound\t" + kTokyo.name + "\t" + kTokyo.backupName,
        "",
        "エラー：1\t成功：2\t\t総数：3",
    };
    const auto utf8 = [](const std::vector<std::string>& sjis) {
        std::vector<std::string> out;
        for (const auto& line : sjis) {
            out.push_back(SjisToUtf8(line));
        }
        return out;
    };
    EXPECT_EQ(utf8(rest), utf8(lines));
}

// The store as a kill between two renames of a rotation leaves it, with the copies of `run`
// complete in the staging folder.
void LeaveAHalfDoneRotation(const ProgramFolder& program, int run) {
    const fs::path store = program.BackupStore();
    const std::pair<const wchar_t*, int> folders[] = {
        {L"retired", run - 3}, {L"003", run - 2}, {L"001", run - 1}, {L"staging", run}};
    for (const auto& [folder, copies] : folders) {
        for (const Board* board : kAllBoards) {
            WriteDatedFile(store / folder / fs::path(board->backupName), Time(*board, copies),
                           Bytes(*board, copies));
        }
    }
}

std::vector<std::wstring> StoreFolders(const ProgramFolder& program) {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(program.BackupStore())) {
        names.push_back(entry.path().filename().wstring());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(E2eBackupRestore, AStoreLeftByAKillIsWholeFromTheStartAndARestoreReadsItsNewest) {
    WriteThreadLists(5);
    LeaveAHalfDoneRotation(folder_, 4);
    ASSERT_NO_FATAL_FAILURE(Start("9"));
    EXPECT_EQ((std::vector<std::wstring>{L"001", L"002", L"003"}), StoreFolders(folder_));
    EXPECT_EQ(CopiesOfRun(4), Generation(1));
    EXPECT_EQ(CopiesOfRun(3), Generation(2));
    EXPECT_EQ(CopiesOfRun(2), Generation(3));

    Run(IDM_T_RESTSRC_001);
    EXPECT_EQ(BackupCellsOfRun(4), Column(kBackupColumn));
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kTech));
    ClickButton(main_, IDC_BTNREST);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("書き戻し完了"));
    EXPECT_EQ(Seen(kTech.folder, Bytes(kTech, 4), ShownAs(Time(kTech, 4))), ThreadListSeen(kTech));
}

// A list cut to nothing and one whose data never reached the disk (NUL bytes) keep their good
// backups; the report says so.
TEST_F(E2eBackupRestore, DamagedListsKeepTheirGoodBackupsAndTheReportSaysSo) {
    WriteThreadLists(1);
    ASSERT_NO_FATAL_FAILURE(Start("9"));
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));

    WriteThreadLists(2);
    WriteDatedFile(ThreadListOf(kNews), Time(kNews, 2), "");
    WriteDatedFile(ThreadListOf(kTech), Time(kTech, 2), std::string(4096, '\0'));
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox(
        Report("全てをバックアップできませんでした。", 2, 4) +
        "\r\n\r\n中身が空か壊れているスレッド一覧が2件あったため、その板は前回のバックアップを"
        "残してあります。"));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
    EXPECT_EQ(Copies({{&kNews, 1}, {&kTech, 1}, {&kHokkaido, 2}, {&kTokyo, 2}}), Generation(1));
    EXPECT_EQ(CopiesOfRun(1), Generation(2));
}

// Pressed twice with nothing read in between, and Quillby starting Stashkit once more: each is
// a backup like any other, but none pushes an older generation out.
TEST_F(E2eBackupRestore, BackupsWithNothingNewKeepTheOlderGenerations) {
    WriteThreadLists(1);
    ASSERT_NO_FATAL_FAILURE(Start("9"));
    for (int run = 1; run <= 3; ++run) {
        WriteThreadLists(run);
        ClickButton(main_, IDC_BTNBKUP);
        ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));
    }
    const auto expectRuns321 = [&] {
        EXPECT_EQ(CopiesOfRun(3), Generation(1));
        EXPECT_EQ(CopiesOfRun(2), Generation(2));
        EXPECT_EQ(CopiesOfRun(1), Generation(3));
        EXPECT_EQ((std::vector<std::wstring>{L"001", L"002", L"003"}), StoreFolders(folder_));
    };
    ASSERT_NO_FATAL_FAILURE(expectRuns321());

    for (int press = 0; press < 2; ++press) {
        PostCommand(main_, IDM_E_BACKUP);
        ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));
        EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
        expectRuns321();
        EXPECT_EQ(BackupCellsOfRun(3), Column(kBackupColumn));
    }
    EXPECT_EQ(0u, CloseMainWindow(stashkit_, main_));

    // Quillby has ended and starts Stashkit, which backs up and closes as after any backup.
    WriteDatedFile(quillby_.root / L"config" / L"ngword.bak", LocalTime(2020, 1, 1));
    stashkit_ = StartStashkit(L"/fromquil");
    ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));
    const auto exitCode = stashkit_.WaitForExit(kCommandWait);
    ASSERT_TRUE(exitCode) << "it stayed open";
    EXPECT_EQ(0u, *exitCode);
    expectRuns321();
}

std::string DiskFullMessage(std::uint64_t megabytes) {
    return "バックアップ先のディスクの空き容量が足りません。\r\nあと約 " +
           std::to_string(megabytes) + " MB の空きが必要です。";
}

std::uint64_t FreeBytes(const fs::path& folder) {
    ULARGE_INTEGER available{};
    return GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) ? available.QuadPart
                                                                             : 0;
}

// The backup folder is a volume of 2 MB: the lists grown to 1 MB each cannot fit, which the
// run finds before it copies anything. Every press says so and keeps the generations; once the
// volume is larger, the next press rotates.
TEST_F(E2eBackupRestore, ABackupFolderOnASmallVolumeKeepsItsGenerationsAndSaysWhatItNeeds) {
    fs::create_directories(folder_.BackupStore());
    std::string whyNot;
    const auto volume = SmallVolume::Mount(folder_.BackupStore(), 2 << 20, whyNot);
    if (!volume) {
        GTEST_SKIP() << whyNot;
    }
    WriteThreadLists(1);
    ASSERT_NO_FATAL_FAILURE(Start("9"));
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));

    for (const Board* board : kAllBoards) {
        const std::string tag = Bytes(*board, 2);
        WriteDatedFile(ThreadListOf(*board), Time(*board, 2),
                       tag + std::string((1 << 20) - tag.size(), '.'));
    }
    const std::uint64_t missing = 4 * (1 << 20) - FreeBytes(folder_.BackupStore());
    const std::string message = DiskFullMessage((missing + (1 << 20) - 1) >> 20);
    for (int press = 0; press < 2; ++press) {
        ClickButton(main_, IDC_BTNBKUP);
        ASSERT_NO_FATAL_FAILURE(ExpectBox(message));
        EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
        EXPECT_EQ(CopiesOfRun(1), Generation(1));
        EXPECT_EQ(std::vector<std::string>{}, Generation(2));
        EXPECT_EQ(std::vector<std::string>{}, Generation(3));
        EXPECT_EQ((std::vector<std::wstring>{L"001", L"002", L"003"}), StoreFolders(folder_));
        EXPECT_EQ(BackupCellsOfRun(1), Column(kBackupColumn));
    }

    ASSERT_TRUE(volume->Resize(16 << 20));
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));
    EXPECT_EQ(CopiesOfRun(1), Generation(2));
    EXPECT_EQ(4u, Generation(1).size());
    EXPECT_EQ(BackupCellsOfRun(2), Column(kBackupColumn));
}

// 001 holds copies with the lists' sizes and times but other bytes (a torn write, say): they
// were expected to cost links only, so the copies begin, and a write finds the volume full.
// The half-made generation goes and 001 stays.
TEST_F(E2eBackupRestore, AWriteThatFindsTheDiskFullCostsNoGeneration) {
    fs::create_directories(folder_.BackupStore());
    std::string whyNot;
    const auto volume = SmallVolume::Mount(folder_.BackupStore(), 1 << 20, whyNot);
    if (!volume) {
        GTEST_SKIP() << whyNot;
    }
    constexpr std::size_t kListBytes = 200 << 10;
    std::vector<std::string> torn;
    for (const Board* board : kAllBoards) {
        const std::string tag = Bytes(*board, 2);
        WriteDatedFile(ThreadListOf(*board), Time(*board, 2),
                       tag + std::string(kListBytes - tag.size(), '.'));
        WriteDatedFile(BackupCopy(folder_, 1, board->backupName), Time(*board, 2),
                       std::string(kListBytes, '\0'));
        torn.push_back(Seen(board->backupName, BackupCopy(folder_, 1, board->backupName)));
    }
    std::sort(torn.begin(), torn.end());
    // The run's own check lets the copies begin: the first list needs a copy, the others seem
    // to need links.
    ASSERT_GE(FreeBytes(folder_.BackupStore()), kListBytes);
    ASSERT_LT(FreeBytes(folder_.BackupStore()), 2 * kListBytes) << "room for one copy only";
    ASSERT_NO_FATAL_FAILURE(Start("9"));
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox(DiskFullMessage(1)));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
    EXPECT_EQ(torn, Generation(1));
    EXPECT_EQ((std::vector<std::wstring>{L"001"}), StoreFolders(folder_));
}

// What a crash leaves: a list cut to nothing and two whose data never reached the disk, one of
// them with a damaged backup too. The sort at start-up ticks the two that can be put back,
// marks all three and says so over them; one press of the restore button brings the two back.
TEST_F(E2eBackupRestore, AfterACrashTheDamagedListsAreProposedAndOnePressRestoresThem) {
    WriteThreadLists(2);
    for (const Board* board : kAllBoards) {
        WriteDatedFile(BackupCopy(folder_, 1, board->backupName), Time(*board, 1),
                       Bytes(*board, 1));
    }
    WriteDatedFile(ThreadListOf(kNews), Time(kNews, 2), "");
    WriteDatedFile(ThreadListOf(kTech), Time(kTech, 2), std::string(4096, '\0'));
    WriteDatedFile(ThreadListOf(kTokyo), Time(kTokyo, 2), std::string(512, '\0'));
    WriteDatedFile(BackupCopy(folder_, 1, kTokyo.backupName), Time(kTokyo, 1), "");
    WriteBytes(quillby_.root / L"config" / L"ngword.bak", "NG\r\n"); // the set-up took it away
    EndQuillbyAbnormally(quillby_);
    ASSERT_NO_FATAL_FAILURE(Start("9"));

    // Newest first; the mark stands before the time of each damaged list.
    const auto damaged = [](const Board& board) { return "破損 " + ShownAs(Time(board, 2)); };
    const std::vector<std::string> times{SjisToUtf8(damaged(kTokyo)), ShownAs(Time(kHokkaido, 2)),
                                         SjisToUtf8(damaged(kTech)), SjisToUtf8(damaged(kNews))};
    const std::vector<bool> ticks{false, false, true, true};
    const auto ticked = [&] {
        std::vector<bool> seen;
        for (int row = 0; row < list_->Count(); ++row) {
            seen.push_back(list_->Checked(row));
        }
        return seen;
    };
    ASSERT_NO_FATAL_FAILURE(ExpectBox(
        "破損したスレッド一覧が3件見つかりました。\r\n"
        "正常なバックアップがある2件にチェックを付けました。\r\n"
        "［書き戻し］で元に戻せます。\r\n"
        "残りの1件は書き戻し元のフォルダ (001) に正常なバックアップが見つからないため、"
        "チェックを付けていません。",
        [&] {
            EXPECT_EQ(times, Column(kTimeColumn)) << "the sorted rows show behind the message";
            EXPECT_EQ(ticks, ticked());
            SaveScreenshot(main_, StashkitExe().parent_path() / L"e2e-screenshots" /
                                      L"damaged-lists-proposed.bmp");
        }));
    EXPECT_EQ(times, Column(kTimeColumn));
    EXPECT_EQ(ticks, ticked());

    ClickButton(main_, IDC_BTNREST);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("書き戻し完了"));
    EXPECT_EQ(Seen(kNews.folder, Bytes(kNews, 1), ShownAs(Time(kNews, 1))), ThreadListSeen(kNews));
    EXPECT_EQ(Seen(kTech.folder, Bytes(kTech, 1), ShownAs(Time(kTech, 1))), ThreadListSeen(kTech));
    EXPECT_EQ(Seen(kHokkaido.folder, Bytes(kHokkaido, 2), ShownAs(Time(kHokkaido, 2))),
              ThreadListSeen(kHokkaido));
    EXPECT_EQ(std::string(512, '\0'), ReadBytes(ThreadListOf(kTokyo))) << "no whole backup";
    EXPECT_FALSE(fs::exists(folder_.Path() / L"ErrorLog.txt"));
}

// Another Stashkit's backup holds the store (the test takes its lock as that one would): the
// backup button's run waits a moment, says so once and leaves every generation as it was; once
// the store is free the next run goes through.
TEST_F(E2eBackupRestore, ABackupWhileAnotherStashkitHoldsTheStoreLeavesItWhole) {
    WriteThreadLists(2);
    for (const Board* board : kAllBoards) {
        WriteDatedFile(BackupCopy(folder_, 1, board->backupName), Time(*board, 1),
                       Bytes(*board, 1));
    }
    ASSERT_NO_FATAL_FAILURE(Start("9"));
    {
        stashkit::Win32FileSystem files;
        const std::unique_ptr<stashkit::FolderLock> held =
            files.LockFolder(ToSjis(folder_.BackupStore().wstring()));
        ASSERT_NE(nullptr, held);
        ClickButton(main_, IDC_BTNBKUP);
        ASSERT_NO_FATAL_FAILURE(ExpectBox("別の Stashkit がバックアップフォルダを使用中です。\r\n"
                                          "しばらく待ってから、もう一度行ってください。"));
        EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
        EXPECT_EQ(CopiesOfRun(1), Generation(1));
        EXPECT_EQ((std::vector<std::wstring>{L"001"}), StoreFolders(folder_));
    }
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));
    EXPECT_EQ(CopiesOfRun(2), Generation(1));
    EXPECT_EQ(CopiesOfRun(1), Generation(2));
}

// A Stashkit of another session, or on another computer that shares the store, holds the
// store's lock file (another program opens it as that one would, sharing nothing): the backup
// waits a moment, says the store is busy and leaves every generation as it was. Once the file
// is let go the next backup goes through and deletes the lock file as it ends.
TEST_F(E2eBackupRestore, ABackupWhileAnotherSessionHoldsTheStoresLockFileLeavesItWhole) {
    WriteThreadLists(2);
    for (const Board* board : kAllBoards) {
        WriteDatedFile(BackupCopy(folder_, 1, board->backupName), Time(*board, 1),
                       Bytes(*board, 1));
    }
    ASSERT_NO_FATAL_FAILURE(Start("9"));
    const fs::path lockFile = folder_.BackupStore() / L"Stashkit.lock";
    HANDLE held = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("別の Stashkit がバックアップフォルダを使用中です。\r\n"
                                      "しばらく待ってから、もう一度行ってください。"));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNBKUP));
    EXPECT_EQ(CopiesOfRun(1), Generation(1));
    EXPECT_EQ((std::vector<std::wstring>{L"001", L"Stashkit.lock"}), StoreFolders(folder_));
    CloseHandle(held);
    EXPECT_TRUE(fs::exists(lockFile)) << "left as a power cut would leave it";

    ClickButton(main_, IDC_BTNBKUP);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("バックアップ完了"));
    EXPECT_EQ(CopiesOfRun(2), Generation(1));
    EXPECT_EQ(CopiesOfRun(1), Generation(2));
    EXPECT_FALSE(fs::exists(lockFile));
}

// A restore refused because one ticked list is held open by another program writes nothing
// back and leaves the undo of the restore before it offered; that undo still puts everything
// back.
TEST_F(E2eBackupRestore, ARestoreRefusedForAListHeldOpenLeavesTheLastUndoOfferedAndWorking) {
    WriteThreadLists(3);
    for (const Board* board : kAllBoards) {
        WriteDatedFile(BackupCopy(folder_, 1, board->backupName), Time(*board, 1),
                       Bytes(*board, 1));
        WriteDatedFile(InfoFile(quillby_, ServerFolder(*board)), LocalTime(2024, 5, 1, 12),
                       kInfoUntouched);
    }
    ASSERT_NO_FATAL_FAILURE(Start("3"));
    const std::string newsBefore = ThreadListSeen(kNews);
    const std::string techBefore = ThreadListSeen(kTech);
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kNews));
    ClickButton(main_, IDC_BTNREST);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("書き戻し完了"));
    ASSERT_EQ(Seen(kNews.folder, Bytes(kNews, 1), ShownAs(Time(kNews, 1))), ThreadListSeen(kNews));

    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kNews));
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kTech));
    HANDLE held = CreateFileW(ThreadListOf(kTech).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ClickButton(main_, IDC_BTNREST);
    const auto refused = WaitForMessageBox(stashkit_.Id(), std::nullopt, 20000);
    CloseHandle(held);
    ASSERT_TRUE(refused);
    EXPECT_EQ(0u, refused->text.rfind("書き戻しを取り消せるように書き戻す前のファイルを保存"
                                      "できませんでした。\r\n(",
                                      0))
        << SjisToUtf8(refused->text);
    EXPECT_NE(std::string::npos,
              refused->text.find("書き戻し作業を中止します。スレッド一覧は書き換えていません。"));
    ASSERT_TRUE(Answer(*refused, IDOK));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNREST));
    EXPECT_EQ(techBefore, ThreadListSeen(kTech));

    PostCommand(main_, IDM_E_UNDORESTORE);
    const auto question = WaitForMessageBox(stashkit_.Id());
    ASSERT_TRUE(question) << "the undo of the first restore is still offered";
    ASSERT_TRUE(Answer(*question, IDYES));
    ASSERT_NO_FATAL_FAILURE(ExpectBox("書き戻しの取り消し完了"));
    EXPECT_EQ(newsBefore, ThreadListSeen(kNews));
    EXPECT_EQ(techBefore, ThreadListSeen(kTech));
    EXPECT_SJIS_EQ(kInfoUntouched, ReadBytes(InfoFile(quillby_, ServerFolder(kNews))));
}

// Quillby starts a second Stashkit while the first one's restore holds the store (its
// message box is open): the second waits a moment, says so once, backs nothing up and stays.
// It is the same store whether the second is started by the first one's path or through a
// drive letter mapped onto the program folder.
class E2eSecondStashkit : public E2eBackupRestore, public ::testing::WithParamInterface<bool> {};

TEST_P(E2eSecondStashkit, LeavesTheStoreToTheFirstAndSaysSo) {
    const bool byDriveLetter = GetParam();
    WriteThreadLists(2);
    for (const Board* board : kAllBoards) {
        WriteDatedFile(BackupCopy(folder_, 1, board->backupName), Time(*board, 1),
                       Bytes(*board, 1));
    }
    WriteBytes(InfoFile(quillby_, ServerFolder(kNews)),
               "DateTime=2024/05/01 12:00:00\r\ndatetime=2024/05/01 12:00:00\r\n");
    // Mapped before either starts: under Wine a path's volume follows the drives there are.
    std::optional<stashkit::testing::DriveLetter> drive;
    if (byDriveLetter) {
        drive.emplace(folder_.Folder());
        ASSERT_TRUE(*drive) << drive->Why();
    }
    ASSERT_NO_FATAL_FAILURE(Start("9"));
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kNews));
    ClickButton(main_, IDC_BTNREST);
    const auto held = WaitForMessageBox(stashkit_.Id());
    ASSERT_TRUE(held);
    ASSERT_SJIS_EQ("エラー：inf内のDateTimeキーが一つではありません。", held->text);

    // Quillby has ended and starts the second one.
    WriteDatedFile(quillby_.root / L"config" / L"ngword.bak", LocalTime(2020, 1, 1));
    const Process second =
        byDriveLetter ? Process::Start(drive->Root() + L"Stashkit.exe", L"/fromquil", drive->Root())
                      : StartStashkit(L"/fromquil");
    const auto refused = WaitForMessageBox(second.Id(), std::nullopt, 20000);
    ASSERT_TRUE(refused);
    EXPECT_SJIS_EQ(kAppTitle, refused->caption);
    EXPECT_SJIS_EQ("別の Stashkit がバックアップフォルダを使用中です。\r\n"
                   "しばらく待ってから、もう一度行ってください。",
                   refused->text);
    ASSERT_TRUE(Answer(*refused, IDOK));
    EXPECT_NE(nullptr, WaitForMainWindow(second.Id())) << "it stays open, as after any failure";
    EXPECT_EQ(CopiesOfRun(1), Generation(1));
    EXPECT_EQ((std::vector<std::wstring>{L"001", L"Stashkit.lock", L"undo"}), StoreFolders(folder_))
        << "the first one's restore kept what it replaced, and holds the store while its box "
           "is open";

    ASSERT_TRUE(Answer(*held, IDOK));
    ASSERT_NO_FATAL_FAILURE(ExpectBox(Report("全てを書き戻しできませんでした。", 1, 1)));
    EXPECT_EQ(Seen(kNews.folder, Bytes(kNews, 1), ShownAs(Time(kNews, 1))), ThreadListSeen(kNews));
}

INSTANTIATE_TEST_SUITE_P(Paths, E2eSecondStashkit, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ThroughADriveLetter" : "ByTheSamePath";
                         });

// A file's last-write time to the 100 ns, as the undo must give it back.
ULONGLONG ExactLastWrite(const fs::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    return (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

// Two boards restored by mistake are undone from the Edit menu: one question, then every
// list and info file the restore replaced is back, bytes and times, and nothing is left to
// undo.
TEST_F(E2eBackupRestore, ARestoreIsUndoneFromTheEditMenuWithEveryByteAndTime) {
    WriteThreadLists(3);
    for (const Board* board : kAllBoards) {
        WriteDatedFile(BackupCopy(folder_, 1, board->backupName), Time(*board, 1),
                       Bytes(*board, 1));
        WriteDatedFile(InfoFile(quillby_, ServerFolder(*board)), LocalTime(2024, 5, 1, 12),
                       kInfoUntouched);
    }
    ASSERT_NO_FATAL_FAILURE(Start("3"));
    // One board has lost its thread list since the start: the undo takes the restored one
    // away again.
    fs::remove(ThreadListOf(kTokyo));
    struct Before {
        const Board* board;
        std::string list;
        ULONGLONG listTime;
        ULONGLONG infoTime;
    };
    std::vector<Before> before;
    for (const Board* board : kAllBoards) {
        before.push_back({board, ThreadListSeen(*board), ExactLastWrite(ThreadListOf(*board)),
                          ExactLastWrite(InfoFile(quillby_, ServerFolder(*board)))});
    }
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kNews));
    ASSERT_NO_FATAL_FAILURE(ClickCheckBox(kTokyo));
    ClickButton(main_, IDC_BTNREST);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("書き戻し完了"));
    ASSERT_EQ(Seen(kNews.folder, Bytes(kNews, 1), ShownAs(Time(kNews, 1))), ThreadListSeen(kNews));
    ASSERT_EQ(Seen(kTokyo.folder, Bytes(kTokyo, 1), ShownAs(Time(kTokyo, 1))),
              ThreadListSeen(kTokyo));
    ASSERT_SJIS_EQ("[Info]\r\nDateTime=2023/05/01 12:00:00\r\n",
                   ReadBytes(InfoFile(quillby_, ServerFolder(kNews))));

    PostCommand(main_, IDM_E_UNDORESTORE);
    const auto question = WaitForMessageBox(stashkit_.Id());
    ASSERT_TRUE(question);
    EXPECT_SJIS_EQ("Stashkit - 書き戻しの取り消し", question->caption);
    EXPECT_SJIS_EQ("前回の書き戻しを取り消して、書き戻す前のスレッド一覧に戻しますか？",
                   question->text);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), question->buttons);
    ASSERT_TRUE(Answer(*question, IDYES));
    ASSERT_NO_FATAL_FAILURE(ExpectBox("書き戻しの取り消し完了"));
    EXPECT_TRUE(ReadyWithFocus(IDC_BTNREST));

    for (const Before& board : before) {
        SCOPED_TRACE(SjisToUtf8(board.board->name));
        const fs::path info = InfoFile(quillby_, ServerFolder(*board.board));
        EXPECT_EQ(board.list, ThreadListSeen(*board.board));
        EXPECT_EQ(board.listTime, ExactLastWrite(ThreadListOf(*board.board)));
        EXPECT_SJIS_EQ(kInfoUntouched, ReadBytes(info));
        EXPECT_EQ(board.infoTime, ExactLastWrite(info));
        std::vector<std::wstring> beside;
        for (const auto& entry : fs::directory_iterator(info.parent_path())) {
            beside.push_back(entry.path().filename().wstring());
        }
        std::sort(beside.begin(), beside.end());
        std::vector<std::wstring> expected{L"subject.inf"};
        if (board.board != &kTokyo) {
            expected.push_back(L"subject.txt");
        }
        EXPECT_EQ(expected, beside);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"001"}), StoreFolders(folder_)) << "nothing to undo";
    EXPECT_EQ(CopiesOfRun(1), Generation(1));

    // Asked again, there is nothing to put back.
    PostCommand(main_, IDM_E_UNDORESTORE);
    ASSERT_NO_FATAL_FAILURE(ExpectBox("取り消せる書き戻しがありません。"));
}

TEST_F(E2eBackupRestore, AReportThatComesWhileAnotherProgramIsActiveHoldsTheMainWindow) {
    WriteThreadLists(1);
    ASSERT_NO_FATAL_FAILURE(Start("9"));
    const std::vector<std::string> timesShown = Column(kTimeColumn);
    fs::remove(ThreadListOf(kTokyo)); // the run has something to report

    OtherProgramWindow other;
    ASSERT_TRUE(BringToFront(other.Handle()));
    PostCommand(main_, IDM_E_BACKUP);
    const auto box = WaitForMessageBox(stashkit_.Id());
    ASSERT_TRUE(box);
    EXPECT_SJIS_EQ(Report("全てをバックアップできませんでした。", 1, 4), box->text);
    EXPECT_EQ(main_, GetWindow(box->window, GW_OWNER));
    EXPECT_FALSE(IsWindowEnabled(main_));

    // Whatever reaches the window meanwhile leaves the list, the store and the window as
    // they are: a tick from outside, ticks and a reload posted as menu commands, another
    // backup, a close and the taskbar button's close. The box is answered after all of them.
    WriteDatedFile(ThreadListOf(kNews), Time(kNews, 2), Bytes(kNews, 2));
    list_->SetChecked(kTech.index, true);
    EXPECT_FALSE(list_->Checked(kTech.index)) << "the list shows the rows' ticks";
    list_->SetSelected(kNews.index, true);
    for (int command : {IDM_E_CHECK, IDM_F_GETBD, IDM_H_VIEWALLBOARD, IDM_E_BACKUP}) {
        PostCommand(main_, command);
    }
    PostClose(main_);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(GetWindow(main_, GW_OWNER), WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_ABORTIFHUNG,
                        kCommandWait, &ignored);
    ASSERT_TRUE(Answer(*box, IDOK));

    EXPECT_EQ(std::vector<std::string>{}, BoxesWhenIdle()) << "no second run";
    ASSERT_TRUE(IsWindow(main_)) << "closed under its box";
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_TRUE(Enabled(IDC_BTNBKUP));
    EXPECT_EQ(4, list_->Count());
    for (const Board* board : kAllBoards) {
        EXPECT_FALSE(list_->Checked(board->index)) << SjisToUtf8(board->name);
    }
    EXPECT_EQ(timesShown, Column(kTimeColumn)) << "not reloaded";
    EXPECT_EQ(Copies({{&kNews, 1}, {&kTech, 1}, {&kHokkaido, 1}}), Generation(1));
    EXPECT_EQ(std::vector<std::string>{}, Generation(2));

    // Answered, the window works again.
    list_->SetChecked(kTech.index, true);
    EXPECT_TRUE(list_->Checked(kTech.index));
    Run(IDM_F_GETBD);
    EXPECT_EQ(ShownAs(Time(kNews, 2)), Column(kTimeColumn)[0]);
    EXPECT_EQ(0u, CloseMainWindow(stashkit_, main_));
}

// A board's history: its list now and in three different copies, what each copy would bring
// back, and one copy put back from 002 with its info file, which the undo takes back.
TEST_F(E2eBackupRestore, AHistoryShowsEachCopyAndPutsOneBackThatTheUndoTakesBack) {
    const auto listOf = [](std::initializer_list<int> keys) {
        std::string text;
        for (const int key : keys) {
            text +=
                std::to_string(1700000000 + key) + ".dat<>スレ" + std::to_string(key) + " (1)\n";
        }
        return text;
    };
    const std::string live = listOf({1, 2, 3});
    const std::string older = listOf({1, 4, 5, 6});
    WriteThreadLists(3);
    WriteDatedFile(ThreadListOf(kNews), Time(kNews, 3), live);
    WriteDatedFile(BackupCopy(folder_, 1, kNews.backupName), Time(kNews, 3), live);
    WriteDatedFile(BackupCopy(folder_, 2, kNews.backupName), Time(kNews, 2), older);
    WriteDatedFile(BackupCopy(folder_, 3, kNews.backupName), Time(kNews, 1), std::string(9, '\0'));
    WriteDatedFile(InfoFile(quillby_, ServerFolder(kNews)), LocalTime(2024, 5, 1, 12),
                   kInfoUntouched);
    ASSERT_NO_FATAL_FAILURE(Start("3"));
    const ULONGLONG infoTime = ExactLastWrite(InfoFile(quillby_, ServerFolder(kNews)));

    // Enter on the one selected row opens the window.
    list_->SetSelected(kNews.index, true);
    ASSERT_TRUE(BringToFront(main_));
    ASSERT_TRUE(PollUntil([&] { return FocusOf(main_) == list_->Handle(); }));
    PostKey(list_->Handle(), VK_RETURN);
    WindowQuery query;
    query.processId = stashkit_.Id();
    query.caption = kNews.name + " の履歴 - Stashkit";
    HWND history = WaitForWindow(query);
    ASSERT_NE(nullptr, history);
    EXPECT_EQ(main_, GetWindow(history, GW_OWNER));
    EXPECT_FALSE(IsWindowEnabled(main_)) << "modal";

    RemoteListView versions(Control(history, IDC_HISTORY_VERSIONS));
    ASSERT_TRUE(PollUntil([&] { return versions.Count() == 4; }));
    const std::vector<std::vector<std::string>> expected{
        {"現在", ShownAs(Time(kNews, 3)), std::to_string(live.size()), "3", "", "", ""},
        {"001", ShownAs(Time(kNews, 3)), std::to_string(live.size()), "3", "0", "0", "同じ"},
        {"002", ShownAs(Time(kNews, 2)), std::to_string(older.size()), "4", "3", "2", ""},
        {"003", ShownAs(Time(kNews, 1)), "9", "1", "0", "3", "破損"},
    };
    for (int row = 0; row < 4; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < 7; ++column) {
            cells.push_back(versions.Cell(row, column));
        }
        EXPECT_EQ(expected[static_cast<std::size_t>(row)], cells) << "row " << row;
    }
    HWND restore = Control(history, IDC_HISTORY_RESTORE);
    EXPECT_FALSE(IsWindowEnabled(restore));

    // 003 is damaged: it may not be put back. 002 shows the threads it would bring back.
    versions.SetSelected(3, true);
    EXPECT_TRUE(PollUntil([&] { return !IsWindowEnabled(restore); }));
    versions.SetSelected(2, true);
    ASSERT_TRUE(PollUntil([&] { return IsWindowEnabled(restore) != FALSE; }));
    EXPECT_SJIS_EQ("002 にあって現在にないスレッド： 3 件",
                   ControlText(history, IDC_HISTORY_HEADING));
    HWND titles = Control(history, IDC_HISTORY_TITLES);
    std::vector<std::string> shown;
    const LRESULT count = SendMessageW(titles, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(titles, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        shown.push_back(ToSjis(text));
    }
    EXPECT_EQ((std::vector<std::string>{"スレ4 (1)", "スレ5 (1)", "スレ6 (1)"}), shown);

    ClickButton(history, IDC_HISTORY_RESTORE);
    const auto question = WaitForMessageBox(stashkit_.Id());
    ASSERT_TRUE(question);
    EXPECT_SJIS_EQ("Stashkit - この版を書き戻す", question->caption);
    EXPECT_SJIS_EQ("「" + kNews.name +
                       "」のスレッド一覧を、バックアップ 002 の版に書き戻しますか？\r\n"
                       "書き戻した後でも、編集(E)→書き戻しを元に戻す(Z) で今の一覧に戻せます。",
                   question->text);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), question->buttons);
    ASSERT_TRUE(Answer(*question, IDYES));
    ASSERT_NO_FATAL_FAILURE(ExpectBox("書き戻し完了"));
    EXPECT_TRUE(WaitUntilGone(history));

    EXPECT_EQ(Seen(kNews.folder, older, ShownAs(Time(kNews, 2))), ThreadListSeen(kNews));
    EXPECT_SJIS_EQ("[Info]\r\nDateTime=2023/05/01 12:00:00\r\n",
                   ReadBytes(InfoFile(quillby_, ServerFolder(kNews))));
    EXPECT_EQ(Seen(kTech.folder, Bytes(kTech, 3), ShownAs(Time(kTech, 3))), ThreadListSeen(kTech));

    PostCommand(main_, IDM_E_UNDORESTORE);
    const auto undo = WaitForMessageBox(stashkit_.Id());
    ASSERT_TRUE(undo);
    ASSERT_TRUE(Answer(*undo, IDYES));
    ASSERT_NO_FATAL_FAILURE(ExpectBox("書き戻しの取り消し完了"));
    EXPECT_EQ(Seen(kNews.folder, live, ShownAs(Time(kNews, 3))), ThreadListSeen(kNews));
    EXPECT_SJIS_EQ(kInfoUntouched, ReadBytes(InfoFile(quillby_, ServerFolder(kNews))));
    EXPECT_EQ(infoTime, ExactLastWrite(InfoFile(quillby_, ServerFolder(kNews))));
}

} // namespace
} // namespace e2e
