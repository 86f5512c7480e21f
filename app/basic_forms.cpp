/*
 * Loads a configuration file into its shell's JSON text view and fills the site form's fields from
 * it. show_config_text reads the file, resets the shared edit state to that text and marks the
 * shell clean, then hands the parsed document back. basic_site_form fills the top-level fields and
 * the branding fields from that document, and sets the logo image from the OpenConfig.
 */
#include "app/basic_forms.h"

#include <string>
#include <vector>

#include "app/fields.h"
#include "app/shell_status.h"
#include "app/text_file.h"
#include "app/text_view.h"
#include "config/bounded_json.h"
#include "config/json_file.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace {

// Each pair is a node path below `form` and the document key whose text fills that field.
void fill_fields(Ostrel::OApp& app, const std::string& form, const nlohmann::ordered_json& doc,
                 const std::vector<std::pair<const char*, const char*>>& fields) {
    for (const auto& [node, key] : fields) set_field_text(app, form + node, json_text(doc, key));
}

}  // namespace

nlohmann::ordered_json show_config_text(Ostrel::OApp& app, EditState& edits, Shell& shell,
                                        const std::string& path) {
    std::string text;
    // A file that is missing or unreadable is shown as empty text, not as an error.
    if (!read_text_file(path, text)) text.clear();
    nlohmann::ordered_json doc = parse_config_text(text);
    // Callers always get an object, even when the text is empty, not JSON, or JSON of another
    // kind.
    if (!doc.is_object()) doc = nlohmann::ordered_json::object();
    // Resetting clears queued edits and bumps the generation, so a quiet-period flush queued for
    // the last configuration no longer matches and does nothing.
    reset_edit_state(edits, path, text);
    set_shell_status(app, shell, "Clean", "");
    show_config_text(app, shell, text);
    return doc;
}

void basic_site_form(Ostrel::OApp& app, EditState& edits, Shell& site_shell,
                     const OpenConfig& config) {
    const nlohmann::ordered_json doc = show_config_text(app, edits, site_shell, config.path);
    fill_fields(app, site_shell.panels + "/Website Panel/Site Form", doc,
                {{"/Title Field", "title"},
                 {"/Description Field", "description"},
                 {"/URL Field", "url"},
                 {"/Copyright Field", "copyright"},
                 {"/Output Field", "output"}});
    const std::string avatar = site_shell.panels + "/Website Panel/Logo Picker/Avatar";
    app.set_image(avatar + "/Logo Image", config.logo);
    // Branding fields come from the nested "branding" object. When that key is missing or holds a
    // non-object, an empty object is used in its place.
    const auto branding = doc.find("branding");
    const nlohmann::ordered_json brand = branding != doc.end() && branding->is_object()
                                             ? *branding
                                             : nlohmann::ordered_json::object();
    // These node paths sit below the Main Tab Form, not the Site Form that holds the top-level
    // fields.
    fill_fields(app, site_shell.panels + "/Website Panel/Main Tab Group/Main Tab Form", brand,
                {{"/Heights Row/Logo Height Field", "logo_height"},
                 {"/Heights Row/Logo Height Mobile Field", "logo_height_mobile"},
                 {"/Tab Text Field", "tab_text"}});
}

}  // namespace Scribenta
