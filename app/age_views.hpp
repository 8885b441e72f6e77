#pragma once
// The View menu's age filters: the item, the AgeFilter setting's text and what each keeps.

#include "app/command.hpp"

#include <array>
#include <string>

namespace stashkit {

struct AgeView {
    Command item;
    const char* filter; // the AgeFilter setting's text
    int minutes;        // what the filter keeps, as the item's caption says; 0: all
};

inline constexpr std::array<AgeView, 7> kAgeViews{{
    {Command::ViewHalfHour, "30m", 30},
    {Command::View1Hour, "1h", 60},
    {Command::View3Hours, "3h", 3 * 60},
    {Command::View6Hours, "6h", 6 * 60},
    {Command::View24Hours, "1d", 24 * 60},
    {Command::View72Hours, "3d", 72 * 60},
    {Command::ViewAll, "all", 0},
}};

// "全て(&A)", which the window starts with and any unknown setting selects.
inline constexpr const AgeView& kAllAges = kAgeViews.back();

// The view of the item, or of the setting's text; "全て(&A)" for any other.
inline const AgeView& AgeViewOf(Command item) {
    for (const AgeView& age : kAgeViews) {
        if (age.item == item) {
            return age;
        }
    }
    return kAllAges;
}
inline const AgeView& AgeViewOf(const std::string& filter) {
    for (const AgeView& age : kAgeViews) {
        if (filter == age.filter) {
            return age;
        }
    }
    return kAllAges;
}

} // namespace stashkit
