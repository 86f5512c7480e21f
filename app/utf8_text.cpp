/*
 * Checks whether bytes are well-formed UTF-8 and turns them into text for display; both walk the
 * bytes with sequence_length, which gives the length of a well-formed sequence at a position, or
 * 0.
 */
#include "app/utf8_text.h"

namespace Scribenta {

namespace {

// The length of the well-formed sequence starting at `at`, or 0.
std::size_t sequence_length(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;   // the second byte's range, narrowed against
    unsigned char high = 0xBF;  // overlong forms, surrogates and > U+10FFFF
    // Lead bytes 0xC0, 0xC1 and those above 0xF4, and stray continuation bytes 0x80 to 0xBF, fall
    // to the final else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // For example, E0 80 80 would be an overlong three-byte form, and it fails the raised
        // lower bound.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is ill-formed.
    if (at + length > bytes.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

bool is_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequence_length(bytes, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string displayable_utf8(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequence_length(bytes, at);
        if (length == 0) {
            // One U+FFFD for each rejected byte, resuming at the next byte: a trailing E2 82 gives
            // two.
            shown += "\xEF\xBF\xBD";
            ++at;
            continue;
        }
        shown += bytes.substr(at, length);
        at += length;
    }
    return shown;
}

}  // namespace Scribenta
