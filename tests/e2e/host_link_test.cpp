#include "tests/e2e/driver/list_view.hpp"
#include "tests/e2e/driver/screenshot.hpp"
#include "tests/e2e/program_test.hpp"
#include "tests/e2e/quillby_boards.hpp"

#include "resources/resource_ids.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Board {
    std::string name;
    std::string folderBelowLog;
    std::string backupName;
    SYSTEMTIME listTime; // its thread list's last write in these tests
};

// The fixture's catalogue, in the order the list shows it at start.
const Board kBoards[] = {
    {"ニュース速報", "news.example.net\\newsplus", "newsplus.txt", LocalTime(2024, 5, 3, 9)},
    {"プログラム", "pc.example.net\\tech", "tech.txt", LocalTime(2024, 5, 1, 8, 0, 2)},
    {"北海道", "machi.example.net\\bbs\\hokkaido", "bbs_hokkaido.txt", LocalTime(2024, 5, 4)},
    {"東京", "machi.example.net\\tokyo", "tokyo.txt", LocalTime(2024, 5, 2, 18, 30)},
};
const Board& kNews = kBoards[0];
const Board& kTech = kBoards[1];
const Board& kHokkaido = kBoards[2];
const Board& kTokyo = kBoards[3];

const std::string kQuestionCaption = "Stashkit - 終了確認";
const std::string kQuestion =
    "バックアップとQuillbyの起動に成功しました。\r\n終了してもよろしいですか？";
const std::string kAboutCaption = "バージョン情報";
// A line the program drops whenever it writes the settings file: gone after a run, it shows
// that the run wrote the file.
const std::string kDroppedAtSave = "; written by the test\r\n";

// Start-up, the delay and a backup, on a loaded machine.
constexpr Milliseconds kActionWait = 30000;
constexpr DWORD kCommandWait = 10000; // ms

constexpr int kTimeColumn = 1;
constexpr int kBackupColumn = 2;

std::string Bytes(const Board& board, const std::string& run) {
    return "1700000000.dat<>" + run + " " + board.backupName + " (1)\n";
}

