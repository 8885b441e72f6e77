#include "app/history_command.hpp"

#include "app/board_list_pane.hpp"
#include "app/store_runs.hpp"

#include <utility>

namespace stashkit {

std::optional<std::size_t> HistoryCommand::OnlySelectedRow(BoardRows& rows) {
    // A copy: the list's own rows keep their selection where the list holds it.
    rows = boards_.Rows();
    ports_.list.ReadSelection(rows);
    std::optional<std::size_t> only;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Selected) {
            if (only) {
                return std::nullopt;
            }
            only = i;
        }
    }
    return only;
}

bool HistoryCommand::Enabled() {
    BoardRows rows;
    const std::size_t selected = OnlySelectedRow(rows) ? 1 : 0;
    return launcher_ != nullptr && HistoryCommandEnabled(selected, ports_.modal.Open());
}

void HistoryCommand::Run() {
    // A key or a posted command may come while the item would be disabled.
    BoardRows rows;
    const std::optional<std::size_t> selected = OnlySelectedRow(rows);
    if (launcher_ == nullptr || !selected) {
        return;
    }
    const BoardRow board = rows[*selected];
    HistoryWindow window({ports_.files, ports_.boxes, ports_.dateFormats, ports_.store},
                         {board, settings_.HostLogDir, settings_.HostExePath, std::move(rows)});
    {
        // The start-up action waits until it is closed; the window only reads, so the session's
        // end still saves the settings.
        const ModalState::Scope open(ports_.modal, ModalState::Kind::Work);
        launcher_->ShowHistory(window);
    }
    if (const std::optional<int> generation = window.Chosen()) {
        runs_.RestoreCopyCommand(board, *generation);
    }
}

} // namespace stashkit
