/*
 * Drives the website panel's favicon controls: three handlers and three site hooks share one
 * FaviconControls built in wire_favicon_controls. Choosing a source (the logo through the check
 * box, or a browsed image copied into images/) runs the hook's generator into the site's favicon
 * folder. On success the preview tiles are emptied and reloaded after a delay. The from-logo flag
 * is written to the configuration file at once through store_favicon_settings, while the source
 * path and the background go through the edit queue. The site folder is derived from the edits'
 * config_path each time, so an empty path stops regeneration and storing.
 */
#include "app/site/favicon_controls.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/pickers.h"
#include "app/save_failure.h"
#include "app/site/favicon_hook.h"
#include "app/text_view.h"
#include "config/config_paths.h"
#include "config/json_file.h"
#include "config/list_edit.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

constexpr const char* kPickTitle = "Select a favicon source image (copied into your site)";
constexpr const char* kPickFilter = "Images (*.svg *.png *.jpg *.jpeg *.webp)";

fs::path favicon_folder(const std::string& site_folder) {
    return fs::path(site_folder) / "favicon";
}

// Empty (white) or "#" and six hexadecimal digits: the only texts worth
// regenerating for while the user types.
bool regenerates_on(const std::string& text) {
    if (text.empty()) return true;
    // "#1a2B3c" passes, while "#fff" (size 4) or "1a2b3c0" (no '#') returns false, so half-typed
    // colours never run the generator.
    if (text.size() != 7 || text[0] != '#') return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The cast to unsigned char is needed because passing a negative char value to the
        // <cctype> functions is undefined behaviour.
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// On success the generated message is shown and the tile refresh is scheduled; on failure the
// error replaces the hint and the tiles keep their images.
void show_result(const FaviconControls& c, const std::string& site, const std::string& error) {
    c.hint(error.empty() ? std::string(kFaviconGenerated) : error);
    if (error.empty()) schedule_favicon_refresh(c, site);
}

}  // namespace

// All three tiles sit below preview_row, so hiding that row hides them together.
FaviconPaths make_favicon_paths(const std::string& favicon_picker) {
    FaviconPaths p;
    p.preview_row = favicon_picker + "/Preview Row";
    p.large_tile = p.preview_row + "/Large Cell/Tile/Image";
    p.medium_tile = p.preview_row + "/Medium Cell/Tile/Image";
    p.small_tile = p.preview_row + "/Small Cell/Tile/Image";
    p.hint = favicon_picker + "/Hint";
    p.background_field = favicon_picker + "/Background Row/Background Field";
    p.from_logo_checkbox = favicon_picker + "/Controls Row/From Logo Checkbox";
    p.browse_button = favicon_picker + "/Controls Row/Browse Button";
    return p;
}

// The site folder is the configuration file's parent, so "/sites/a/site.json" gives "/sites/a".
std::string favicon_site_folder(const FaviconControls& controls) {
    if (controls.edits->config_path.empty()) return {};
    return fs::path(controls.edits->config_path).parent_path().string();
}

// With no generator registered in the hook, the fixed unavailable text is returned and nothing is
// written; otherwise the generator's own string is the result, empty on success.
std::string regenerate_favicons(const FaviconControls& controls, const std::string& site_folder,
                                const std::string& source) {
    const FaviconGenerator& generator = favicon_generator();
    if (!generator) return kFaviconUnavailable;
    return generator(
        FaviconRequest{source, favicon_folder(site_folder).string(), *controls.background_text});
}

// When removing, the result is true only if "favicon_from_logo" existed and was erased. When
// setting, "branding" is created if missing, the flag is set and "favicon_source" is dropped, and
// the result is always true.
bool apply_favicon_settings(ordered_json& doc, bool from_logo) {
    // A non-object top level or branding member returns false before anything is touched;
    // store_favicon_settings reports this as a refusal only when setting.
    if (!doc.is_object()) return false;
    const auto branding = doc.find("branding");
    if (branding != doc.end() && !branding->is_object()) return false;
    if (!from_logo) {
        return branding != doc.end() && branding->erase("favicon_from_logo") > 0;
    }
    ordered_json& members = doc["branding"];  // created when missing
    members["favicon_from_logo"] = true;
    members.erase("favicon_source");
    return true;
}

