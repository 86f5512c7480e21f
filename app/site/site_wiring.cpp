/*
 * Builds the site configurator by registering the website field, logo height, tab text and logo
 * picker handlers, then assembling the SitePanelsContext that the policies, project cards, home
 * sections and socials wiring take. State made here (preview, hooks, favicon strings, card
 * targets) lives behind shared pointers, so every handler and the returned SiteWiring read and
 * write the same objects. The form binding and the list panels share one hooks object. The panel
 * wiring fills that object after the binding is made, so populate_site_form reaches their
 * renderers. The site shell's reload is set last, and only when the caller supplies a shown-config
 * getter.
 */
#include "app/site/site_wiring.h"

#include <utility>

#include "app/fields.h"
#include "app/site/favicon_controls.h"
#include "app/site/logo_heights.h"
#include "app/site/project_cards.h"
#include "app/site/socials.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

void SiteWiring::populate_site_form(const std::string& config_path) const {
    Scribenta::populate_site_form(*form, config_path);
}

void wire_website_fields(Ostrel::OApp& app, const std::string& site_form, QueueEdit queue_edit) {
    for (const auto& field : website_fields()) {
        // The field's pointer is captured as an owned string, so the handler keeps it however long
        // it is registered; the queued key is that JSON pointer, such as "/title".
        app.on_change(site_form + field.node, [queue_edit, pointer = std::string(field.pointer),
                                               path = field.path](const std::string& text) {
            // Only fields flagged as paths (the Output field) are trimmed, so spaces typed around
            // a title or description are queued unchanged.
            queue_edit(pointer, path ? trim(text) : text);
        });
    }
}

SiteWiring wire_site_configurator(const SiteWiringContext& context) {
    Ostrel::OApp& app = *context.app;
    SiteWiring site;
    // Every node path used below is derived from the site shell's panel root.
    site.paths = make_site_paths(context.shell->panels);
    const SitePaths& paths = site.paths;

    wire_website_fields(app, paths.site_form, context.queue_edit);

    site.preview = std::make_shared<PreviewState>();
    // The tab preview refresher is bound to the shared preview state and both the desktop and
    // mobile tab nodes, so any handler holding it redraws both.
    site.refresh_logo_previews =
        RefreshLogoPreviews{&app, site.preview, paths.desktop_tab, paths.mobile_tab};
    site.hooks = std::make_shared<SitePanelHooks>();
    site.favicon_source_path = std::make_shared<std::string>();
    site.favicon_background_text = std::make_shared<std::string>();
    site.favicon_hint = SetHint{&app, paths.favicon_hint};

    // Desktop and mobile heights use separate branding keys and separate PreviewState members but
    // share one refresher.
    wire_height_field(app, paths.logo_height, "/branding/logo_height", &PreviewState::logo_height,
                      site.preview, context.queue_edit, site.refresh_logo_previews);
    wire_height_field(app, paths.logo_height_mobile, "/branding/logo_height_mobile",
                      &PreviewState::logo_height_mobile, site.preview, context.queue_edit,
                      site.refresh_logo_previews);
    app.on_change(paths.tab_text,
                  TabTextEdited{site.preview, context.queue_edit, site.refresh_logo_previews});

    // A caller without the window's dialogs gets them wired here.
    site.list_panels = {&app,
                        context.edits,
                        context.shell,
                        context.flush_edits,
                        context.queue_edit,
                        context.show_message.app ? context.show_message : wire_message_dialog(app),
                        context.show_confirm.app ? context.show_confirm : wire_confirm_dialog(app),
                        paths,
                        site.hooks,
                        std::make_shared<CardTargets>(),
                        context.open_site_project};

    // The picker gets list_panels.show_message rather than context.show_message, so it uses the
    // dialog wired above when the caller supplied none.
    app.on_click(paths.logo_browse,
                 LogoPicker{&app, context.edits, context.queue_edit, paths.avatar, paths.logo_image,
                            site.preview, site.refresh_logo_previews, context.set_config_logo,
                            paths.from_logo_checkbox, site.favicon_hint, site.favicon_source_path,
                            site.hooks, site.list_panels.show_message});
    wire_favicon_controls(context, site);

    // The binding holds the same shared objects as the handlers, so a repopulate rewrites exactly
    // the state they read.
    site.form = std::make_shared<SiteFormBinding>(SiteFormBinding{
        &app, context.edits, context.shell, paths, site.favicon_hint, site.favicon_source_path,
        site.favicon_background_text, site.preview, site.refresh_logo_previews, site.hooks});

    site.policies = wire_policies(site.list_panels, context.policies_editor);
    // This call makes render_site_form the hooks' form renderer, which populate_site_form calls
    // for the project and social cards.
    wire_project_cards(site.list_panels);
    site.home_sections = wire_home_sections(site.list_panels, context.section_editor);
    site.social_icon = wire_socials(site.list_panels);

    if (context.shown_config_path) {
        // The reload captures the binding and the getter, not the SiteWiring, so it stays valid
        // after this returns; without a getter the shell's reload is left untouched.
        context.shell->reload = [form = site.form, shown = context.shown_config_path] {
            Scribenta::populate_site_form(*form, shown());
        };
    }
    return site;
}

}  // namespace Scribenta
