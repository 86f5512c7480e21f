/*
 * Removes entries from config lists, each in one edit_config_telling pass. A failed write
 * therefore reports the safe write's own reason and leaves the file untouched. Each lambda finds
 * its list without creating it, then removes the entry or returns false with a message naming the
 * missing list or the 1-based position. Positions passed in are 0-based. remove_policy also drops
 * the footer links to the policy's page, and remove_site_projects drops every entry whose
 * normalised path is in the given set.
 */
#include "config/list_remove.h"

#include <algorithm>
#include <filesystem>

#include "config/format_check.h"
#include "config/home_sections.h"
#include "config/json_file.h"
#include "config/list_edit.h"

namespace Scribenta {
namespace fs = std::filesystem;
using ordered_json = nlohmann::ordered_json;

namespace {

// Returns false for a null list or a position past the end, e.g. position 3 in a list of 3.
bool erase_at(ordered_json* list, std::size_t position) {
    if (!list || position >= list->size()) return false;
    list->erase(position);
    return true;
}

}  // namespace

bool remove_array_item(const std::string& config_path, const char* list_key, std::size_t position,
                       std::string* error) {
    return edit_config_telling(config_path, EditTexts{}, error, [&](ordered_json& root) {
        ordered_json* list = array_member(root, list_key);
        if (erase_at(list, position)) return true;
        // For list_key "facts" and position 4, the message reads: Its "facts" list has no entry 5.
        const std::string key = std::string("\"") + list_key + "\"";
        if (!list) return set_error(error, "It has no " + key + " list.");
        return set_error(error,
                         "Its " + key + " list has no entry " + std::to_string(position + 1) + ".");
    });
}

bool remove_build_topic(const std::string& manifest_path, std::size_t position,
                        std::string* error) {
    EditTexts texts;
    texts.root_not_object = "Manifest root is not a JSON object.";
    return edit_config_telling(manifest_path, texts, error, [&](ordered_json& root) {
        auto build = root.find("build");
        // array_member returns null when "build" is not an object, so that case reports "It lists
        // no topics."
        ordered_json* topics = build == root.end() ? nullptr : array_member(*build, "topics");
        if (!erase_at(topics, position))
            return no_list_entry(error, topics, "topic", "topics", position);
        // Runs only after a successful erase, so a failed removal still leaves the file untouched.
        ensure_format_first(root);
        return true;
    });
}

bool remove_policy(const std::string& site_config_path, std::size_t position, std::string* error) {
    return edit_config_telling(site_config_path, EditTexts{}, error, [&](ordered_json& root) {
        ordered_json* policies = array_member(root, "policies");
        if (!policies || position >= policies->size())
            return no_list_entry(error, policies, "policy", "policies", position);
        // The slug is read before the erase shifts the elements. An entry with no string slug
        // removes no footer links.
        const std::string slug = json_string((*policies)[position], "slug");
        policies->erase(position);
        ordered_json* links = array_member(root, "footer_links");
        if (slug.empty() || !links) return true;
        // Uses the same href form that add_policy_to_config builds, e.g. "terms" gives
        // "/terms.html". Every matching object link goes, while non-object entries are kept.
        const std::string href = "/" + slug + ".html";
        ordered_json kept = ordered_json::array();
        for (auto& link : *links) {
            if (!link.is_object() || json_string(link, "href") != href) {
                kept.push_back(std::move(link));
            }
        }
        *links = std::move(kept);
        return true;
    });
}

bool remove_home_section(const std::string& site_config_path, std::size_t position,
                         std::string* error) {
    return edit_config_telling(site_config_path, EditTexts{}, error, [&](ordered_json& root) {
        // Null when "home" is not an object or has no "sections" array.
        ordered_json* sections = home_section_member(root);
        if (!erase_at(sections, position))
            return no_list_entry(error, sections, "home section", "home sections", position);
        return true;
    });
}

bool remove_site_projects(const std::string& site_config_path,
                          const std::vector<std::string>& config_paths, std::string* error) {
    // `config_paths` are compared with registered_config_path output. Callers must pass paths
    // normalised the same way, joined to this site folder and lexically normal.
    const fs::path site_folder = fs::path(site_config_path).parent_path();
    return edit_config_telling(site_config_path, EditTexts{}, error, [&](ordered_json& root) {
        ordered_json* projects = array_member(root, "projects");
        if (!projects) return set_error(error, "It lists no projects.");
        ordered_json kept = ordered_json::array();
        for (auto& entry : *projects) {
            const std::string reference = json_string(entry, "config");
            const bool listed =
                !reference.empty() &&
                std::find(config_paths.begin(), config_paths.end(),
                          registered_config_path(site_folder, reference)) != config_paths.end();
            if (!listed) kept.push_back(std::move(entry));
        }
        // When nothing matched, the edit returns false and nothing is written.
        if (kept.size() == projects->size())
            return set_error(error, "It lists none of this project's entries.");
        *projects = std::move(kept);
        return true;
    });
}

}  // namespace Scribenta
