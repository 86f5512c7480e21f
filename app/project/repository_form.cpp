/*
 * Draws the repository block from the configuration document and adds an empty "repo" object on
 * request. After adding it, the code reloads the project shell so the form is drawn again.
 */
#include "app/project/repository_form.h"

#include "app/fields.h"
#include "app/project/project_json.h"
#include "app/save_failure.h"
#include "config/json_file.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

void render_repository(Ostrel::OApp& app, const ProjectPaths& paths,
                       const nlohmann::ordered_json& doc) {
    // A missing or non-object "repo" reads its fields from this empty object, so all three fields
    // are cleared instead of keeping earlier text.
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    const auto* repo = object_member(doc, "repo");
    app.set_visible(paths.repository_label, true);
    app.set_visible(paths.repo_form, repo != nullptr);
    app.set_visible(paths.add_repository_button, repo == nullptr);
    const auto& fields = repo ? *repo : none;
    set_field_text(app, paths.platform_field, json_text(fields, "platform"));
    set_field_text(app, paths.path_field, json_text(fields, "path"));
    set_field_text(app, paths.url_field, json_text(fields, "url"));
}

void AddRepository::operator()() const {
    if (edits->config_path.empty()) return;
    // Pending edits are written first, so the file that ensure_object_key rewrites already holds
    // what the user typed.
    flush_edits();
    const std::string& config = edits->config_path;
    std::string error;
    if (!ensure_object_key(config, "repo", &error)) {
        tell("Couldn't Add Repository", change_failure("add the repository to", config, error));
        return;
    }
    reload();
}

}  // namespace Scribenta
