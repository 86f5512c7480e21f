/*
 * Helpers the form handlers share: field text and value set together, hints hidden while empty,
 * trimming, typed sizes, and typed paths resolved to lexically normal ones.
 */
#include "app/fields.h"

#include <filesystem>

#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

void set_field_text(Ostrel::OApp& app, const std::string& path, const std::string& text) {
    app.texts[path] = text;
    app.values[path] = text;
}

void SetHint::operator()(const std::string& text) const {
    app->texts[path] = text;
    app->set_visible(path, !text.empty());
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int parse_int_or(const std::string& text, int fallback) {
    std::string rest = trim(text);
    if (rest.size() >= 2) {
        const char p = rest[rest.size() - 2];
        const char x = rest[rest.size() - 1];
        // A trailing "px" in any case is dropped before the digits are read, so " 12PX " gives 12.
        if ((p == 'p' || p == 'P') && (x == 'x' || x == 'X')) rest.resize(rest.size() - 2);
    }
    // More than three digits gives fallback, which keeps the value within 0 to 999 and out of
    // overflow: "1000" gives fallback.
    if (rest.empty() || rest.size() > 3) return fallback;
    int value = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9') return fallback;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string resolve_config_path(const std::string& base_folder, const std::string& source_root,
                                const std::string& text) {
    std::filesystem::path path(text);
    // The source root is joined first, then the base folder: base "/a", root "src" and text "x.md"
    // give "/a/src/x.md".
    if (path.is_relative() && !source_root.empty())
        path = std::filesystem::path(source_root) / path;
    if (path.is_relative()) path = std::filesystem::path(base_folder) / path;
    return path.lexically_normal().string();
}

std::string config_folder(const std::string& config_path) {
    return std::filesystem::path(config_path).parent_path().string();
}

std::string named_source_file(const std::string& config_path, const std::string& source_root,
                              const std::string& text) {
    // An empty field names no file, although resolving it would give the folder itself.
    if (text.empty()) return {};
    return resolve_config_path(config_folder(config_path), source_root, text);
}

}  // namespace Scribenta
