#pragma once

// What the project form draws from the source root's build manifest: the
// README and LICENSE names and editors, the topics, and the manifest the
// queued manifest edits are checked against (EditState::shown_source).
// Drawn with the whole form, and again when the source root moves to
// another manifest.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/edit_queue.h"
#include "app/project/project_objects.h"
#include "app/project/project_paths.h"

namespace Ostrel {
class OApp;
}

namespace Scribenta {

// The file the manifest names under "build"."readme" or "build"."license"
// (`key`), below the source root `root` of the configuration at
// `config_path`; "" when it names none.
std::string manifest_named_file(const std::string& config_path, const std::string& root,
                                const nlohmann::json& manifest, const char* key);

// Draws `manifest`, the manifest of ProjectState::source_path. Unsaved text
// in the file editors stays with its file (show_file).
struct ShowSourceManifest {
    Ostrel::OApp* app = nullptr;
    ProjectPaths paths;
    std::shared_ptr<EditState> edits;
    ProjectObjects objects;
    void operator()(const nlohmann::json& manifest) const;
};

}  // namespace Scribenta
