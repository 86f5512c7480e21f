/*
 * Builds the sentences the user sees when a save or a requested change fails. save_failures and
 * unsaved_at_exit_line join per-file reasons for a window message or for standard error;
 * unreadable_reason, invalid_json_reason and write_reason turn file-system state or the safe
 * write's error text into a reason. change_failure and removal_failure wrap such a reason in a
 * "Couldn't ..." sentence naming the file. refused_edit_reason walks a JSON pointer through the
 * document to name the first value that cannot hold the next member.
 */
#include "app/save_failure.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/json_status.h"
#include "config/safe_write.h"

namespace Scribenta {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// A view of the safe write's folder-creation message, so its length is at hand for the prefix
// comparison in write_reason.
const std::string_view kMakingFolder = kCannotCreateFolder;

std::string kind_of(const ordered_json& value) {
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    if (value.is_number()) return "a number";
    if (value.is_array()) return "a list";
    // Objects and null both reach this case.
    return "a plain value";
}

bool holds_members(const ordered_json& value) {
    // Null counts as holding members, since writing a member or element into a JSON null turns it
    // into an object or array.
    return value.is_object() || value.is_array() || value.is_null();
}

// The member or element `token` names in `container`; null when there is
// none yet (the write would create it).
const ordered_json* child(const ordered_json& container, const std::string& token) {
    if (container.is_object()) {
        const auto it = container.find(token);
        return it == container.end() ? nullptr : &*it;
    }
    // At most 18 digits keeps the index below 10^18, so the accumulation below cannot overflow a
    // 64-bit size_t; "-" and any other non-digit give null.
    if (!container.is_array() || token.empty() || token.size() > 18) return nullptr;
    std::size_t index = 0;
    for (const char c : token) {
        if (c < '0' || c > '9') return nullptr;
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    return index < container.size() ? &container[index] : nullptr;
}

}  // namespace

std::string save_failure(const fs::path& file, const std::string& reason) {
    return "Couldn't save " + file.filename().string() + ": " + reason + ".";
}

std::string save_failures(const std::vector<Unsaved>& unsaved) {
    std::string text;
    for (const Unsaved& one : unsaved) {
        text += (text.empty() ? "" : " ") + save_failure(one.file, one.reason);
    }
    return text;
}

std::string unsaved_at_exit_line(const std::vector<Unsaved>& unsaved) {
    std::string line;
    for (const Unsaved& one : unsaved) {
        line += line.empty() ? "Scribenta: " : "; ";
        line += "couldn't save " + one.file.string() + ": " + one.reason;
    }
    // One line, whatever a reason holds.
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    // The newline is added only when there is something to print, so no unsaved files writes
    // nothing.
    return line.empty() ? line : line + "\n";
}

std::string unreadable_reason(const fs::path& file) {
    std::error_code ec;
    // A failed status with the error_code overload reads as file_type::none, which falls through
    // to the access check.
    const auto type = fs::status(file, ec).type();
    if (type == fs::file_type::not_found) return "the file no longer exists";
    if (type != fs::file_type::regular && type != fs::file_type::none) {
        return "it is not a regular file";
    }
    if (::access(file.c_str(), R_OK) != 0) {
        // errno is read straight after access fails, before any other call can change it.
        return std::string("the file can't be read (") + std::strerror(errno) + ")";
    }
    return "the file can't be read";
}

std::string invalid_json_reason(const std::string& text) {
    const std::size_t line = invalid_json_line(text);
    // A line of 0 means no line could be given, so the sentence names none.
    if (line == 0) return "it is not valid JSON";
    return "it is not valid JSON (line " + std::to_string(line) + ")";
}

std::string write_reason(const fs::path& file, const std::string& error) {
    const std::string lead = "Could not write " + file.string() + ": ";
    // For file /a/b.json and error "Could not write /a/b.json: disk full", own_words is true and
    // the reason becomes "disk full".
    const bool own_words = error.compare(0, lead.size(), lead) == 0;
    // A folder the write was to make, and couldn't, never was there.
    const bool making_folder =
        own_words && error.compare(lead.size(), kMakingFolder.size(), kMakingFolder) == 0;
    // Another program moved or removed the folder (a checkout, a git mv):
    // said plainly, the user knows where to look.
    std::error_code ec;
    // A status error reads as none, not not_found, so only a folder confirmed missing is reported
    // this way.
    if (!making_folder && file.has_parent_path() &&
        fs::status(file.parent_path(), ec).type() == fs::file_type::not_found) {
        return "its folder " + file.parent_path().string() + " no longer exists";
    }
    if (own_words) return error.substr(lead.size());
    // An error not in the safe write's words is returned whole.
    return error.empty() ? std::string("the file can't be written") : error;
}

std::string change_failure(const std::string& change, const fs::path& file,
                           const std::string& error) {
    std::string reason = write_reason(file, error);
    // A reason such as "disk full" gains its full stop: "Couldn't include the version in
    // config.json: disk full."
    if (reason.empty() || reason.back() != '.') reason += '.';
    return "Couldn't " + change + " " + file.filename().string() + ": " + reason;
}

std::string removal_failure(const std::string& noun, const fs::path& file,
                            const std::string& error) {
    return change_failure("remove the " + noun + " from", file, error);
}

std::string manifest_place_reason(const ordered_json& build, const fs::path& config) {
    return "\"build\" in " + config.filename().string() + " holds " + kind_of(build) +
           ", so the folder it belongs in is unknown";
}

std::string refused_edit_reason(const ordered_json& doc, const std::string& pointer) {
    const std::string refused = "the edit of " + pointer + " can't be applied";
    if (!holds_members(doc)) return "the file holds " + kind_of(doc) + ", not a JSON object";
    std::vector<std::string> tokens;
    // A malformed pointer, such as one without a leading slash, throws; popping from the back and
    // inserting at the front gives the tokens in root-to-leaf order.
    try {
        ordered_json::json_pointer rest(pointer);
        while (!rest.empty()) {
            tokens.insert(tokens.begin(), rest.back());
            rest.pop_back();
        }
    } catch (const std::exception&) {
        return refused;
    }
    // Walk down to the value the last token would go into.
    const ordered_json* at = &doc;
    std::string path;
    // Stops before the last token; for /build/branding/name with branding a string, the second
    // step returns "build/branding" holds a string, so "name" can't be set in it.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        at = child(*at, tokens[i]);
        // A missing member would be created by the write, so it explains nothing and the plain
        // refusal is given.
        if (at == nullptr) break;
        path += (path.empty() ? "" : "/") + tokens[i];
        if (!holds_members(*at)) {
            return "\"" + path + "\" holds " + kind_of(*at) + ", so \"" + tokens[i + 1] +
                   "\" can't be set in it";
        }
    }
    return refused;
}

}  // namespace Scribenta
