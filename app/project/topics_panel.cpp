/*
 * Connects the Topics panel's controls to their handlers and returns the reload used when the
 * source root moves. The field, source, combo and Remove handlers share one TopicsState, the
 * project state and the topics file editor, so an edit always lands under the topic the combo
 * currently shows. PopulateTopics is stored on the wiring's hooks rather than bound to a control,
 * so rendering calls it.
 */
#include "app/project/topics_panel.h"

#include "app/project/add_topic.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

ReloadTopicFile wire_topics(const ProjectPanelContext& ctx, const ProjectWiring& wiring,
                            const std::shared_ptr<TopicsState>& topics) {
    Ostrel::OApp& app = *ctx.app;
    const TopicPaths paths = topic_paths(wiring.paths.topics);
    const auto& editor = wiring.topics_editor;

    app.on_change(paths.label_field, TopicFieldEdited{ctx.queue_source_edit, topics, "label"});
    app.on_change(paths.title_field, TopicFieldEdited{ctx.queue_source_edit, topics, "title"});
    app.on_change(paths.intro_field, TopicFieldEdited{ctx.queue_source_edit, topics, "intro"});
    app.on_change(paths.source_field,
                  TopicSourceChanged{ctx, wiring.state, topics, editor, paths.source_field});
    wiring.hooks->populate_topics =
        PopulateTopics{&app, paths, ctx.edits, wiring.state, topics, editor};
    app.on_select(paths.combo, TopicSelected{ctx, paths, wiring.state, topics, editor});
    // The editor is shown while there are topics or it keeps unsaved text.
    editor->on_release =
        ItemEditorLayout{&app, editor, std::shared_ptr<const std::size_t>(topics, &topics->count),
                         paths.file_status_bar, paths.file_editor};

    // The Add Topic dialog's handlers all copy this one record, so label, slug, browse and create
    // see the same flags; the aliasing pointer below keeps the whole record alive while pointing
    // only at its file_edited member.
    const auto flags = std::make_shared<AddTopicState>();
    const AddTopicPaths dialog;
    app.on_click(paths.add_button, OpenAddTopicDialog{ctx, flags});
    app.on_change(dialog.label, AddTopicLabelChanged{&app, flags});
    app.on_change(dialog.slug, AddTopicSlugChanged{&app, flags});
    app.on_change(dialog.source, FileEditedMark{std::shared_ptr<bool>(flags, &flags->file_edited)});
    app.on_click(dialog.browse, AddTopicBrowse{ctx, wiring.state, flags});
    app.on_click(dialog.create, AddTopicConfirm{ctx, wiring.state, topics});
    app.on_click(paths.remove_button, RemoveTopic{ctx, paths, wiring.state, topics, editor});

    return ReloadTopicFile{&app, paths, ctx.edits, wiring.state, topics, editor};
}

}  // namespace Scribenta
