#pragma once

#include <string>
#include <string_view>

namespace Scribenta {

// Whether `bytes` is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::string_view bytes);

// `bytes` for display only, each byte that is not part of well-formed
// UTF-8 shown as U+FFFD.
std::string displayable_utf8(std::string_view bytes);

}  // namespace Scribenta
