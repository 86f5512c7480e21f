/*
 * Resolves and classifies the program's configuration files on disk. It tells site, project and
 * manifest configs apart by file name, then by their top-level JSON members. It finds a site's
 * root by walking up from a folder, turns relative paths into existing normalised paths or
 * forward-slash relative strings, and copies files into folders through the safe copy. JSON that
 * cannot be read gives a neutral answer (`Other`, the folder's name, an empty path) rather than an
 * error; only the copy reports a reason.
 */
#include "config/config_paths.h"

#include <system_error>

#include "config/json_file.h"
#include "config/safe_write.h"
#include "ext/write_gate/write_gate.h"

namespace Scribenta {
namespace fs = std::filesystem;

namespace {

bool entry_exists(const fs::path& path) {
    // The error-code overload keeps a permission or I/O failure from throwing; such an entry
    // counts as absent.
    std::error_code ec;
    return fs::exists(path, ec) && !ec;
}

// Only real separators become "/": on POSIX a backslash belongs to the name.
std::string with_forward_slashes(const fs::path& path) {
    return path.generic_string();
}

}  // namespace

ConfigKind classify_config_file(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    // The file name decides before any parsing, so a file named like a site config is a Site
    // whatever it holds.
    if (name == kSiteConfigName) return ConfigKind::Site;
    if (name == kProjectConfigName) return ConfigKind::Project;

    nlohmann::json doc;
    if (!parse_json_file(fs::path(path), doc) || !doc.is_object()) return ConfigKind::Other;
    if (doc.contains("branding") || doc.contains("nav_menus")) return ConfigKind::Site;
    auto projects = doc.find("projects");
    // Site members are tested before "slug", so a document with both a "projects" array and "slug"
    // is a Site.
    if (projects != doc.end() && projects->is_array()) return ConfigKind::Site;
    if (doc.contains("slug")) return ConfigKind::Project;
    if (doc.contains("project") || doc.contains("includes") || doc.contains("external")) {
        return ConfigKind::Manifest;
    }
    return ConfigKind::Other;
}

std::string config_display_name(const std::string& config_path, bool is_project) {
    nlohmann::json doc;
    if (parse_json_file(fs::path(config_path), doc) && doc.is_object()) {
        auto it = doc.find(is_project ? "name" : "title");
        if (it != doc.end() && it->is_string() && !it->get<std::string>().empty()) {
            return it->get<std::string>();
        }
    }
    // Fallback is the holding folder: "/docs/acme/.scribenta-site" gives "acme".
    return fs::path(config_path).parent_path().filename().string();
}

fs::path find_site_root(const fs::path& start) {
    fs::path current = start;
    while (true) {
        if (entry_exists(current / kSiteConfigName)) return current;
        fs::path parent = current.parent_path();
        // At the filesystem root `parent_path` returns the same path, which ends the walk; the
        // answer is then `start`, not the root.
        if (parent == current) return start;
        current = parent;
    }
}

std::string resolve_existing_path(const fs::path& base, std::string rel) {
    if (rel.empty()) return {};
    // Leading slashes are stripped so "/img/logo.png" joins under `base` instead of replacing it
    // as an absolute path; "///" leaves nothing and yields empty.
    rel.erase(0, rel.find_first_not_of('/'));
    if (rel.empty()) return {};
    fs::path joined = base / rel;
    if (!entry_exists(joined)) return {};
    return joined.lexically_normal().string();
}

std::string resolve_site_path(const fs::path& start, std::string rel) {
    return resolve_existing_path(find_site_root(start), std::move(rel));
}

std::string relative_path_string(const fs::path& base, const fs::path& path) {
    fs::path relative = path.lexically_normal().lexically_relative(base.lexically_normal());
    // `lexically_relative` gives an empty path when no relative form exists, for example across
    // different root names.
    if (!relative.empty()) return with_forward_slashes(relative);
    return with_forward_slashes(path.lexically_normal());
}

std::string copy_into_directory(const fs::path& folder, const fs::path& source,
                                std::string* error) {
    const fs::path target = folder / source.filename();
    // Said as the safe write says its failures, of the folder written into.
    const auto failed = [&](const char* what, const std::error_code& ec) {
        set_error(error,
                  "Could not write " + folder.string() + ": " + what + " (" + ec.message() + ")");
        return std::string();
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return failed("cannot create the folder", ec);
    // `equivalent` catches the same file reached by another path, so a file is never copied onto
    // itself.
    bool same = fs::exists(target, ec) && !ec && fs::equivalent(target, source, ec);
    if (ec) return failed("cannot compare the file with its copy", ec);
    if (!same) {
        // A copy is a write too: the program's ending waits for it.
        const WriteGate::WriteInProgress writing;
        std::string reason;
        if (!safe_copy_file(source, target, &reason)) {
            set_error(error, "Could not write " + folder.string() + ": " + reason);
            return {};
        }
    }
    return target.string();
}

std::string site_logo_path(const std::string& site_config_path) {
    nlohmann::json doc;
    if (!parse_json_file(fs::path(site_config_path), doc) || !doc.is_object()) return {};
    // A missing "branding" becomes an empty object, so the lookup below still runs instead of
    // throwing.
    nlohmann::json branding = doc.value("branding", nlohmann::json::object());
    return resolve_existing_path(fs::path(site_config_path).parent_path(),
                                 json_text(branding, "logo_path"));
}

fs::path project_config_path(const nlohmann::ordered_json& entry, const fs::path& site_folder) {
    const std::string text = json_string(entry, "config");
    if (text.empty()) return {};
    fs::path config(text);
    // A relative entry is taken from the site folder: "./projects/p1/.scribenta-project" under
    // "/s" becomes "/s/projects/p1/.scribenta-project".
    if (!config.is_absolute()) config = site_folder / config;
    return config.lexically_normal();
}

}  // namespace Scribenta
