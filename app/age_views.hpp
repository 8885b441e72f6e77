#pragma once
// The View menu's age filters: each item and the filter it selects.

#include "app/command.hpp"
#include "settings/age_filter.hpp"

#include <array>

namespace stashkit {

struct AgeView {
    Command item;
    AgeFilterValue filter;
};

inline constexpr std::array<AgeView, 7> kAgeViews{{
    {Command::ViewHalfHour, AgeFilterValue::Minutes30},
    {Command::View1Hour, AgeFilterValue::Hour1},
    {Command::View3Hours, AgeFilterValue::Hours3},
    {Command::View6Hours, AgeFilterValue::Hours6},
    {Command::View24Hours, AgeFilterValue::Day1},
    {Command::View72Hours, AgeFilterValue::Days3},
    {Command::ViewAll, AgeFilterValue::All},
}};

// The item of a filter.
inline Command AgeViewItem(AgeFilterValue filter) {
    for (const AgeView& age : kAgeViews) {
        if (age.filter == filter) {
            return age.item;
        }
    }
    return Command::ViewAll;
}
// The filter of an item; "全て(&A)" for any other.
inline AgeFilterValue AgeFilterOfItem(Command item) {
    for (const AgeView& age : kAgeViews) {
        if (age.item == item) {
            return age.filter;
        }
    }
    return AgeFilterValue::All;
}

} // namespace stashkit
