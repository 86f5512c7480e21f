/*
 * Reads "major.minor.patch" labels, compares release lines by major and minor only, picks the
 * version the project form shows as latest, and turns build status words into display words. The
 * two edits, exclude and restore, go through `edit_project`, which refuses an empty label, hands
 * the root object to a lambda and then moves "format" first. Each lambda rewrites the "versions"
 * and "versions_excluded" arrays, and `restore_version` reuses `version_newer` to keep "versions"
 * newest-first.
 */
#include "config/versions.h"

#include <algorithm>
#include <array>
#include <map>

#include "config/format_check.h"
#include "config/json_file.h"
#include "config/list_edit.h"

namespace Scribenta {
using ordered_json = nlohmann::ordered_json;

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one group of 1 to 9 digits at `pos`, leaving `pos` after it. Nine
// digits always fit a signed 32-bit integer.
bool read_group(const std::string& text, std::size_t& pos, std::int32_t& value) {
    std::size_t start = pos;
    value = 0;
    while (pos < text.size() && is_digit(text[pos])) {
        // Ten or more digits fail here rather than overflow: "1234567890" stops at its tenth
        // digit, while the largest accepted group, 999999999, stays below 2^31-1.
        if (pos - start == 9) return false;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    // No digits, as in "1..2" or a label that starts with a dot, is a failure.
    return pos > start;
}

// A "label" (like a fact's "value") that is missing or not a string reads as
// empty, so such an element never matches a real label.
std::string label_of(const ordered_json& element) {
    return json_string(element, "label");
}

bool is_entry_for(const ordered_json& element, const std::string& label) {
    return element.is_object() && label_of(element) == label;
}

// Removes the matching elements of the array member `key`; a missing or
// non-array member is left alone.
template <typename Match>
void erase_matching(ordered_json& doc, const char* key, Match match) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return;
    // Walking from the end means erasing index i never shifts an element that has not been visited
    // yet.
    for (std::size_t i = it->size(); i-- > 0;) {
        if (match((*it)[i])) it->erase(i);
    }
}

// Reads the project config, hands its root object to `edit` and writes it
// back with "format" first. An empty label is refused before any reading;
// whenever nothing was written, `error` says why.
bool edit_project(const std::string& path, const std::string& label, std::string* error,
                  const std::function<bool(ordered_json& doc)>& edit) {
    if (label.empty()) return set_error(error, "The version has no label.");
    return edit_config_telling(path, EditTexts{}, error, [&](ordered_json& doc) {
        // An edit that returns false stops before "format" is moved.
        if (!edit(doc)) return false;
        ensure_format_first(doc);
        return true;
    });
}

}  // namespace

bool parse_version_label(const std::string& text, VersionNumber& out) {
    std::array<std::int32_t, 3> groups{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) {
            // Every group after the first needs exactly one dot before it.
            if (pos >= text.size() || text[pos] != '.') return false;
            ++pos;
        }
        if (!read_group(text, pos, groups[i])) return false;
    }
    if (pos != text.size()) return false;
    out = {groups[0], groups[1], groups[2]};
    return true;
}

bool version_newer(const std::string& a, const std::string& b) {
    VersionNumber va, vb;
    const bool a_ok = parse_version_label(a + ".0", va);
    const bool b_ok = parse_version_label(b + ".0", vb);
    // When exactly one side parses, `a` is newer only if it is the one that parses.
    if (a_ok != b_ok) return a_ok;
    if (!a_ok) return false;
    if (va.major != vb.major) return va.major > vb.major;
    // Patch is always 0 here, so equal major and minor give false.
    return va.minor > vb.minor;
}

std::function<bool(const std::string&)> newer_label_predicate(std::string label) {
    return [label = std::move(label)](const std::string& other) {
        return version_newer(label, other);
    };
}

