/*
 * Draws the topics panel from the manifest's "build"."topics" array and handles its combo, fields,
 * source path, selection and removal. TopicsState holds the shown index, the count and the
 * configuration it belongs to. PopulateTopics sets these on each draw, and the handlers address
 * the manifest by that index through topic_pointer. Choices made before a confirmation dialog are
 * checked against the drawn count, so they act only on the list the user saw.
 */
#include "app/project/topics.h"

#include <charconv>

#include "app/fields.h"
#include "app/path_change.h"
#include "app/save_failure.h"
#include "app/set_items.h"
#include "config/build_manifest.h"
#include "config/json_file.h"
#include "config/list_remove.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

namespace {

// Returns null unless the manifest is an object whose "build" is an object holding a "topics"
// array; any other shape counts as no topics.
const nlohmann::json* manifest_topics(const nlohmann::json& manifest) {
    if (!manifest.is_object()) return nullptr;
    const auto build = manifest.find("build");
    if (build == manifest.end() || !build->is_object()) return nullptr;
    const auto topics = build->find("topics");
    if (topics == build->end() || !topics->is_array()) return nullptr;
    return &*topics;
}

// Topic i's file below the source root `root` of the project in
// `project_dir`; "" when it names none.
std::string topic_file(const nlohmann::json& list, std::size_t i, const std::string& project_dir,
                       const std::string& root) {
    // An empty "source" gives "" instead of a resolved path, so such a topic shows no file.
    const std::string source = json_text(list[i], "source");
    return source.empty() ? std::string() : resolve_config_path(project_dir, root, source);
}

// The topic of `list` the panel shows: `index`, unless the editor keeps
// unsaved text for another topic's file; within the list.
std::size_t shown_topic(const Ostrel::OApp& app, const FileEditor& editor, std::size_t index,
                        const nlohmann::json& list, const std::string& project_dir,
                        const std::string& root) {
    const auto file_of = [&](std::size_t i) { return topic_file(list, i, project_dir, root); };
    // The index may move to the topic whose file the editor's unsaved text belongs to, so that
    // text is not replaced by another topic's file.
    index = item_holding_text(app, editor, index, list.size(), file_of);
    // Clamps after the list shrank: index 4 on a list of 3 becomes 2. An empty list gives 0, which
    // callers guard with the count.
    if (index >= list.size()) index = list.empty() ? 0 : list.size() - 1;
    return index;
}

std::string option_label(const nlohmann::json& topic, std::size_t index) {
    std::string label = json_text(topic, "label");
    if (label.empty()) label = json_text(topic, "slug");
    // Falls back from label to slug to a one-based name, so the third unnamed topic reads "Topic
    // 3".
    if (label.empty()) label = "Topic " + std::to_string(index + 1);
    return label;
}

}  // namespace

TopicPaths topic_paths(const std::string& topics_panel) {
    TopicPaths p;
    p.panel = topics_panel;
    p.combo = topics_panel + "/Selector Row/Item Combo";
    p.add_button = topics_panel + "/Selector Row/Add Button";
    p.remove_button = topics_panel + "/Selector Row/Remove Button";
    p.meta_form = topics_panel + "/Meta Form";
    p.label_field = p.meta_form + "/Label Field";
    p.title_field = p.meta_form + "/Title Field";
    p.intro_field = p.meta_form + "/Intro Field";
    p.source_field = p.meta_form + "/Source Field";
    p.file_status_bar = topics_panel + "/File Status Bar";
    p.file_editor = topics_panel + "/File Editor";
    return p;
}

std::string topic_pointer(const TopicsState& topics, const std::string& key) {
    // Built from the shown index, so it names the topic the form shows now: index 2 and key
    // "title" give "/build/topics/2/title".
    return "/build/topics/" + std::to_string(topics.index) + "/" + key;
}

