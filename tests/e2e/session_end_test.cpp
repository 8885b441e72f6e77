// Windows ending the session with Stashkit open: an idle window lets it end and keeps what the
// session changed; a run asks Windows to wait until it is done.

#include "tests/e2e/program_test.hpp"
#include "tests/e2e/quillby_boards.hpp"

#include "resources/resource_ids.h"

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

} // namespace
} // namespace e2e
