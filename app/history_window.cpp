/*
 * Turns a board's read history into the dialog's texts and decides which copy may be put back,
 * while HistoryWindow drives the dialog. Open must come first: it keeps the view, reads the
 * history off the dialog's thread through RunApart, then either shows a message and closes or
 * fills the version rows and the note. Select and RestoreClicked work from the history_, selected_
 * and reading_ that Open leaves behind. The choice is only recorded in chosen_, for the caller to
 * read after the dialog closes.
 */
#include "app/history_window.hpp"

#include "app/board_cells.hpp"
#include "backup/run_messages.hpp"
#include "boards/board_catalogue.hpp"
#include "platform/app_error.hpp"

#include <utility>

namespace stashkit {

namespace {

// An unknown count shows as an empty cell rather than as 0.
std::string CountText(const std::optional<int>& count) {
    return count ? GroupedDigits(static_cast<std::uint64_t>(*count)) : std::string();
}

std::string StateText(const ListVersion& version) {
    switch (version.state) {
    case ListVersion::State::Read:
        // The damaged mark wins over "同じ", so a damaged copy never reads as matching the live
        // list.
        return version.damaged ? kDamagedMark : version.sameAsLive ? "同じ" : "";
    case ListVersion::State::CannotOpen:
        return "読み込めません";
    case ListVersion::State::Changing:
        return "書き込み中で読み込めません";
    case ListVersion::State::TooLarge:
        return "大きすぎて読み込めません";
    case ListVersion::State::Missing:
        break;
    }
    return std::string();
}

// False for no selection, for the live row and for any index past the last generation, so every
// caller that indexes versions with it stays in range.
bool IsCopy(std::optional<int> version) {
    return version && *version > kLiveVersion && *version < kHistoryVersions;
}

} // namespace

std::string HistoryCaption(const std::string& boardName) {
    return boardName + " の履歴 - Stashkit";
}

std::string VersionName(int version) {
    return version == kLiveVersion ? kLiveVersionName : GenerationName(version);
}

// Commas go in from the right so earlier positions stay valid: "1234567" gets one at 4
// ("1234,567"), then at 1 ("1,234,567"), then at -2 the loop stops.
std::string GroupedDigits(std::uint64_t number) {
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

// The live row is what the copies are compared with, so its two comparison cells stay empty; the
// line count shows only for a list read whole.
HistoryRowTexts VersionRowTexts(const ListVersion& version, int index, DateFormats& formats) {
    const bool read = version.state == ListVersion::State::Read;
    return {
        VersionName(index),
        TimeCellText(version.time, formats),
        version.size ? GroupedDigits(*version.size) : std::string(),
        read ? GroupedDigits(static_cast<std::uint64_t>(version.lines)) : std::string(),
        index == kLiveVersion ? std::string() : CountText(version.notInLive),
        index == kLiveVersion ? std::string() : CountText(version.onlyInLive),
        StateText(version),
    };
}

// Checked in order: not a copy, then no backup, then unreadable, then no comparison, so each
// heading names the first reason that applies.
std::string ReturningHeading(const BoardHistory& history, std::optional<int> version) {
    if (!IsCopy(version)) {
        return kPickACopy;
    }
    const std::string name = VersionName(*version);
    const ListVersion& copy = history.versions[static_cast<std::size_t>(*version)];
    if (copy.state == ListVersion::State::Missing) {
        return name + " にはこの板のバックアップがありません。";
    }
    if (copy.state != ListVersion::State::Read) {
        return name + " のバックアップを読み込めません。";
    }
    // A read copy without a notInLive count means the live list could not be compared against it.
    if (!copy.notInLive) {
        return kLiveNotCompared;
    }
    return name + " にあって現在にないスレッド： " +
           GroupedDigits(static_cast<std::uint64_t>(*copy.notInLive)) + " 件";
}

std::vector<std::string> ReturningLines(const BoardHistory& history, std::optional<int> version) {
    if (!IsCopy(version)) {
        return {};
    }
    const ListVersion& copy = history.versions[static_cast<std::size_t>(*version)];
    std::vector<std::string> lines = copy.returningTitles;
    if (copy.moreReturning > 0) {
        lines.push_back("ほか " + GroupedDigits(static_cast<std::uint64_t>(copy.moreReturning)) +
                        " 件");
    }
    return lines;
}

std::string SharedNameNote(const BoardHistory& history) {
    if (history.sharedWith.empty()) {
        return std::string();
    }
    std::string names;
    for (const std::string& name : history.sharedWith) {
        // The separator goes only between names, never before the first.
        names += (names.empty() ? "" : "、") + name;
    }
    return "次の板とバックアップファイル名が同じため、どの版もこの板のものか確かめられず、"
           "書き戻しできません： " +
           names;
}

std::string RestoreQuestion(const std::string& boardName, int generation) {
    return "「" + boardName + "」のスレッド一覧を、バックアップ " + GenerationName(generation) +
           " の版に書き戻しますか？\r\n"
           "書き戻した後でも、編集(E)→書き戻しを元に戻す(Z) で今の一覧に戻せます。";
}

bool HistoryCommandEnabled(std::size_t selectedRows, bool windowBusy) {
    return selectedRows == 1 && !windowBusy;
}

// No copy is restorable while reading, after a failed read, or when any other board shares the
// backup file.
bool CanRestoreVersion(const BoardHistory& history, std::optional<int> version, bool reading) {
    if (reading || history.outcome != BoardHistory::Outcome::Read || !IsCopy(version) ||
        !history.sharedWith.empty()) {
        return false;
    }
    const ListVersion& copy = history.versions[static_cast<std::size_t>(*version)];
    return copy.state == ListVersion::State::Read && !copy.damaged;
}

HistoryWindow::HistoryWindow(const HistoryWindowPorts& ports, HistoryRequest request)
    : ports_(ports), request_(std::move(request)) {}

// The view is kept before anything else so ShowSelection works later; restore stays disabled until
// the reading ends.
void HistoryWindow::Open(HistoryView& view) {
    view_ = &view;
    view.SetCaption(HistoryCaption(request_.board.Name));
    view.SetRestoreEnabled(false);
    view.ShowReturning(kHistoryReading, {});
    BoardHistory history;
    {
        // The run works on copies and hands back a value.
        FileSystem& files = ports_.files;
        // The worker gets its own copies, so it reads nothing of the request or the ports while
        // the dialog keeps running; only history is shared, and it is read only after RunApart has
        // returned.
        const BackupStore store = ports_.store;
        const BoardRow board = request_.board;
        const std::string hostLogDir = request_.hostLogDir;
        const std::string hostExePath = request_.hostExePath;
        const BoardRows listed = request_.listed;
        view.RunApart([&files, store, &history, board, hostLogDir, hostExePath, listed] {
            history = ReadBoardHistory(files, store, board, hostLogDir, [&] {
                // The listed rows may be fewer than the catalogue's boards (the age filter),
                // and a board they hide may be the one that shares the backup file.
                BoardRows boards = listed;
                // An AppError part way keeps the rows already added; any other exception leaves
                // through RunApart.
                try {
                    ReadAllBoardFiles(files, hostExePath, boards);
                } catch (const AppError&) {
                    // The rows read so far and the listed ones are all that can be compared.
                }
                return boards;
            });
        });
    }
    history_ = std::move(history);
    // Cleared before any showing, so the final ShowSelection may enable restore.
    reading_ = false;
    if (history_.outcome == BoardHistory::Outcome::Busy) {
        ShowPlainMessage(ports_.boxes, kStoreBusy);
        view.Close();
        return;
    }
    if (history_.outcome == BoardHistory::Outcome::Refused) {
        ShowPlainMessage(ports_.boxes,
                         WithNotRemoved(RefusalMessage(history_.step), history_.step.notRemoved));
        view.Close();
        return;
    }
    std::vector<HistoryRowTexts> rows;
    // One row per version index, the live one first.
    rows.reserve(kHistoryVersions);
    for (int index = 0; index < kHistoryVersions; ++index) {
        rows.push_back(VersionRowTexts(history_.versions[static_cast<std::size_t>(index)], index,
                                       ports_.formats));
    }
    view.ShowVersions(rows);
    view.SetNote(SharedNameNote(history_));
    ShowSelection();
}

void HistoryWindow::Select(std::optional<int> version) {
    selected_ = version;
    // A selection made while reading is only stored; Open's last ShowSelection shows it.
    if (!reading_) {
        ShowSelection();
    }
}

void HistoryWindow::ShowSelection() {
    // Before Open there is no view and no history to show.
    if (view_ == nullptr) {
        return;
    }
    view_->ShowReturning(ReturningHeading(history_, selected_),
                         ReturningLines(history_, selected_));
    view_->SetRestoreEnabled(CanRestoreVersion(history_, selected_, reading_));
}

void HistoryWindow::RestoreClicked() {
    // The button may be pressed by its access key while it is disabled for this row.
    if (view_ == nullptr || !CanRestoreVersion(history_, selected_, reading_)) {
        return;
    }
    // Safe to dereference: CanRestoreVersion passed only for a selected copy.
    const int generation = *selected_;
    if (ports_.boxes.Show(RestoreQuestion(request_.board.Name, generation), kRestoreQuestionCaption,
                          MsgButtons::YesNo, MsgIcon::None) != MsgResult::Yes) {
        return;
    }
    // Set only on Yes; a No leaves the dialog open with nothing chosen.
    chosen_ = generation;
    view_->Close();
}

} // namespace stashkit
