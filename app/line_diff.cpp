#include "app/line_diff.h"

#include <algorithm>

// The lines both ends share are matched first, one by one; only the middle
// between them is searched. That search is Myers' greedy algorithm: for
// each number d of lines deleted or inserted it records, per diagonal k
// (old index minus new index), how far along the old text a path of d
// edits reaches when it follows equal lines as far as they go. The first d
// that reaches both ends is the shortest edit; walking the recorded rows
// back from the end gives the equal lines on that path. The rows take
// memory quadratic in d, so d is capped
// (kMaxEdits).

namespace Scribenta {

namespace {

using Lines = std::vector<std::string_view>;
using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

constexpr long kMaxEdits = 1000;

// The equal lines of before[b0, b1) and after[a0, a1) on a shortest edit,
// appended to `out` in order; false (and nothing appended) when the edit
// needs more than kMaxEdits lines.
bool middle_pairs(const Lines& before, const Lines& after, long b0, long b1, long a0, long a1,
                  Pairs& out) {
    const long n = b1 - b0;
    const long m = a1 - a0;
    const long most = std::min(n + m, kMaxEdits);
    const long offset = most + 1;
    std::vector<long> reach(static_cast<std::size_t>(2 * offset + 1), 0);
    std::vector<std::vector<long>> rows;
    for (long d = 0; d <= most; ++d) {
        for (long k = -d; k <= d; k += 2) {
            const auto at = [&](long diagonal) {
                return reach[static_cast<std::size_t>(diagonal + offset)];
            };
            long x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
            long y = x - k;
            while (x < n && y < m &&
                   before[static_cast<std::size_t>(b0 + x)] ==
                       after[static_cast<std::size_t>(a0 + y)]) {
                ++x;
                ++y;
            }
            reach[static_cast<std::size_t>(k + offset)] = x;
            if (x >= n && y >= m) {
                // Walk back: at each d, the snake ending on diagonal k
                // started where the path from d - 1 left off.
                Pairs found;
                long cx = n, cy = m;
                for (long step = d; step > 0; --step) {
                    const std::vector<long>& prev = rows[static_cast<std::size_t>(step - 1)];
                    const long ck = cx - cy;
                    const auto was = [&](long diagonal) {
                        return prev[static_cast<std::size_t>(diagonal + step - 1)];
                    };
                    const bool down = ck == -step || (ck != step && was(ck - 1) < was(ck + 1));
                    const long pk = down ? ck + 1 : ck - 1;
                    const long px = was(pk);
                    const long py = px - pk;
                    const long sx = down ? px : px + 1;  // where this step's snake starts
                    const long sy = sx - ck;
                    while (cx > sx && cy > sy) {
                        --cx;
                        --cy;
                        found.emplace_back(static_cast<std::size_t>(b0 + cx),
                                           static_cast<std::size_t>(a0 + cy));
                    }
                    cx = px;
                    cy = py;
                }
                while (cx > 0 && cy > 0) {
                    --cx;
                    --cy;
                    found.emplace_back(static_cast<std::size_t>(b0 + cx),
                                       static_cast<std::size_t>(a0 + cy));
                }
                out.insert(out.end(), found.rbegin(), found.rend());
                return true;
            }
        }
        // Only diagonals -d..d can have been reached in d edits.
        rows.emplace_back(reach.begin() + (offset - d), reach.begin() + (offset + d + 1));
    }
    return false;
}

}  // namespace

Pairs kept_lines(const Lines& before, const Lines& after) {
    Pairs pairs;
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        pairs.emplace_back(head, head);
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    middle_pairs(before, after, static_cast<long>(head), static_cast<long>(before.size() - tail),
                 static_cast<long>(head), static_cast<long>(after.size() - tail), pairs);
    for (std::size_t i = tail; i > 0; --i) {
        pairs.emplace_back(before.size() - i, after.size() - i);
    }
    return pairs;
}

}  // namespace Scribenta
