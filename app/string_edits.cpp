/*
 * Writes string values into a JSON document at JSON-pointer paths, for both the ordered and the
 * plain nlohmann type, and returns the pointers it could not write so the caller can report them.
 */
#include "app/string_edits.h"

#include "app/utf8_text.h"

namespace Scribenta {

namespace {

template <typename Json>
std::vector<std::string> apply(Json& doc, const std::map<std::string, std::string>& edits) {
    std::vector<std::string> failed;
    for (const auto& [pointer, value] : edits) {
        // An empty pointer names the whole document, so it is refused rather than replacing the
        // document; each value must also be well-formed UTF-8.
        if (pointer.empty() || !is_utf8(value)) {
            failed.push_back(pointer);
            continue;
        }
        try {
            doc[typename Json::json_pointer(pointer)] = value;
        } catch (const std::exception&) {
            // json errors, and allocation failures for an absurd array index.
            failed.push_back(pointer);
        }
    }
    return failed;
}

}  // namespace

std::vector<std::string> apply_string_edits(nlohmann::ordered_json& doc,
                                            const std::map<std::string, std::string>& edits) {
    return apply(doc, edits);
}

std::vector<std::string> apply_string_edits(nlohmann::json& doc,
                                            const std::map<std::string, std::string>& edits) {
    return apply(doc, edits);
}

}  // namespace Scribenta
