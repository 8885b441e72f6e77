// Windows ending the session with Stashkit open: an idle window lets it end and keeps what the
// session changed; a run asks Windows to wait until it is done.

#include "tests/e2e/program_test.hpp"
#include "tests/e2e/quillby_boards.hpp"

#include "resources/resource_ids.h"

#include <filesystem>

namespace e2e {
namespace {

using E2eSessionEnd = ProgramTest;

TEST_F(E2eSessionEnd, AnIdleWindowLetsTheSessionEndAndSavesWhatACloseSaves) {
    LeaveHostEndUnjudged(quillby_);
    folder_.WriteIni(IniText(Ini()));
    auto stashkit = StartStashkit();
    HWND main = DismissBoxesUntilMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main);
    // What this session changes: the age filter, the report level and the window's place.
    // Sent, not posted: a message sent from outside overtakes the posted ones.
    ASSERT_TRUE(Ask(main, WM_COMMAND, IDM_V_1H));
    ASSERT_TRUE(Ask(main, WM_COMMAND, IDM_T_REPORT_NONE));
    SetWindowPos(main, nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    EXPECT_EQ(std::optional<LRESULT>(TRUE), Ask(main, WM_QUERYENDSESSION, 0));
    ASSERT_TRUE(Ask(main, WM_ENDSESSION, TRUE));
    const std::optional<std::string> atSessionEnd = folder_.ReadIni();
    ASSERT_TRUE(atSessionEnd);
    EXPECT_NE(std::string::npos, atSessionEnd->find("Filter=1h\r\n")) << *atSessionEnd;
    EXPECT_NE(std::string::npos, atSessionEnd->find("Report=1\r\n")) << *atSessionEnd;

    // A session that ends after all ends the program without a close; here the close shows
    // that the session's end wrote the file exactly as a close writes it.
    folder_.WriteIni(IniText(Ini()));
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
    EXPECT_SJIS_EQ(folder_.ReadIni().value_or("(no file)"), *atSessionEnd);
}

// The backup's error report is open when Windows ends the session: the run is over, so the
// window lets the session end and saves its settings, as it does when idle.
TEST_F(E2eSessionEnd, UnderTheBackupsErrorReportTheSettingsAreSaved) {
    const std::filesystem::path gone = ThreadList(quillby_, "s.example.net\\gone");
    WriteDatedFile(ThreadList(quillby_, "s.example.net\\kept"), MinutesAgo(5));
    WriteDatedFile(gone, MinutesAgo(5));
    WriteCatalogue(
        quillby_, "2ch",
        {Line2ch("kept", "s.example.net", "kept"), Line2ch("gone", "s.example.net", "gone")});
    LeaveHostEndUnjudged(quillby_);
    folder_.WriteIni(IniText(Ini()));
    auto stashkit = StartStashkit();
    HWND main = DismissBoxesUntilMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(Ask(main, WM_COMMAND, IDM_V_1H));
    std::filesystem::remove(gone);

    PostCommand(main, IDM_E_BACKUP);
    auto report = WaitForMessageBox(stashkit.Id());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->text.starts_with("全てをバックアップできませんでした。"))
        << SjisToUtf8(report->text);
    EXPECT_EQ(std::optional<LRESULT>(TRUE), Ask(main, WM_QUERYENDSESSION, 0));
    ASSERT_TRUE(Ask(main, WM_ENDSESSION, TRUE));
    const std::optional<std::string> atSessionEnd = folder_.ReadIni();
    ASSERT_TRUE(atSessionEnd);
    EXPECT_NE(std::string::npos, atSessionEnd->find("Filter=1h\r\n")) << *atSessionEnd;

    ASSERT_TRUE(Answer(*report, IDOK));
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
}

} // namespace
} // namespace e2e
