#pragma once
// Where the main window's controls sit as designed, and how they follow the window's size:
// the list grows with it on all four sides, the labels and buttons keep their distance from
// the left and bottom edges.

#include "app/run_kinds.hpp"
#include "platform/win32/dpi_scale.hpp"
#include "platform/win32/win32_api.hpp"

namespace stashkit {

inline constexpr int kMainClientWidth = 492;
inline constexpr int kMainClientHeight = 212;
inline constexpr int kMainMinWindowWidth = 220;
inline constexpr int kMainMinWindowHeight = 230;

enum class Anchors { AllSides, LeftBottom };

struct MainControlPlace {
    int id;
    DesignedRect rect; // width 0: a label that sizes itself to its text
    Anchors anchors;
};

// Moves every control that exists to its place for the current client size.
void PlaceMainControls(HWND form, const DpiScale& scale);

// BtnBkup or BtnRest of the form.
HWND MainButtonOf(HWND form, MainButton button);

} // namespace stashkit