// Queued edits are flushed first, so the file being edited already holds them and the text
// captured below matches what is written.
bool store_favicon_settings(const FaviconControls& controls, bool from_logo) {
    EditState& edits = *controls.edits;
    if (edits.config_path.empty()) return false;
    controls.flush_edits();
    const std::string config = edits.config_path;
    std::string text;
    std::string error;
    const bool written = edit_config_telling(config, EditTexts{}, &error, [&](ordered_json& doc) {
        if (!apply_favicon_settings(doc, from_logo)) {
            // A setting that is not there needs no removing; one that can't
            // go in is refused.
            if (!from_logo) return false;
            return set_error(&error, refused_edit_reason(doc, "/branding/favicon_from_logo"));
        }
        json_file_text(doc, text);  // what the write below dumps
        return true;
    });
    // When nothing was written and there is no error, there was nothing to remove, so the file
    // already lacks the flag and this counts as success.
    if (!written) {
        if (error.empty()) return true;
        controls.tell(kFaviconSourceFailed,
                      change_failure("change the favicon source in", config, error));
        return false;
    }
    // The written text becomes the edit state's text and is shown in the text view of the shell
    // that is current now; if that shell has been freed, lock() yields null and the view is
    // skipped.
    edits.text = text;
    const auto& current = controls.flush_edits.current;
    if (const auto shell = current ? current->shell.lock() : nullptr) {
        show_config_text(*controls.app, *shell, text);
    }
    return true;
}

// Presence is judged by favicon-32x32.png alone. A filesystem error counts as absent, which hides
// the row and sets all three tiles to an empty path.
void refresh_favicon_preview(const FaviconControls& controls, const std::string& site_folder) {
    Ostrel::OApp& app = *controls.app;
    const FaviconPaths& p = controls.paths;
    const fs::path folder = favicon_folder(site_folder);
    std::error_code ec;
    const bool present = fs::exists(folder / "favicon-32x32.png", ec) && !ec;
    app.set_visible(p.preview_row, present);
    const auto tile = [&](const char* name) {
        return present ? (folder / name).string() : std::string();
    };
    app.set_image(p.large_tile, tile("android-chrome-512x512.png"));
    app.set_image(p.medium_tile, tile("favicon-32x32.png"));
    app.set_image(p.small_tile, tile("favicon-16x16.png"));
}

void schedule_favicon_refresh(const FaviconControls& controls, const std::string& site_folder) {
    Ostrel::OApp& app = *controls.app;
    for (const auto* tile :
         {&controls.paths.large_tile, &controls.paths.medium_tile, &controls.paths.small_tile}) {
        app.set_image(*tile, "");
    }
    // The tiles belong to the site shown now; a site shown meanwhile has
    // filled them itself.
    app.set_timeout(kFaviconRefreshMs, [controls, site_folder] {
        if (favicon_site_folder(controls) == site_folder) {
            refresh_favicon_preview(controls, site_folder);
        }
    });
}

// With no site shown, the box is forced off. Unchecking removes the flag from the file first and
// re-ticks the box if that fails. Ticking needs a logo, generates from it and only then stores the
// flag, unticking the box on each failure.
void FromLogoToggled::operator()() const {
    const FaviconControls& c = *controls;
    Ostrel::OApp& app = *c.app;
    const std::string site = favicon_site_folder(c);
    const std::string& box = c.paths.from_logo_checkbox;
    if (site.empty()) {
        app.set_checked(box, false);
        return;
    }
    if (!app.is_checked(box)) {
        if (!store_favicon_settings(c, false)) {
            app.set_checked(box, true);
            return;
        }
        // With the flag gone, the logo is no longer the source, so the remembered source path and
        // the hint are cleared.
        c.source_path->clear();
        c.hint("");
        return;
    }
    const std::string logo = c.preview->logo_path;
    if (logo.empty()) {
        app.set_checked(box, false);
        c.hint(kFaviconNeedsLogo);
        return;
    }
    const std::string error = regenerate_favicons(c, site, logo);
    if (!error.empty()) {
        app.set_checked(box, false);
        c.hint(error);
        return;
    }
    // The set is generated already; the box and the source follow the file.
    if (!store_favicon_settings(c, true)) {
        app.set_checked(box, false);
        return;
    }
    *c.source_path = logo;
    // error is empty at this point, so this always shows the generated message and schedules the
    // refresh.
    show_result(c, site, error);
}

