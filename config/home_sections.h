#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Scribenta {

// Editing of the site's home-page sections, "home"."sections" of the site
// config. A "home" that is not an object holds no sections here, and an
// "id" or "type" that is not a string counts as absent.

// The "type" of each object section in list order ("" when it has none).
std::vector<std::string> home_section_types(const std::string& site_config_path);

// `base` (or "section" when empty), else base-2, base-3, ...: the first not
// used as a section "id".
std::string unique_home_section_id(const std::string& site_config_path, const std::string& base);

// "content-fragments/<id>_home.html": where the fragment of the section `id`
// lives, relative to the site folder.
std::string home_fragment_path(const std::string& id);

// Creates "content-fragments/<id>_home.html" in the site folder with a
// placeholder unless it exists, and returns its reference from the site root
// ("/content-fragments/<id>_home.html"); empty when it cannot be written or
// when `id` is not one plain file-name component (nothing is created then),
// with the reason in `error` when it is not null.
std::string create_home_fragment(const std::filesystem::path& site_folder, const std::string& id,
                                 std::string* error = nullptr);

// The "sections" array of the object "home" in a site config's root; null
// when there is none.
nlohmann::ordered_json* home_section_member(nlohmann::ordered_json& root);

// Appends a copy of `section` to the list, making "home" an object and
// "sections" an array when they are not. False, with the file untouched,
// when the file can't be read, its root is no object or the write fails;
// the reason then goes to `error` when it is not null, in one line for the
// user.
bool add_home_section_to_config(const std::string& site_config_path,
                                const nlohmann::ordered_json& section,
                                std::string* error = nullptr);

// Swaps the section at `index` with the one `delta` places away. False,
// without writing, when either lies outside the list: with no reason when
// the section at `index` exists (the first section up, the last down: there
// is nothing to move), else with one, as for the failures of
// add_home_section_to_config.
bool move_home_section(const std::string& site_config_path, std::size_t index, int delta,
                       std::string* error = nullptr);

}  // namespace Scribenta
