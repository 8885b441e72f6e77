#pragma once
// The main window as its logic sees it: the window's basics and its three parts, each with a
// view of its own. The Win32 window implements them in parts; tests use one recording fake.

#include "app/board_list_view.hpp"
#include "app/run_panel_view.hpp"
#include "app/status_panel_view.hpp"
#include "app/window_view.hpp"

namespace stashkit {

// Popup menus whose opening the logic reacts to.
enum class MainPopup { Settings, Report, Edit, Other };

struct MainViews {
    WindowView& window;
    BoardListView& list;
    StatusPanelView& status;
    RunPanelView& run;
};

} // namespace stashkit
