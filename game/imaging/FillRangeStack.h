#pragma once
// The pending runs of a scanline fill, last in first out. It grows as the
// fill needs it (a fill pushes each painted run once, so never more runs than
// the page has pixels) and keeps its capacity from fill to fill; popping an
// empty stack is refused.

#include <cstddef>
#include <optional>
#include <vector>

namespace imaging {

// One horizontal run of painted pixels, `left` to `right` inclusive, in row
// `y` (row 0 at the top), found from row y - direction, whose run spanned
// parentLeft..parentRight: the rows beside it still to be looked at.
struct FillRange {
    int left = 0;
    int right = 0;
    int y = 0;
    int direction = 1;
    // An empty parent span (parentLeft > parentRight) makes the fill look
    // at both neighbouring rows in full.
    int parentLeft = 1;
    int parentRight = 0;
    bool operator==(const FillRange&) const = default;
};

class FillRangeStack {
public:
    // Room for `count` runs without allocating during a fill.
    void reserve(std::size_t count) { ranges_.reserve(count); }
    void push(const FillRange& range) { ranges_.push_back(range); }
    std::optional<FillRange> pop() {
        if (ranges_.empty()) {
            return std::nullopt;
        }
        FillRange top = ranges_.back();
        ranges_.pop_back();
        return top;
    }
    bool empty() const { return ranges_.empty(); }
    std::size_t size() const { return ranges_.size(); }
    std::size_t capacity() const { return ranges_.capacity(); }
    void reset() { ranges_.clear(); }
    // Gives the memory back.
    void release() { std::vector<FillRange>().swap(ranges_); }

private:
    std::vector<FillRange> ranges_;
};

}  // namespace imaging
