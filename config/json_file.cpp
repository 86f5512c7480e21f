/*
 * Shares the reading, dumping and saving of JSON config files, plus small accessors, across the
 * config model. Reads go through read_config and succeed only on ReadOutcome::Read. Writes first
 * dump the document with a two-blank indent and one trailing "\n" through json_file_text, then
 * hand the text to safe_write_file. read_json_file adds a shape check for home-section editing.
 * ensure_object_key makes a single edit_config_telling pass that changes the file only when the
 * member is missing or of another type.
 */
#include "config/json_file.h"

#include "config/list_edit.h"
#include "config/safe_write.h"

namespace Scribenta {
namespace fs = std::filesystem;

namespace {

// Returns an empty string when `obj` is no object or the key is missing or null. A string member
// gives its own value without quotes, and any other value gives compact JSON, e.g. 3 gives "3" and
// true gives "true".
template <typename Json>
std::string text_of(const Json& obj, const char* key) {
    if (!obj.is_object()) return {};
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (it->is_string()) return it->template get<std::string>();
    // A document built in memory may hold invalid UTF-8; replace it rather
    // than let the dump throw into a form handler.
    return it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool parse_json_file(const fs::path& path, nlohmann::ordered_json& doc) {
    return read_config(path, doc) == ReadOutcome::Read;
}

bool parse_json_file(const fs::path& path, nlohmann::json& doc) {
    return read_config(path, doc) == ReadOutcome::Read;
}

bool json_file_text(const nlohmann::ordered_json& doc, std::string& text) {
    try {
        // With the default strict error handler, dump throws on text that is not valid UTF-8. The
        // catch turns that into false, and `text` is assigned only on success.
        text = doc.dump(2, ' ', false) + "\n";
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool read_json_file(const std::string& path, nlohmann::ordered_json& doc) {
    if (!parse_json_file(fs::path(path), doc)) return false;
    // A file that parses is not enough. When "home" or "sections" has another type, the result is
    // false even though `doc` already holds the parsed content.
    if (!doc.is_object()) return false;
    auto home = doc.find("home");
    if (home == doc.end() || !home->is_object()) return false;
    auto sections = home->find("sections");
    return sections != home->end() && sections->is_array();
}

bool save_json_file(const fs::path& path, const nlohmann::ordered_json& doc, std::string* error) {
    std::string text;
    if (!json_file_text(doc, text)) {
        // set_error always returns false, so this returns at once and nothing reaches the disk.
        return set_error(error,
                         "Could not write " + path.string() + ": the text is not valid UTF-8");
    }
    return safe_write_file(path, text, error);
}

bool write_json_file(const std::string& path, const nlohmann::ordered_json& doc) {
    // No error text is passed, so a failed write is only a false here.
    return save_json_file(fs::path(path), doc);
}

bool load_json_file(const fs::path& path, nlohmann::ordered_json& doc) {
    return parse_json_file(path, doc);
}

std::string json_text(const nlohmann::json& obj, const char* key) {
    return text_of(obj, key);
}

std::string json_text(const nlohmann::ordered_json& obj, const char* key) {
    return text_of(obj, key);
}

// Unlike json_text, a member that is not a string gives an empty result, e.g. 3 gives "" rather
// than "3".
std::string json_string(const nlohmann::ordered_json& obj, const char* key) {
    if (!obj.is_object()) return {};
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

std::string json_quote(const std::string& text) {
    // Invalid UTF-8 is replaced rather than thrown: the result is always a
    // valid JSON literal.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Always returns false, so a failure path can be written as one `return set_error(...)`.
bool set_error(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

bool ensure_object_key(const std::string& path, const char* key, std::string* error) {
    bool present = false;
    // When the member is already an object, the edit returns false and edit_config_file writes
    // nothing and returns false. `present` turns that case into true. When the read or root check
    // fails, the edit never runs and `present` stays false.
    const bool added =
        edit_config_telling(path, EditTexts{}, error, [&](nlohmann::ordered_json& doc) {
            const auto it = doc.find(key);
            present = it != doc.end() && it->is_object();
            if (!present) doc[key] = nlohmann::ordered_json::object();
            return !present;
        });
    return added || present;
}

}  // namespace Scribenta
