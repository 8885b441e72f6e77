// The restore source chosen in the settings menu and the backup column it fills.

#include "app/command.hpp"
#include "tests/support/board_list_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stashkit {
namespace {

using namespace stashkit::testing;

// Adds nothing to BoardListWorld. It exists so TEST_F can reach that world's files, window and
// view.
struct RestoreSourceTest : BoardListWorld {};

TEST_F(RestoreSourceTest, ChoosingARestoreSourceFillsTheColumnFromThatGeneration) {
    StartWithFourBoards();
    files.AddFile(kStore + "002\\old.txt", "b", Packed(2026, 12, 1, 0, 0, 0));
    // Generation 001 holds a newer copy. The column shows 2026/12/01 rather than 2026/12/09, which
    // proves it reads 002, the generation chosen.
    files.AddFile(kStore + "001\\old.txt", "b", Packed(2026, 12, 9, 1, 2, 4));
    window.OnCommand(Command::RestoreFrom002);
    EXPECT_TRUE(view.IsChecked(Command::RestoreFrom002));
    EXPECT_FALSE(view.IsChecked(Command::RestoreFrom001));
    EXPECT_EQ(view.backupCaption, "バックアップ (002)");
    EXPECT_EQ(view.Column(2), (std::vector<std::string>{"2026/12/01", "NotFound", "NotFound"}));
    EXPECT_EQ(view.Column(1), (std::vector<std::string>(3, ""))) << "other columns stay";
}

} // namespace
} // namespace stashkit