void PopulateTopics::operator()(const nlohmann::json& manifest,
                                const std::string& project_dir) const {
    // Another configuration starts at its first topic; a redraw of the same configuration keeps
    // the chosen index.
    if (edits->config_path != topics->owner_path) {
        topics->owner_path = edits->config_path;
        topics->index = 0;
    }
    static const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json* found = manifest_topics(manifest);
    const nlohmann::json& list = found ? *found : none;
    // The count is the guard each handler in this file checks before addressing a topic by index.
    topics->count = list.size();
    topics->index =
        shown_topic(*app, *editor, topics->index, list, project_dir, state->source_path);

    std::vector<Ostrel::ComboOption> options;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Option values are positions as decimal text, which TopicSelected parses back.
        options.push_back({std::to_string(i), option_label(list[i], i)});
    }
    app->set_options(paths.combo, std::move(options));

    const bool any = topics->count > 0;
    // With no topics there is no option to select, and the meta form and Remove button hide.
    if (any) app->select_option(paths.combo, std::to_string(topics->index));
    for (const std::string* path : {&paths.meta_form, &paths.remove_button})
        app->set_visible(*path, any);
    // A null JSON value, so with no topics all four fields are cleared.
    static const nlohmann::json no_topic;
    const nlohmann::json& topic = any ? list[topics->index] : no_topic;
    set_field_text(*app, paths.label_field, json_text(topic, "label"));
    set_field_text(*app, paths.title_field, json_text(topic, "title"));
    set_field_text(*app, paths.intro_field, json_text(topic, "intro"));
    set_field_text(*app, paths.source_field, json_text(topic, "source"));
    show_file(
        *app, *editor,
        any ? topic_file(list, topics->index, project_dir, state->source_path) : std::string(),
        project_dir);
    show_item_editor(*app, *editor, any, paths.file_status_bar, paths.file_editor);
}

void ReloadTopicFile::operator()() const {
    // Reloads the shown topic's file from the source field as it stands, under the current root.
    show_file(*app, *editor, next_path(state->source_path), config_folder(edits->config_path));
    show_item_editor(*app, *editor, topics->count > 0, paths.file_status_bar, paths.file_editor);
}

std::string ReloadTopicFile::next_path(const std::string& root) const {
    if (topics->count == 0) return {};
    return named_source_file(edits->config_path, root, trim(app->value(paths.source_field)));
}

std::string ReloadTopicFile::next_path(const nlohmann::json& manifest,
                                       const std::string& root) const {
    // Used when the root moves to another manifest: the file comes from that manifest's list
    // rather than the field, with the index chosen as PopulateTopics would choose it.
    const nlohmann::json* list = manifest_topics(manifest);
    if (!list || list->empty()) return {};
    const std::string folder = config_folder(edits->config_path);
    return topic_file(*list, shown_topic(*app, *editor, topics->index, *list, folder, root), folder,
                      root);
}

void TopicFieldEdited::operator()(const std::string& text) const {
    // Without topics the form is hidden; an edit then has no entry to go to.
    if (topics->count == 0) return;
    queue_source_edit(topic_pointer(*topics, key), text);
}

namespace {

// Whether the topics the user chose among, by position, are still the ones
// in the manifest (see SelectSetItem).
std::function<bool()> topics_unchanged(const ProjectPanelContext& ctx,
                                       const std::shared_ptr<const ProjectState>& state) {
    // The drawn count is read when the closure is made, not when it runs, so the check compares
    // against the list as it was when the user acted.
    return [flush = ctx.flush_edits, edits = ctx.edits, state, drawn = ctx.edits->drawn] {
        const auto manifest = manifest_path(edits->config_path, state->source_path);
        return flush.manifest_list_unchanged(manifest.string(), "/build/topics", drawn);
    };
}

}  // namespace