// Nothing happens while no site is shown. The callback holds a copy of this handler, and with it
// the shared controls, until the picker answers.
void BrowseFaviconSource::operator()() const {
    const FaviconControls& c = *controls;
    const std::string site = favicon_site_folder(c);
    if (site.empty()) return;
    c.app->pick_file(
        site_image_pick(site, kPickTitle, kPickFilter),
        [browse = *this](const std::string& picked) { browse.on_favicon_source_picked(picked); });
}

void BrowseFaviconSource::on_favicon_source_picked(const std::string& picked) const {
    const FaviconControls& c = *controls;
    // The site is derived again because another configuration may have been shown while the picker
    // was open; an empty pick or no site ends the handler here.
    const std::string site = favicon_site_folder(c);
    if (picked.empty() || site.empty()) return;
    // The image is copied into the site's images folder and generation runs on the copy; an empty
    // result ends the pick without generating.
    const std::string copied = copy_chosen_image(c.tell, "Couldn't Choose Source Image",
                                                 fs::path(site) / "images", picked);
    if (copied.empty()) return;
    const std::string error = regenerate_favicons(c, site, copied);
    if (!error.empty()) {
        c.hint(error);
        return;
    }
    // A ticked box means the file names the logo as the source. That flag is removed before the
    // box is unticked, and a failed removal leaves the box and the source unchanged.
    if (c.app->is_checked(c.paths.from_logo_checkbox)) {
        if (!store_favicon_settings(c, false)) return;
        c.app->set_checked(c.paths.from_logo_checkbox, false);
    }
    *c.source_path = copied;
    // The queued value is relative to the site, so a copy at "<site>/images/icon.png" queues
    // "/images/icon.png".
    c.queue_edit("/branding/favicon_source", "/images/" + fs::path(copied).filename().string());
    show_result(c, site, error);
}

// Every change updates the background the generator uses and queues the edit. Regeneration follows
// only when a site is shown, a source is remembered and regenerates_on accepts the text.
void FaviconBackgroundChanged::operator()(const std::string& text) const {
    const FaviconControls& c = *controls;
    *c.background_text = text;
    c.queue_edit("/branding/favicon_background", text);
    const std::string site = favicon_site_folder(c);
    if (site.empty() || c.source_path->empty() || !regenerates_on(text)) return;
    // regenerate_favicons reads background_text, which was just updated, so the new colour is
    // used.
    show_result(c, site, regenerate_favicons(c, site, *c.source_path));
}

// One shared FaviconControls is captured by the hooks and the handlers alike, so all of them see
// the same source path, background text and edit state.
void wire_favicon_controls(const SiteWiringContext& context, const SiteWiring& site) {
    Ostrel::OApp& app = *context.app;
    auto controls = std::make_shared<const FaviconControls>(FaviconControls{
        &app, context.edits, context.flush_edits, context.queue_edit,
        make_favicon_paths(site.paths.favicon_picker), site.favicon_hint, site.favicon_source_path,
        site.favicon_background_text, site.preview, site.list_panels.show_message});

    // These hooks let other site code regenerate the set and refresh the preview through the same
    // controls.
    site.hooks->regenerate_favicons = [controls](const std::string& folder,
                                                 const std::string& source) {
        return regenerate_favicons(*controls, folder, source);
    };
    site.hooks->refresh_favicon_preview = [controls](const std::string& folder) {
        refresh_favicon_preview(*controls, folder);
    };
    site.hooks->schedule_favicon_refresh = [controls](const std::string& folder) {
        schedule_favicon_refresh(*controls, folder);
    };

    const FaviconPaths& paths = controls->paths;
    app.on_click(paths.browse_button, BrowseFaviconSource{controls});
    app.on_click(paths.from_logo_checkbox, FromLogoToggled{controls});
    app.on_change(paths.background_field, FaviconBackgroundChanged{controls});
}

}  // namespace Scribenta
