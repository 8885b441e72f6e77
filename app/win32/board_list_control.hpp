#pragma once
// ListView1: the board list, a check-box list in report view. It is an owner-data list: the
// rows and their ticks live in the logic's BoardRows, the control keeps only the selection,
// so tens of thousands of rows appear in one step; a cell's text is written only when the
// control asks for it.

#include "app/board_list_view.hpp"
#include "boards/board_row.hpp"
#include "platform/date_formats.hpp"
#include "platform/win32/dpi_scale.hpp"
#include "platform/win32/win32_api.hpp"
#include "platform/win32/window_procedure.hpp"

#include <commctrl.h>

#include <functional>
#include <string>

namespace stashkit {

class BoardListControl : public BoardListView, public BaseSubclass<BoardListControl> {
public:
    struct Events {
        std::function<void(std::size_t row, bool checked)> checked;
        std::function<void(WPARAM key)> keyUp;
    };

    BoardListControl(HWND form, int id, const DpiScale& scale, DateFormats& formats, Events events);
    BoardListControl(const BoardListControl&) = delete;
    BoardListControl& operator=(const BoardListControl&) = delete;

    HWND Handle() const { return list_; }

    void ShowRows(const BoardRows& rows) override;
    void ReadSelection(BoardRows& rows) override;
    void SelectAllRows() override;
    void ScrollToFirstRow() override;
    // The list time column shows `emoticon` for the epoch; empty: the date itself.
    void ShowEpochAs(const std::string& emoticon) override;
    void PaintRowsNow() override { UpdateWindow(list_); }
    void SetBackupColumnCaption(const std::string& caption) override;
    // The columns keep their share of the list at another scale, widened by the user or not.
    void Rescale(const DpiScale& scale);

    // The list's notifications, which reach its parent form.
    LRESULT OnNotify(const NMHDR& header);

private:
    friend class BaseSubclass<BoardListControl>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void FillItem(LVITEMW& item) const;
    void FitMarkedTimes(const BoardRows& rows);
    bool TickAtClick(LPARAM point);
    void TickWithSpace();
    void TakeTickSetOnControl(int row, const LVITEMW* item);
    void TickFromOutside(int row, bool checked);
    void Toggle(int row);
    void ToggleSelectedWith(int row);
    int StateIconAt(LPARAM point) const;
    int FindRowStartingWith(const LVFINDINFOW& find, int start) const;

    HWND list_;
    DpiScale scale_;
    DateFormats& formats_;
    std::string epochEmoticon_;
    Events events_;
    const BoardRows* rows_ = nullptr;
};

} // namespace stashkit
