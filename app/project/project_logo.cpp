/*
 * Shows and replaces the project logo. The preview follows the document's "logo" resolved against
 * the site. Browsing asks for an image, and the completion copies it, queues the "/images/" value,
 * updates the preview and the shown member's tab logo, then syncs the configuration tab.
 */
#include "app/project/project_logo.h"

#include "app/pickers.h"
#include "app/project/image_pick.h"
#include "config/config_paths.h"
#include "config/json_file.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace fs = std::filesystem;

void render_project_logo(Ostrel::OApp& app, const ProjectPaths& paths,
                         const nlohmann::ordered_json& doc, const fs::path& project_dir) {
    const std::string logo = resolve_site_path(project_dir, json_text(doc, "logo"));
    // When resolve_site_path gives an empty path, the avatar is hidden.
    app.set_visible(paths.logo_avatar, !logo.empty());
    app.set_image(paths.logo_image, logo);
}

void ProjectLogoBrowse::operator()() const {
    if (edits->config_path.empty()) return;
    fs::path images;
    const auto request = site_image_request(edits->config_path, kLogoPickTitle, images);
    app->pick_file(
        request, [self = *this, images](const std::string& path) { self.on_picked(images, path); });
}

void ProjectLogoBrowse::on_picked(const fs::path& images, const std::string& path) const {
    // A cancelled pick gives an empty path; the open configuration is checked again at completion.
    if (path.empty() || edits->config_path.empty()) return;
    const std::string copied = copy_chosen_image(tell, "Couldn't Choose Logo", images, path);
    if (copied.empty()) return;
    // The stored value takes the picked file's name, e.g. "C:/pics/Logo.png" becomes
    // "/images/Logo.png", while the preview shows the copy's path.
    queue_edit("/logo", "/images/" + fs::path(path).filename().string());
    app->set_visible(paths.logo_avatar, true);
    app->set_image(paths.logo_image, copied);
    // Skipped when the member list is shorter than the stored index.
    if (state->member_index < shown->members.size()) {
        shown->members[state->member_index].logo = copied;
    }
    if (sync_config_tab) sync_config_tab();
}

}  // namespace Scribenta
