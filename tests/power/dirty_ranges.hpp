#pragma once
// The byte ranges of one file written since its last flush: what a power cut takes from it.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace power {

class DirtyRanges {
public:
    // Marks [offset, offset + length) as written; touching or overlapping ranges merge.
    void Add(std::uint64_t offset, std::uint64_t length);
    bool Empty() const { return ranges_.empty(); }
    std::uint64_t Bytes() const;
    // The ranges as [begin, end) pairs, cut off at `size`: bytes past a file's end are gone
    // already, and writing zeros there would lengthen it.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> Within(std::uint64_t size) const;

private:
    std::map<std::uint64_t, std::uint64_t> ranges_; // begin -> end, disjoint, not touching
};

} // namespace power