void TopicSourceChanged::operator()(const std::string& typed) const {
    // Without topics or an open configuration there is no entry to queue the path into.
    if (topics->count == 0 || !ctx.config_open()) return;
    // The path queued is the one a create row would name: without blanks
    // around it.
    const std::string text = trim(typed);
    const std::string pointer = topic_pointer(*topics, "source");
    const std::string& config = ctx.edits->config_path;
    const std::string next = named_source_file(config, state->source_path, text);
    const std::string folder = config_folder(config);
    const auto unchanged = topics_unchanged(ctx, state);
    // When the editor holds unsaved text of another file, change_path_or_ask asks first. The check
    // then confirms that the list, the configuration and the shown topic are still those the
    // pointer was built for.
    change_path_or_ask(
        *ctx.app, ctx.show_confirm, {{editor, next}}, field,
        kept_field_text(*ctx.edits, true, pointer), typed,
        [unchanged, edits = ctx.edits, config, topics = topics, index = topics->index] {
            // The check that tells the user comes first: a redraw behind the
            // question, the one thing that moves the shown topic, is said.
            return unchanged() && edits->config_path == config && topics->index == index;
        },
        [app = ctx.app, queue = ctx.queue_source_edit, editor = editor, pointer, text, next,
         folder] {
            queue(pointer, text);
            show_file(*app, *editor, next, folder);
        });
}

void TopicSelected::operator()(const std::string& value) const {
    std::size_t item = 0;
    const char* last = value.data() + value.size();
    // Only a whole decimal number is accepted: "2" selects topic 2, while "", "2a" or "-1" are
    // ignored.
    const auto [end, error] = std::from_chars(value.data(), last, item);
    if (value.empty() || error != std::errc() || end != last) return;
    // Reselecting the shown topic, or a position past the list, does nothing.
    if (item == topics->index || item >= topics->count) return;
    // The aliasing shared_ptr points at the index while keeping the whole TopicsState alive, so it
    // stays valid while the selection waits in the dialog.
    const SelectSetItem select{ctx.app,     std::shared_ptr<std::size_t>(topics, &topics->index),
                               paths.combo, topics_unchanged(ctx, state),
                               ctx.shell,   item};
    if (!editor_is_dirty(*ctx.app, *editor)) {
        select();
        return;
    }
    // The combo goes back to the shown topic while the question is open, so it never names a topic
    // the editor doesn't hold before "Discard" runs select.
    ctx.app->select_option(paths.combo, std::to_string(topics->index));
    ctx.show_confirm(
        "Discard changes?",
        UnsavedQuestion{.editors = {editor},
                        .after = " unsaved changes. Switching topics will discard them."},
        "Discard", select);
}

void RemoveTopic::operator()() const {
    if (!ctx.config_open() || topics->count == 0) return;
    std::string name = trim(ctx.app->value(paths.label_field));
    if (name.empty()) name = "this topic";
    const std::string message =
        "Remove topic '" + name + "' from this project? The Markdown file stays on disk.";
    // The index and drawn count are captured when the question is asked, so the confirmed removal
    // targets the topic the user saw.
    ctx.show_confirm(
        "Remove Topic", removal_question(*ctx.app, editor, message), "Remove",
        RemoveTopicConfirmed{ctx.flush_edits, ctx.edits, ctx.reload(), ctx.app, ctx.show_message,
                             state, topics, topics->index, ctx.edits->drawn});
}

void RemoveTopicConfirmed::operator()(DiscardAnswer answer) const {
    const auto manifest = manifest_path(edits->config_path, state->source_path);
    // If the list changed or was redrawn since the question, the manifest stays untouched, and the
    // check tells the user.
    if (!flush_edits.manifest_list_unchanged(manifest.string(), "/build/topics", drawn)) return;
    std::string error;
    if (!remove_build_topic(manifest.string(), index, &error)) {
        // Nothing was removed, so the text the question named stays too;
        // the user hears why, not silence.
        tell("Couldn't Remove Topic", removal_failure("topic", manifest.string(), error));
        return;
    }
    // Unsaved text is dropped only after the removal succeeded.
    drop_unsaved_text(*app, std::move(answer));
    // Steps back so the index stays within the shorter list: removing topic 2 shows topic 1, and
    // removing topic 0 stays at 0.
    if (topics->index > 0) --topics->index;
    reload();
}

}  // namespace Scribenta
