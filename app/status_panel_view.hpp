#pragma once
// What the logic needs of the status panel: the mark of Quillby's last end, the board count
// with its hint, and which of the two buttons stands out in bold.

#include "app/run_kinds.hpp"

#include <string>

namespace stashkit {

enum class MarkColor { WindowText, Lime, Red, Yellow };

class StatusPanelView {
public:
    virtual ~StatusPanelView() = default;

    virtual void SetStatusMark(const std::string& text, MarkColor color) = 0;
    // The board count label, in the window-text colour, and its hint.
    virtual void SetBoardCount(const std::string& text) = 0;
    virtual void SetBoardCountHint(const std::string& hint) = 0;
    virtual void SetButtonBold(MainButton button, bool bold) = 0;
};

} // namespace stashkit
