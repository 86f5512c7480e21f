/*
 * Opens, fills and confirms the add dialogs for dependencies, facts and downloads. Each
 * EntryDialog names a dialog path, its editor nodes, an optional shared icon string and whether it
 * has an External check box. Opening clears all of these, and the icon browser fills the icon
 * through IconPicked. Each Create handler trims its fields, returns silently when a required one
 * is empty, and hands its input record to append_entry.
 */
#include "app/project/entry_dialogs.h"

#include <filesystem>

#include "app/fields.h"
#include "app/pickers.h"
#include "app/project/image_pick.h"
#include "config/list_append.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace fs = std::filesystem;

namespace {

const char* const kIconHint = "/Body/Icon Row/Icon Hint";
const char* const kExternalBox = "/Body/External Row/External Checkbox";

// Fields are compared and stored trimmed, so an editor holding only spaces counts as empty.
std::string trimmed_value(const Ostrel::OApp& app, const std::string& path) {
    return trim(app.value(path));
}

// The shared end of Create: pending edits first, then the model's appender
// on the configuration open now; on success the dialog closes and the form
// shows the new entry.
template <typename Input>
void append_entry(const ProjectPanelContext& ctx, const EntryDialog& dialog,
                  bool (*add)(const std::string&, const Input&, std::string*), const Input& input,
                  const char* failure_title) {
    // Pending edits are written before the appender changes the file.
    ctx.flush_edits();
    std::string error;
    if (add(ctx.edits->config_path, input, &error)) {
        ctx.app->set_visible(dialog.path, false);
        // ctx.reload() builds a ReloadShell and the trailing () runs it at once, redrawing the
        // form from the changed file.
        ctx.reload()();
    } else {
        // On failure the dialog stays open with its text, and the message carries the appender's
        // error text.
        ctx.show_message(failure_title, error);
    }
}

}  // namespace

// A dependency keeps its picked icon in its own shared string and has the External check box,
// ticked at each opening.
EntryDialog dependency_dialog() {
    return {kAddDependencyDialog,
            {"/Body/Name Editor", "/Body/URL Editor"},
            std::make_shared<std::string>(),
            true};
}

// Facts take no icon, so the icon is null and OpenEntryDialog skips the icon reset; AddFactConfirm
// never reads it.
EntryDialog fact_dialog() {
    return {kAddFactDialog,
            {"/Body/Label Editor", "/Body/Value Editor", "/Body/Href Editor", "/Body/Note Editor"},
            nullptr,
            false};
}

// A download carries an icon, used as its platform icon, but has no External box.
EntryDialog download_dialog() {
    return {kAddDownloadDialog,
            {"/Body/URL Editor", "/Body/Platform Editor", "/Body/Size Editor"},
            std::make_shared<std::string>(),
            false};
}

void OpenEntryDialog::operator()() const {
    // Opens only while a project configuration is shown and a file is open in the edit queue.
    if (ctx.shown->kind != kProjectConfig || !ctx.config_open()) return;
    // Every editor is blanked at each opening, so text left in a cancelled dialog does not come
    // back.
    for (const auto& editor : dialog.editors) set_field_text(*ctx.app, dialog.node(editor), "");
    if (dialog.icon) {
        // The icon from an earlier opening is dropped and the hint goes back to kNoIconHint.
        dialog.icon->clear();
        ctx.app->texts[dialog.node(kIconHint)] = kNoIconHint;
    }
    if (dialog.has_external_box) ctx.app->set_checked(dialog.node(kExternalBox), true);
    ctx.app->set_visible(dialog.path, true);
}

void EntryIconBrowse::operator()() const {
    if (!ctx.config_open()) return;
    fs::path images;
    // site_image_request fills images, which IconPicked receives as text.
    const auto request = site_image_request(ctx.edits->config_path, title, images);
    ctx.app->pick_file(request, IconPicked{ctx.app, ctx.edits, dialog.icon, dialog.node(kIconHint),
                                           images.string(), ctx.show_message});
}

void AddDependencyConfirm::operator()() const {
    if (!ctx.config_open()) return;
    DependencyInput input;
    input.name = trimmed_value(*ctx.app, dialog.node("/Body/Name Editor"));
    input.url = trimmed_value(*ctx.app, dialog.node("/Body/URL Editor"));
    // Name and URL are required; a blank one leaves the dialog open without a message.
    if (input.name.empty() || input.url.empty()) return;
    // The dereference relies on the dependency dialog always having an icon string.
    input.icon = *dialog.icon;
    input.external = ctx.app->is_checked(dialog.node(kExternalBox));
    append_entry(ctx, dialog, add_dependency_to_config, input, "Couldn't Add Dependency");
}

void AddFactConfirm::operator()() const {
    if (!ctx.config_open()) return;
    FactInput input;
    input.label = trimmed_value(*ctx.app, dialog.node("/Body/Label Editor"));
    input.value = trimmed_value(*ctx.app, dialog.node("/Body/Value Editor"));
    // Href and Note are optional and may go through empty.
    if (input.label.empty() || input.value.empty()) return;
    input.href = trimmed_value(*ctx.app, dialog.node("/Body/Href Editor"));
    input.note = trimmed_value(*ctx.app, dialog.node("/Body/Note Editor"));
    append_entry(ctx, dialog, add_fact_to_config, input, "Couldn't Add Fact");
}

void AddDownloadConfirm::operator()() const {
    if (!ctx.config_open()) return;
    DownloadInput input;
    input.url = trimmed_value(*ctx.app, dialog.node("/Body/URL Editor"));
    input.platform_label = trimmed_value(*ctx.app, dialog.node("/Body/Platform Editor"));
    // URL and platform are required; size is optional.
    if (input.url.empty() || input.platform_label.empty()) return;
    input.platform_icon = *dialog.icon;
    input.size = trimmed_value(*ctx.app, dialog.node("/Body/Size Editor"));
    append_entry(ctx, dialog, add_download_to_config, input, "Couldn't Add Download");
}

}  // namespace Scribenta
