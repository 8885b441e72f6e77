#pragma once
// The history window of one board ("<板名> の履歴 - Stashkit"): its thread list now and in
// each generation side by side, the threads a selected copy would bring back, and the choice
// of one copy to put back. The list and its copies are read apart from the window's thread,
// with the store held; the restore itself is the main window's, once this window is closed.

#include "backup/backup_store.hpp"
#include "backup/board_history.hpp"
#include "boards/board_row.hpp"
#include "platform/date_formats.hpp"
#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stashkit {

// 版, 更新日時, サイズ, スレ数, 現在にない, 現在だけ, 状態
inline constexpr std::size_t kHistoryColumns = 7;
using HistoryRowTexts = std::array<std::string, kHistoryColumns>;

inline constexpr const char* kLiveVersionName = "現在";
inline constexpr const char* kHistoryReading = "読み込み中…";
inline constexpr const char* kPickACopy =
    "001～003 の行を選ぶと、その版にあって現在にないスレッドの題名をここに表示します。";
inline constexpr const char* kLiveNotCompared =
    "現在のスレッド一覧を読み込めないため、比べられません。";
inline constexpr const char* kRestoreQuestionCaption = "Stashkit - この版を書き戻す";

// What the history window's logic needs of the dialog. The Win32 dialog implements it; tests
// use a recording fake.
class HistoryView {
public:
    virtual ~HistoryView() = default;

    virtual void SetCaption(const std::string& caption) = 0;
    // The four rows, 現在 first.
    virtual void ShowVersions(const std::vector<HistoryRowTexts>& rows) = 0;
    // The line above the titles, and the titles themselves.
    virtual void ShowReturning(const std::string& heading,
                               const std::vector<std::string>& titles) = 0;
    // The line below the titles: why no copy may be put back, or nothing.
    virtual void SetNote(const std::string& note) = 0;
    virtual void SetRestoreEnabled(bool enabled) = 0;
    // Runs `work` away from the dialog's thread and returns once it has ended, throwing what it
    // threw; meanwhile the dialog repaints and answers. `work` touches no window.
    virtual void RunApart(const std::function<void()>& work) = 0;
    virtual void Close() = 0;
};

struct HistoryWindowPorts {
    FileSystem& files;
    MessageBoxes& boxes; // over the dialog while it is open
    DateFormats& formats;
    const BackupStore& store;
};

// What the window is opened for, copied from the main window's state: the run reads nothing of
// the main window's.
struct HistoryRequest {
    BoardRow board;
    std::string hostLogDir;
    std::string hostExePath;
    BoardRows listed; // the main list's rows, which the catalogue's boards join
};

// "<板名> の履歴 - Stashkit"
std::string HistoryCaption(const std::string& boardName);
// "現在", "001", "002", "003"
std::string VersionName(int version);
// 1234567 as "1,234,567", as Windows shows sizes in bytes.
std::string GroupedDigits(std::uint64_t number);
HistoryRowTexts VersionRowTexts(const ListVersion& version, int index, DateFormats& formats);

// The line above the titles when `version` is selected, and the titles (then "ほか N 件").
std::string ReturningHeading(const BoardHistory& history, std::optional<int> version);
std::vector<std::string> ReturningLines(const BoardHistory& history, std::optional<int> version);
// Why no copy may be put back: the boards that share this one's backup file; else nothing.
std::string SharedNameNote(const BoardHistory& history);
std::string RestoreQuestion(const std::string& boardName, int generation);

// The main window's item "この板の履歴(&H)..." and the Enter key on the list: exactly one
// row selected and nothing else open or at work.
bool HistoryCommandEnabled(std::size_t selectedRows, bool windowBusy);
// "この版を書き戻す(&R)": a copy (not 現在) read whole, not damaged, of a backup file that no
// other board shares, once the reading is over.
bool CanRestoreVersion(const BoardHistory& history, std::optional<int> version, bool reading);

class HistoryWindow {
public:
    HistoryWindow(const HistoryWindowPorts& ports, HistoryRequest request);

    // The dialog has opened: its caption, then the versions once they are read. The store
    // busy or not settled: the message, and the window closes.
    void Open(HistoryView& view);
    // The user selected a row of the versions (nothing: no row).
    void Select(std::optional<int> version);
    // "この版を書き戻す(&R)": asks, and on Yes closes with the selected copy chosen.
    void RestoreClicked();

    // The generation whose copy the user chose to put back, once the window has closed.
    std::optional<int> Chosen() const { return chosen_; }
    const BoardHistory& History() const { return history_; }

private:
    void ShowSelection();

    HistoryWindowPorts ports_;
    HistoryRequest request_;
    HistoryView* view_ = nullptr;
    BoardHistory history_;
    bool reading_ = true;
    std::optional<int> selected_;
    std::optional<int> chosen_;
};

} // namespace stashkit
