// The folders of the store that a run could not remove are named below whatever it reports,
// and nothing changes where there is none.

#include "backup/run_messages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stashkit {
namespace {

// Two folders, so the note's separator between entries is checked, not just one line.
const std::vector<std::string> kTwo{"C:\\Tools\\Stashkit\\backup\\retired",
                                    "C:\\Tools\\Stashkit\\backup\\staging-2"};
// Two CRLF pairs part the note from the report above it. Each folder is indented by a full-width
// space, and there is no CRLF after the last one.
const std::string kTwoNamed =
    "\r\n\r\n"
    "次のフォルダを削除できませんでした。次回、もう一度削除を試みます。\r\n"
    "　C:\\Tools\\Stashkit\\backup\\retired\r\n"
    "　C:\\Tools\\Stashkit\\backup\\staging-2";

TEST(RunMessagesTest, FoldersThatWereNotRemovedAreNamedBelowTheReport) {
    // Built without folders, these serve as the prefix for each expected text: report plus
    // kTwoNamed.
    const std::string restore = RestoreReport(1, 2);
    const std::string backup = BackupReport(BackupTally{1, 2, 0, 0, false});
    const struct {
        const char* name;
        std::string with;
        std::string expected;
    } cases[] = {
        {"restore report", RestoreReport(1, 2, kTwo), restore + kTwoNamed},
        {"backup report", BackupReport(BackupTally{1, 2, 0, 0, false}, kTwo), backup + kTwoNamed},
        {"completion", WithNotRemoved(kBackupDone, kTwo), kBackupDone + kTwoNamed},
        {"none", WithNotRemoved(kRestoreDone, {}), kRestoreDone},
        {"note alone", NotRemovedNote(kTwo), kTwoNamed.substr(4)},
        {"no note", NotRemovedNote({}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.with, c.expected);
    }
    // Errors 1 of total 2, so success shows 1 and the total 2, with dashes above the total.
    EXPECT_EQ(restore, "全てを書き戻しできませんでした。\r\n\r\nエラー ：\t1件\r\n成功　：\t1件\r\n"
                       "------------\r\n総数 ：\t2件");
}

} // namespace
} // namespace stashkit
