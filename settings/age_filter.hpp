#pragma once
// The age filter of the View menu: how recent a board's thread list must be for the sort for
// restore to keep the board. The settings file holds it as text.

#include <string>

namespace stashkit {

enum class AgeFilterValue { Minutes30, Hour1, Hours3, Hours6, Day1, Days3, All };

// "30m", "1h", "3h", "6h", "1d", "3d", "all".
const char* AgeFilterText(AgeFilterValue filter);
// The filter a text names, compared exactly, case included; All for any other text.
AgeFilterValue AgeFilterFromText(const std::string& text);
// What the filter keeps, as its menu item's caption says, in minutes; 0: every board.
int AgeFilterMinutes(AgeFilterValue filter);

} // namespace stashkit