// A generation's files as "name | bytes", sorted, in UTF-8 so that a failure reads.
std::vector<std::string> CopiesOf(const std::string& run) {
    std::vector<std::string> files;
    for (const Board& board : kBoards) {
        files.push_back(SjisToUtf8(board.backupName + " | " + Bytes(board, run)));
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> ListTimes() {
    std::vector<std::string> times;
    for (const Board& board : kBoards) {
        times.push_back(ShownAs(board.listTime));
    }
    return times;
}

std::vector<std::string> Column(const RemoteListView& list, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < list.Count(); ++row) {
        cells.push_back(SjisToUtf8(list.Cell(row, column)));
    }
    return cells;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// The status mark is drawn in its colour, one of full and empty channels (lime, red,
// yellow). Its thin strokes are smoothed into the grey face, so a pixel counts when its full
// channels stand well above its empty ones.
::testing::AssertionResult MarkDrawnIn(HWND main, COLORREF colour) {
    const std::array wanted{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    const auto leans = [&](int r, int g, int b) {
        const std::array seen{r, g, b};
        int lowestFull = 255;
        int highestEmpty = 0;
        for (std::size_t c = 0; c < seen.size(); ++c) {
            if (wanted[c] != 0) {
                lowestFull = std::min(lowestFull, seen[c]);
            } else {
                highestEmpty = std::max(highestEmpty, seen[c]);
            }
        }
        return lowestFull - highestEmpty > 80;
    };
    HWND mark = Control(main, IDC_STATUS_MARK);
    if (PollUntil([&] { return PixelsWhere(mark, leans) > 0; })) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "no pixel of the mark leans to the colour " << std::hex << colour;
}

int Ink(HWND main, int button) {
    return CaptionInk(Control(main, button));
}

class E2eHostLink : public ProgramTest {
protected:
    // Settings whose start-up action comes after the shortest delay; `automatic` switches
    // AutoBackup, LaunchHost and ConfirmExit on. At ReportQuilOnly an automatic backup after a
    // normal end brings no completion message.
    IniValues Values(bool automatic) const {
        IniValues values = Ini("1");
        values.report = "5";
        if (automatic) {
            values.autoBup = values.execQuil = values.confirm = "1";
        }
        return values;
    }
    void WriteIniToBeRewritten(const IniValues& values) const {
        folder_.WriteIni(kDroppedAtSave + IniText(values));
    }
    std::string IniNow() const { return folder_.ReadIni().value_or("(no file)"); }

    // `laterBy` seconds after the board's usual time: a list whose size and time stayed the
    // same counts as unchanged and is not copied again.
    void WriteThreadLists(const std::string& run, WORD laterBy = 0) const {
        for (const Board& board : kBoards) {
            SYSTEMTIME time = board.listTime;
            time.wSecond = static_cast<WORD>(time.wSecond + laterBy);
            WriteDatedFile(ThreadList(quillby_, board.folderBelowLog), time, Bytes(board, run));
        }
    }

    // What backup\00<generation> holds, in the form CopiesOf() gives.
    std::vector<std::string> Generation(int generation) const {
        const fs::path folder = folder_.Generation(generation);
        if (!fs::is_directory(folder)) {
            return {"(no folder)"};
        }
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            files.push_back(
                SjisToUtf8(ToSjis(entry.path().filename().wstring()) + " | " +
                           (entry.is_regular_file() ? ReadBytes(entry.path()) : "(folder)")));
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // The command lines the stand-in Quillby recorded, one a start.
    std::vector<std::string> QuillbyStarts() const {
        const fs::path log = quillby_.root / L"started.txt";
        std::vector<std::string> lines;
        if (!fs::exists(log)) {
            return lines;
        }
        std::string text;
        try {
            text = ReadBytes(log);
        } catch (const std::runtime_error&) {
            return lines; // the stand-in holds the file while it writes; nothing is recorded yet
        }
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }
    // Quillby's program file with no parameters, as the shell writes a command line.
    bool StartedPlainly(std::string commandLine) const {
        while (!commandLine.empty() && commandLine.back() == ' ') {
            commandLine.pop_back();
        }
        if (commandLine.size() >= 2 && commandLine.front() == '"' && commandLine.back() == '"') {
            commandLine = commandLine.substr(1, commandLine.size() - 2);
        }
        return Lower(commandLine) == Lower(quillby_.exe);
    }

    // The boxes open once the program has handled everything sent to it so far: an About box
    // asked for now comes after any box earlier work opens. All are closed.
    static std::vector<std::string> BoxesWhenIdle(const Process& stashkit, HWND main) {
        PostCommand(main, IDM_H_ABOUT);
        if (!WaitForMessageBox(stashkit.Id(), kAboutCaption)) {
            return {"(the About box did not come)"};
        }
        std::vector<std::string> texts;
        for (const auto& box : MessageBoxesOf(stashkit.Id())) {
            if (box.caption != kAboutCaption) {
                texts.push_back(SjisToUtf8(box.text));
            }
            const bool asks =
                std::find(box.buttons.begin(), box.buttons.end(), IDNO) != box.buttons.end();
            Answer(box, asks ? IDNO : IDOK);
        }
        return texts;
    }

    static std::string BoxTexts(const Process& stashkit) {
        std::string texts;
        for (const auto& box : MessageBoxesOf(stashkit.Id())) {
            // Appended piece by piece: "[" + text trips a false GCC 12 -Wrestrict.
            texts += '[';
            texts += SjisToUtf8(box.caption);
            texts += "] ";
            texts += SjisToUtf8(box.text);
            texts += '\n';
        }
        return texts.empty() ? "(no box)" : texts;
    }

    // Sent, not posted: the command has run when this returns.
    static void Run(const Process& stashkit, HWND main, int command) {
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(main, WM_COMMAND, MAKEWPARAM(command, 0), 0, SMTO_ABORTIFHUNG,
                                 kCommandWait, &ignored)) {
            FAIL() << "command " << command << " did not finish: " << BoxTexts(stashkit);
        }
    }
};

TEST_F(E2eHostLink, AfterANormalEndBacksUpStartsQuillbyAndAsksBeforeClosing) {
    const IniValues values = Values(true);

    // No: Quillby runs and Stashkit stays.
    WriteThreadLists("run 1");
    WriteIniToBeRewritten(values);
    {
        auto stashkit = StartStashkit();
        HWND main = WaitForMainWindow(stashkit.Id());
        ASSERT_NE(nullptr, main) << BoxTexts(stashkit);
        EXPECT_SJIS_EQ("○", ControlText(main, IDC_STATUS_MARK));
        RemoteListView list(Control(main, IDC_LISTVIEW1));

        const auto question = WaitForMessageBox(stashkit.Id(), std::nullopt, kActionWait);
        ASSERT_TRUE(question) << "no closing question";
        EXPECT_SJIS_EQ(kQuestionCaption, question->caption);
        EXPECT_SJIS_EQ(kQuestion, question->text);
        EXPECT_EQ((std::vector<int>{IDYES, IDNO}), question->buttons);
        // The times were read before the backup, and the backup column shows the new copies.
        EXPECT_EQ(ListTimes(), Column(list, kTimeColumn));
        EXPECT_EQ(ListTimes(), Column(list, kBackupColumn));
        EXPECT_EQ(CopiesOf("run 1"), Generation(1));
        // Quillby is started before the question comes, but takes a moment to write down how.
        EXPECT_TRUE(PollUntil([&] { return QuillbyStarts().size() == 1; }));
        const auto starts = QuillbyStarts();
        ASSERT_EQ(1u, starts.size());
        EXPECT_TRUE(StartedPlainly(starts[0])) << SjisToUtf8(starts[0]);

        ASSERT_TRUE(Answer(*question, IDNO));
        EXPECT_EQ(std::vector<std::string>{}, BoxesWhenIdle(stashkit, main));
        EXPECT_TRUE(stashkit.Running());
        // Looked at once no box can cover it.
        EXPECT_TRUE(MarkDrawnIn(main, RGB(0, 255, 0)));
        EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
    }

    // Yes: the window closes by itself and writes the settings.
    WriteThreadLists("run 2", 10);
    WriteIniToBeRewritten(values);
    auto stashkit = StartStashkit();
    const auto question = WaitForMessageBox(stashkit.Id(), std::nullopt, kActionWait);
    ASSERT_TRUE(question) << "no closing question";
    ASSERT_SJIS_EQ(kQuestion, question->text);
    ClickButton(question->window, IDYES);
    EXPECT_EQ(0u, stashkit.WaitForExit(kActionWait)) << BoxTexts(stashkit);
    EXPECT_SJIS_EQ(IniText(values), IniNow());
    EXPECT_EQ(CopiesOf("run 2"), Generation(1));
    EXPECT_EQ(CopiesOf("run 1"), Generation(2));
    EXPECT_TRUE(PollUntil([&] { return QuillbyStarts().size() == 2; }));
}

TEST_F(E2eHostLink, AfterAnAbnormalEndTheListComesUpForARestore) {
    WriteThreadLists("run 1");
    EndQuillbyAbnormally(quillby_);
    WriteDatedFile(BackupCopy(folder_, 1, kNews.backupName), LocalTime(2024, 5, 1, 12));
    WriteDatedFile(BackupCopy(folder_, 1, kHokkaido.backupName), LocalTime(2024, 4, 30));
    WriteDatedFile(BackupCopy(folder_, 1, kTokyo.backupName), LocalTime(2024, 4, 29, 7, 0, 2));
    // With every switch on, a backup or a start of Quillby would show.
    folder_.WriteIni(IniText(Values(true)));

    auto stashkit = StartStashkit();
    HWND main = WaitForMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main) << BoxTexts(stashkit);
    EXPECT_SJIS_EQ("×", ControlText(main, IDC_STATUS_MARK));
    EXPECT_TRUE(MarkDrawnIn(main, RGB(255, 0, 0)));
    RemoteListView list(Control(main, IDC_LISTVIEW1));

    const auto rows = [&] {
        std::vector<std::string> seen;
        for (int row = 0; row < list.Count(); ++row) {
            seen.push_back(SjisToUtf8(list.Cell(row, 0) + " | " + list.Cell(row, kTimeColumn) +
                                      " | " + list.Cell(row, kBackupColumn)));
        }
        return seen;
    };
    const auto row = [](const Board& board, const std::string& backup) {
        return SjisToUtf8(board.name + " | " + ShownAs(board.listTime) + " | " + backup);
    };
    const std::vector<std::string> newestFirst{
        row(kHokkaido, "2024/04/30"), row(kNews, "2024/05/01 12:00:00"),
        row(kTokyo, "2024/04/29 7:00:02"), row(kTech, "NotFound")};
    EXPECT_TRUE(PollUntil([&] { return rows() == newestFirst; }, kActionWait));
    EXPECT_EQ(newestFirst, rows());
    for (int r = 0; r < list.Count(); ++r) {
        EXPECT_FALSE(list.Checked(r)) << "row " << r;
    }
    EXPECT_EQ(std::vector<std::string>{}, BoxesWhenIdle(stashkit, main));
    EXPECT_EQ(std::vector<std::string>{"(no folder)"}, Generation(2));
    EXPECT_EQ(std::vector<std::string>{}, QuillbyStarts());
    SaveScreenshot(main, StashkitExe().parent_path() / L"e2e-screenshots" /
                             L"host-link-after-an-abnormal-end.bmp");

    // The restore button is bold: a reload puts the emphasis on the backup button, and each
    // button's ink changes the other way round.
    std::array<int, 2> forRestore{};
    ASSERT_TRUE(PollUntil([&] {
        const std::array previous = forRestore;
        forRestore = {Ink(main, IDC_BTNBKUP), Ink(main, IDC_BTNREST)};
        return forRestore[0] > 0 && forRestore[1] > 0 && forRestore == previous;
    }));
    Run(stashkit, main, IDM_F_GETBD);
    std::array<int, 2> reloaded{};
    EXPECT_TRUE(PollUntil([&] {
        reloaded = {Ink(main, IDC_BTNBKUP), Ink(main, IDC_BTNREST)};
        return reloaded[0] * 2 > forRestore[0] * 3 && forRestore[1] * 2 > reloaded[1] * 3;
    })) << "ink of the backup and restore buttons "
        << forRestore[0] << " and " << forRestore[1] << " after the start, " << reloaded[0]
        << " and " << reloaded[1] << " after a reload";
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

TEST_F(E2eHostLink, StartedByQuillbyBacksUpAndClosesWhateverTheFilesSay) {
    WriteThreadLists("run 1");
    // Neither the files nor AutoBackup would bring a backup: only the switch does.
    EndQuillbyAbnormally(quillby_);
    IniValues values = Values(false);
    values.report = "3"; // below ReportQuilOnly: no completion message holds the close
    WriteIniToBeRewritten(values);

    auto stashkit = StartStashkit(L"/FromQuil");
    const auto exitCode = stashkit.WaitForExit(kActionWait);
    ASSERT_TRUE(exitCode) << "Stashkit stayed open: " << BoxTexts(stashkit);
    EXPECT_EQ(0u, *exitCode);
    EXPECT_EQ(CopiesOf("run 1"), Generation(1));
    EXPECT_SJIS_EQ(IniText(values), IniNow());
    EXPECT_EQ(std::vector<std::string>{}, QuillbyStarts());
}

TEST_F(E2eHostLink, AQuillbyThatCannotStartIsReportedAndStashkitStays) {
    WriteThreadLists("run 1");
    IniValues values = Values(true);
    // The config folder beside it is still Quillby's: the end is judged normal.
    values.exe = ToSjis((quillby_.root / L"NoSuch.exe").wstring());
    folder_.WriteIni(IniText(values));

    auto stashkit = StartStashkit();
    HWND main = WaitForMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main) << BoxTexts(stashkit);
    const auto box = WaitForMessageBox(stashkit.Id(), std::nullopt, kActionWait);
    ASSERT_TRUE(box) << "no message box";
    EXPECT_SJIS_EQ(kAppTitle, box->caption);
    EXPECT_SJIS_EQ("Quilの起動に失敗しました。\r\nエラーコード：2", box->text);
    EXPECT_EQ(std::vector<int>{IDOK}, box->buttons);
    EXPECT_EQ(CopiesOf("run 1"), Generation(1));
    ASSERT_TRUE(Answer(*box, IDOK));

    EXPECT_EQ(std::vector<std::string>{}, BoxesWhenIdle(stashkit, main)) << "no closing question";
    EXPECT_TRUE(stashkit.Running());
    EXPECT_EQ(std::vector<std::string>{}, QuillbyStarts());
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

TEST_F(E2eHostLink, ADoubleClickCallsOffTheActionAndTheHelpItemStartsQuillby) {
    WriteThreadLists("run 1");
    IniValues values = Values(true);
    values.delay = "9"; // 2.2 s until the action: time enough for the double click
    folder_.WriteIni(IniText(values));

    auto stashkit = StartStashkit();
    HWND main = WaitForMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main) << BoxTexts(stashkit);
    // On the free area between the board count and the backup button; sent, so it has been
    // handled when this returns.
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutW(main, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(220, 206),
                                    SMTO_ABORTIFHUNG, kCommandWait, &ignored));
    RemoteListView list(Control(main, IDC_LISTVIEW1));
    EXPECT_EQ(ListTimes(), Column(list, kTimeColumn)) << "the times are read at once";

    Sleep(3000); // past the moment the action was due
    EXPECT_EQ(std::vector<std::string>{}, BoxesWhenIdle(stashkit, main));
    EXPECT_FALSE(fs::exists(folder_.BackupStore())) << "no automatic backup";
    EXPECT_EQ(std::vector<std::string>{}, QuillbyStarts());

    // "Quillby を起動(&Z)": Quillby starts and Stashkit stays.
    Run(stashkit, main, IDM_H_QUIL);
    EXPECT_TRUE(PollUntil([&] { return QuillbyStarts().size() == 1; }));
    EXPECT_EQ(std::vector<std::string>{}, BoxesWhenIdle(stashkit, main));
    EXPECT_TRUE(stashkit.Running());
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

TEST_F(E2eHostLink, StashoffWithExecStartsStashkitWithoutItsAutomaticBackup) {
    folder_.AddStashoff();
    WriteThreadLists("run 1");
    IniValues values = Values(true);
    values.report = "9"; // a backup would be reported
    folder_.WriteIni(IniText(values));

    auto stashoff = Process::Start(folder_.Stashoff().wstring(), L"/exec", folder_.Folder());
    const auto box = WaitForMessageBox(stashoff.Id());
    ASSERT_TRUE(box);
    EXPECT_SJIS_EQ("AutoBackupを解除しました.", box->text);
    ASSERT_TRUE(Answer(*box, IDOK));
    EXPECT_EQ(0u, stashoff.WaitForExit());
    values.autoBup = "0";
    EXPECT_SJIS_EQ(IniText(values), IniNow());

    HWND main = nullptr;
    auto stashkit = WaitForStashkitStartedIn(folder_.Path(), &main, kActionWait);
    ASSERT_NE(nullptr, main) << "Stashkit did not start";
    EXPECT_SJIS_EQ("○", ControlText(main, IDC_STATUS_MARK)) << "a normal end";
    // After a normal end with AutoBackup off, the start-up action only reads the times.
    RemoteListView list(Control(main, IDC_LISTVIEW1));
    EXPECT_TRUE(PollUntil([&] { return Column(list, kTimeColumn) == ListTimes(); }, kActionWait));
    EXPECT_EQ(ListTimes(), Column(list, kTimeColumn));
    EXPECT_EQ(std::vector<std::string>{}, BoxesWhenIdle(stashkit, main));
    EXPECT_FALSE(fs::exists(folder_.BackupStore()));
    EXPECT_EQ(std::vector<std::string>{}, QuillbyStarts());
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
    EXPECT_SJIS_EQ(IniText(values), IniNow());
}

} // namespace
} // namespace e2e
