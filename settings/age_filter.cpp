/*
 * Maps each age filter to its settings-file text and its span in minutes through one table, so the
 * text, the parse and the minutes always come from the same row.
 */
#include "settings/age_filter.hpp"

#include <array>
#include <cstddef>

namespace stashkit {

namespace {

struct AgeFilterRow {
    AgeFilterValue filter;
    const char* text;
    int minutes;
};

// In the order of AgeFilterValue.
constexpr std::array<AgeFilterRow, 7> kAgeFilters{{
    {AgeFilterValue::Minutes30, "30m", 30},
    {AgeFilterValue::Hour1, "1h", 60},
    {AgeFilterValue::Hours3, "3h", 3 * 60},
    {AgeFilterValue::Hours6, "6h", 6 * 60},
    {AgeFilterValue::Day1, "1d", 24 * 60},
    {AgeFilterValue::Days3, "3d", 72 * 60},
    {AgeFilterValue::All, "all", 0},
}};

// Indexes the table by the enumerator's position, which is why kAgeFilters must list its rows in
// declaration order: Days3 is 5 and reads row 5.
const AgeFilterRow& RowOf(AgeFilterValue filter) {
    return kAgeFilters[static_cast<std::size_t>(filter)];
}

} // namespace

const char* AgeFilterText(AgeFilterValue filter) {
    return RowOf(filter).text;
}

AgeFilterValue AgeFilterFromText(const std::string& text) {
    for (const AgeFilterRow& row : kAgeFilters) {
        if (text == row.text) {
            return row.filter;
        }
    }
    return AgeFilterValue::All;
}

int AgeFilterMinutes(AgeFilterValue filter) {
    return RowOf(filter).minutes;
}

} // namespace stashkit
