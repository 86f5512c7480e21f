/*
 * Builds the three list specs and handles the row actions of their lists. A row id is parsed back
 * into an index into the rows of the rendering on screen. "activate" opens a card's web address.
 * "remove" asks for confirmation and hands RemoveListItemConfirmed the index and the drawing it
 * came from. That handler returns early unless config_list_unchanged accepts the array for that
 * drawing, and reloads only after a successful removal.
 */
#include "app/project/list_entries.h"

#include <cctype>
#include <charconv>

#include "app/save_failure.h"
#include "config/list_remove.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace {

std::string dependency_question(const std::string& name) {
    return "Remove dependency '" + name + "'?";
}
std::string fact_question(const std::string& name) {
    return "Remove fact '" + name + "'?";
}
std::string download_question(const std::string& name) {
    return "Remove the " + name + " download? The file itself (if any) stays where it is.";
}

bool starts_with_nocase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The cast to unsigned char keeps tolower defined for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

const ListSpec& dependency_list() {
    // Values follow ListSpec's field order: list key, row prefix, array key, default name, confirm
    // title, question, opens_address, noun, failure title.
    static const ListSpec spec{
        "depCards",          "dep-", "requires",   "this dependency",           "Remove Dependency",
        dependency_question, true,   "dependency", "Couldn't Remove Dependency"};
    return spec;
}

const ListSpec& fact_list() {
    static const ListSpec spec{"factRows",  "fact-",       "facts",
                               "this fact", "Remove Fact", fact_question,
                               false,       "fact",        "Couldn't Remove Fact"};
    return spec;
}

const ListSpec& download_list() {
    static const ListSpec spec{
        "downloadCards",   "download-", "downloads", "this download",           "Remove Download",
        download_question, true,        "download",  "Couldn't Remove Download"};
    return spec;
}

std::optional<std::size_t> row_index(const std::string& row, const std::string& prefix) {
    // At least one character must follow the prefix: "dep-" alone gives no index, and "fact-3" is
    // rejected for the prefix "dep-".
    if (row.size() <= prefix.size() || row.compare(0, prefix.size(), prefix) != 0) return {};
    const char* first = row.data() + prefix.size();
    const char* last = row.data() + row.size();
    std::size_t index = 0;
    // from_chars takes no sign, blank or base prefix for an unsigned type.
    const auto [end, error] = std::from_chars(first, last, index);
    // Trailing characters and values too large for size_t fail: "dep-1a" stops at "a", so end
    // differs from last.
    if (error != std::errc() || end != last) return {};
    return index;
}

bool is_web_address(const std::string& url) {
    return starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://");
}

void RemoveListItemConfirmed::operator()() const {
    // Nothing is removed when the array no longer matches the drawing the row was chosen in, since
    // the index was taken from that drawing.
    if (!flush_edits.config_list_unchanged(std::string("/") + spec->array_key, drawn)) return;
    const std::string& config = edits->config_path;
    // Without an open configuration there is no file to remove from.
    if (config.empty()) return;
    std::string error;
    // On failure the form is not reloaded, and removal_failure builds the text from the noun, the
    // path and the error.
    if (!remove_array_item(config, spec->array_key, index, &error)) {
        tell(spec->failure_title, removal_failure(spec->noun, config, error));
        return;
    }
    reload();
}

void ListRowAction::operator()(const std::string&, const std::string& row,
                               const std::string& action) const {
    const auto index = row_index(row, spec->row_prefix);
    // The bound comes from whichever of cards or labels this action was built with.
    const std::size_t size = cards ? cards->size() : labels->size();
    // Ids outside the rows on screen are ignored, e.g. "dep-5" with three cards.
    if (!index || *index >= size) return;
    if (action == "activate") {
        // Facts never open anything: their spec has opens_address false and they have no cards.
        if (!spec->opens_address || !cards) return;
        const std::string& url = (*cards)[*index].url;
        // Only http and https addresses go out, and only when the app provides an
        // open_url_service.
        if (is_web_address(url) && ctx.app->open_url_service) ctx.app->open_url_service(url);
    } else if (action == "remove") {
        if (!ctx.config_open()) return;
        std::string name = cards ? (*cards)[*index].name : (*labels)[*index];
        // A blank name is asked about under the spec's default, e.g. "Remove dependency 'this
        // dependency'?".
        if (name.empty()) name = spec->default_name;
        // The continuation holds ctx.reload() rather than ctx, and records edits->drawn now, when
        // the question is asked.
        ctx.show_confirm(spec->confirm_title, spec->question(name), "Remove",
                         RemoveListItemConfirmed{ctx.flush_edits, ctx.edits, ctx.reload(),
                                                 ctx.show_message, spec, *index, ctx.edits->drawn});
    }
}

}  // namespace Scribenta
