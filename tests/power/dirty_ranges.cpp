/*
 * Keeps a file's written byte ranges as a map from begin to end and merges them on insert, so
 * Bytes and Within only walk the map in order.
 */
#include "dirty_ranges.hpp"

#include <algorithm>
#include <iterator>

namespace power {

void DirtyRanges::Add(std::uint64_t offset, std::uint64_t length) {
    if (length == 0) {
        return;
    }
    std::uint64_t begin = offset;
    std::uint64_t end = offset + length;
    // The first range that could touch [begin, end) is the last one starting at or before it.
    auto it = ranges_.upper_bound(begin);
    // The range before begin takes part in the merge if its end reaches begin.
    if (it != ranges_.begin() && std::prev(it)->second >= begin) {
        --it;
    }
    // The test is <= so that touching ranges merge too: with [0,4) stored, Add(4,2) leaves [0,6).
    while (it != ranges_.end() && it->first <= end) {
        begin = std::min(begin, it->first);
        end = std::max(end, it->second);
        it = ranges_.erase(it);
    }
    ranges_.emplace(begin, end);
}

std::uint64_t DirtyRanges::Bytes() const {
    std::uint64_t total = 0;
    for (const auto& [begin, end] : ranges_) {
        total += end - begin;
    }
    return total;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> DirtyRanges::Within(std::uint64_t size) const {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> within;
    for (const auto& [begin, end] : ranges_) {
        // Ranges that start at or past size are dropped, and one that straddles it is cut: [8,20)
        // with size 10 gives [8,10).
        if (begin < size) {
            within.emplace_back(begin, std::min(end, size));
        }
    }
    return within;
}

} // namespace power
