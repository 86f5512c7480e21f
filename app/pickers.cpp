/*
 * Builds file pick requests for the add dialogs and handles the files chosen. site_image_pick
 * opens the picker; copy_chosen_image copies a chosen image and reports failure; IconPicked and
 * SourceFilePicked are pick callbacks that write the result into dialog state and fields.
 */
#include "app/pickers.h"

#include <filesystem>
#include <system_error>

#include "app/fields.h"
#include "app/save_failure.h"
#include "config/config_paths.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

Ostrel::PickRequest site_image_pick(const std::filesystem::path& site, const std::string& title,
                                    const std::string& filter) {
    const std::filesystem::path images = site / "images";
    std::error_code ec;
    // symlink_status counts a dangling link as present; a status error falls back to `site`.
    const bool has_images =
        std::filesystem::exists(std::filesystem::symlink_status(images, ec)) && !ec;
    Ostrel::PickRequest request;
    request.mode = "file";
    request.title = title;
    request.filter = filter;
    request.directory = (has_images ? images : site).string();
    request.show_hidden = false;
    return request;
}

std::string copy_chosen_image(const ShowMessage& tell, const char* title,
                              const std::filesystem::path& images,
                              const std::filesystem::path& chosen) {
    std::string error;
    std::string copied = copy_into_directory(images, chosen, &error);
    // An empty path signals failure; the message comes from change_failure.
    if (copied.empty()) {
        tell(title, change_failure("copy " + chosen.filename().string() + " into", images, error));
    }
    return copied;
}

void IconPicked::operator()(const std::string& chosen) const {
    if (chosen.empty() || edits->config_path.empty()) return;
    // A failed copy returns before the icon or hint changes.
    if (copy_chosen_image(tell, "Couldn't Choose Icon", images_folder, chosen).empty()) return;
    const std::string name = std::filesystem::path(chosen).filename().string();
    *icon = "/images/" + name;
    app->texts[hint_path] = name;
}

void SourceFilePicked::operator()(const std::string& chosen) const {
    if (chosen.empty()) return;
    // The path is written before the flag is set.
    set_field_text(*app, field_path, relative_path_string(base_folder, chosen));
    *file_edited = true;
}

}  // namespace Scribenta
