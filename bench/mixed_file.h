#pragma once

// The large text the editor benchmarks load: prose of mixed line ends.

#include <string>

namespace bench_text {

// `lines` lines of prose, every third ending in CRLF, the others in LF.
inline std::string mixed_file(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "Line " + std::to_string(i) + " of a long guide, with some words in it.";
        text += i % 3 == 0 ? "\r\n" : "\n";
    }
    return text;
}

}  // namespace bench_text