LatestVersion latest_version(const std::vector<VersionEntry>& versions,
                             const std::vector<BuiltVersion>& built) {
    auto built_named = [&](const std::string& name) {
        return std::find_if(built.begin(), built.end(),
                            [&](const BuiltVersion& b) { return b.name == name; });
    };
    auto keep_newer = [](const VersionEntry*& kept, const VersionEntry& entry) {
        // Only a strictly newer label replaces the kept one, so the first of equal labels stays.
        if (!kept || version_newer(entry.label, kept->label)) kept = &entry;
    };

    const VersionEntry* newest = nullptr;
    const VersionEntry* newest_built = nullptr;
    for (const auto& entry : versions) {
        if (entry.label.empty()) continue;
        keep_newer(newest, entry);
        if (built_named(entry.label) != built.end()) keep_newer(newest_built, entry);
    }
    // A built entry wins over a newer unbuilt one. With "2.1" unbuilt and "2.0" built with tag
    // "v2", the result is label "2.0" and tag "v2".
    const VersionEntry* chosen = newest_built ? newest_built : newest;
    if (!chosen) return {};

    // The tag starts as the label and is replaced only by a built folder's non-empty tag.
    LatestVersion latest{chosen->label, chosen->label, chosen->release_date};
    auto folder = built_named(chosen->label);
    if (folder != built.end() && !folder->tag.empty()) latest.tag = folder->tag;
    return latest;
}

std::string version_status_label(const std::string& status) {
    static const std::map<std::string, std::string> words = {
        {"new", "New"},           {"excluded", "Excluded"}, {"pending", "Pending"},
        {"complete", "Complete"}, {"no-tag", "No Tag"},
    };
    auto it = words.find(status);
    return it == words.end() ? status : it->second;
}

bool exclude_version(const std::string& project_config_path, const std::string& label,
                     std::string* error) {
    return edit_project(project_config_path, label, error, [&](ordered_json& doc) {
        erase_matching(doc, "versions",
                       [&](const ordered_json& e) { return is_entry_for(e, label); });

        // `operator[]` adds a null member when it is missing. The next line turns that null, or
        // any other non-array value, into an empty array.
        auto& excluded = doc["versions_excluded"];
        if (!excluded.is_array()) excluded = ordered_json::array();
        // Checking first keeps the label listed only once.
        if (std::find(excluded.begin(), excluded.end(), ordered_json(label)) == excluded.end()) {
            excluded.push_back(label);
        }
        return true;
    });
}

bool restore_version(const std::string& project_config_path, const std::string& label,
                     const std::string& release_date, std::string* error) {
    return edit_project(project_config_path, label, error, [&](ordered_json& doc) {
        erase_matching(doc, "versions_excluded",
                       [&](const ordered_json& e) { return e == ordered_json(label); });

        auto& versions = doc["versions"];
        // A missing member arrives here as null, from `operator[]`; any other non-array value is
        // refused.
        if (versions.is_null()) versions = ordered_json::array();
        if (!versions.is_array()) return set_error(error, "Its \"versions\" is not a list.");

        auto declared = [&](const ordered_json& e) { return is_entry_for(e, label); };
        if (std::none_of(versions.begin(), versions.end(), declared)) {
            ordered_json entry = {{"label", label}, {"release_date", release_date}};
            copy_license_display(doc, entry);
            auto newer = newer_label_predicate(label);
            // The entry is inserted before the first object whose label is older or unparsable.
            // Restoring "2.5" into ["3.0", "2.0"] puts it before "2.0". An unparsable restored
            // label is newer than nothing, so it goes to the end.
            auto place = std::find_if(versions.begin(), versions.end(), [&](const ordered_json& e) {
                return e.is_object() && newer(label_of(e));
            });
            versions.insert(place, std::move(entry));
        }
        return true;
    });
}

void copy_license_display(const ordered_json& project, ordered_json& entry) {
    auto facts = project.find("facts");
    if (facts == project.end() || !facts->is_array()) return;
    std::string value;
    for (const auto& fact : *facts) {
        // Every "License" fact overwrites the value, so the last one decides, even when its value
        // is empty.
        if (is_entry_for(fact, "License")) value = json_string(fact, "value");
    }
    if (!value.empty()) entry["license_display"] = value;
}

}  // namespace Scribenta
