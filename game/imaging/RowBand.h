#pragma once
// A band of picture rows [begin, end), top row 0: what a change touched and
// what an upload must send.

#include <algorithm>

namespace imaging {

struct RowBand {
    int begin = 0;
    int end = 0;

    bool empty() const { return end <= begin; }
    int count() const { return empty() ? 0 : end - begin; }
    void include(int row) { merge({row, row + 1}); }
    void merge(RowBand other) {
        if (other.empty()) {
            return;
        }
        if (empty()) {
            *this = other;
            return;
        }
        begin = std::min(begin, other.begin);
        end = std::max(end, other.end);
    }
    bool operator==(const RowBand&) const = default;
};

}  // namespace imaging
