/*
 * Lists the versions of the open configuration by running "scribenta-cli versions --porcelain",
 * and turns a click on a row's Include box into a restore or an exclusion followed by a fresh
 * listing. refresh_versions bumps a generation counter in the shared ProjectState, and
 * on_versions_listed drops any result whose generation or configuration no longer matches, so only
 * the newest listing lands. The applied rows are stored with the configuration they came from,
 * which lets VersionIncludeToggle refuse stale rows. update_pending_label keeps the Build button's
 * caption and disabled state in step with the pending count.
 */
#include "app/project/versions_table.h"

#include <filesystem>

#include "app/save_failure.h"
#include "config/versions.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace fs = std::filesystem;

void VersionsTable::refresh_versions() const {
    // Bumping first makes any listing still running stale, even on the empty path where none
    // starts: with listing 4 in flight this call makes 5, and when 4 completes on_versions_listed
    // sees 5 against 4 and returns.
    const int generation = ++state->versions_generation;
    const std::string config = edits->config_path;
    if (config.empty()) {
        state->version_rows.clear();
        state->version_rows_config.clear();
        app->set_rows("versionRows", {});
        app->set_visible(paths.versions_table, false);
        app->set_visible(paths.versions_status, false);
        update_pending_label(0);
        return;
    }
    // The table keeps showing the previous listing until this one completes.
    auto listing = std::make_shared<VersionListing>();
    // The copy goes into the completion callback; its shared pointers reach the same state, edits
    // and builds as this table.
    const VersionsTable self = *this;
    app->run_process(
        {"scribenta-cli", "versions", config, "--porcelain"},
        [listing](const std::string& line) { read_versions_line(line, *listing); },
        [self, listing, config, generation](int exit_code) {
            self.on_versions_listed(*listing, config, generation, exit_code);
        });
}

void VersionsTable::on_versions_listed(const VersionListing& result, const std::string& config,
                                       int generation, int exit_code) const {
    // The generation catches a newer refresh; the path catches a configuration switch whose
    // refresh has not yet run.
    if (state->versions_generation != generation || edits->config_path != config) return;
    VersionListing listing = result;
    // An exit code of -1 is taken as the tool not starting; the note joins the listing's other
    // errors in the status message.
    if (exit_code == -1) listing.errors.emplace_back(kVersionsToolDidNotRun);

    state->version_rows = listing.rows;
    state->version_rows_config = config;
    app->set_rows("versionRows", version_list_entries(listing.rows));
    app->set_visible(paths.versions_table, !listing.rows.empty());

    for (std::size_t i = 0; i < listing.rows.size(); ++i) {
        const VersionRowUi& row = listing.rows[i];
        const std::string checkbox = version_checkbox_path(paths, i);
        app->set_checked(checkbox, row.included);
        // on_version_include_changed: reaches the action through the hooks,
        // so a row holds no table and the two never keep each other alive.
        app->on_click(checkbox, [hooks = hooks, i] {
            const auto held = hooks.lock();
            if (held && held->include_version) held->include_version(i);
        });
        const std::string row_path = version_row_path(paths, i);
        // The row's "Excluded" state word follows its status, tracked per row path in
        // excluded_rows.
        set_state_word(*app, row_path, "Excluded", state->excluded_rows[row_path],
                       row.status == "excluded");
    }

    const std::string message = versions_message(listing);
    app->texts[paths.versions_status] = message;
    app->set_visible(paths.versions_status, !message.empty());
    update_pending_label(pending_versions(listing.rows));
}

void VersionsTable::update_pending_label(std::uint64_t count) const {
    state->pending_count = count;
    app->texts[paths.build_button_label] = pending_caption(count);
    set_project_build_disabled(*app, *state, paths.build_button, builds->running || count == 0);
}

void VersionIncludeToggle::operator()(std::size_t index) const {
    const ProjectState& state = *table.state;
    const std::string config = table.edits->config_path;
    // A click can come from a box left over from a longer listing, so the index is checked against
    // the stored rows.
    if (config.empty() || index >= state.version_rows.size()) return;
    const VersionRowUi row = state.version_rows[index];
    table.app->set_checked(version_checkbox_path(table.paths, index), row.included);
    if (table.builds->running) return;
    // A listing still running after a switch leaves the previous project's
    // rows on screen; acting on them would change this project.
    if (state.version_rows_config != config) return;

    // The row holds the state before the click, so a row not included means the click asks to
    // include it.
    if (!row.included) {
        flush_edits();
        std::string error;
        if (!restore_version(config, row.tag_mm, row.released, &error)) {
            tell("Couldn't Include Version",
                 change_failure("include the version in", config, error));
            return;
        }
        table.refresh_versions();
        return;
    }

    // output and has_output start empty and false, so a label that is not a version folder name is
    // excluded at once, with no question and nothing deleted.
    ExcludeVersion exclude{table, flush_edits, tell, config, row.tag_mm, "", false};
    if (is_version_folder_name(row.tag_mm)) {
        // For a tag T this is versions/T in the folder that holds the configuration file.
        exclude.output = (fs::path(config).parent_path() / "versions" / row.tag_mm).string();
        std::error_code error;
        // The entry itself, a symbolic link included, not what it points at.
        exclude.has_output = fs::exists(fs::symlink_status(exclude.output, error));
    }
    if (!exclude.has_output) {
        exclude();
        return;
    }
    show_confirm("Exclude Version",
                 "Exclude " + row.tag_mm +
                     " and delete its generated output? Re-check Include to declare it again.",
                 "Exclude", exclude);
}

void ExcludeVersion::operator()() const {
    // Queued form edits are written before the exclusion rewrites the same configuration file.
    flush_edits();
    std::string error;
    if (!exclude_version(config, label, &error)) {
        tell("Couldn't Exclude Version", change_failure("exclude the version from", config, error));
        return;
    }
    if (has_output) {
        // remove_all removes a symbolic link itself and never descends
        // through one, so nothing outside the version's folder goes.
        std::error_code ignored;
        // Deletion errors are ignored; the listing below runs either way and shows what the tool
        // now reports.
        fs::remove_all(output, ignored);
    }
    table.refresh_versions();
}

}  // namespace Scribenta
