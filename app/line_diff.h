#pragma once

// Which lines of an old text reappear unchanged in a new one.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace Scribenta {

// Pairs (old index, new index) of equal lines kept from `before` to
// `after`, both indices increasing: a longest common subsequence of lines,
// found exactly for edits of up to a few thousand lines. Beyond that the
// changed middle counts as replaced, which costs only lines the user
// changed anyway the bytes they were read with.
std::vector<std::pair<std::size_t, std::size_t>> kept_lines(
    const std::vector<std::string_view>& before, const std::vector<std::string_view>& after);

}  // namespace Scribenta
