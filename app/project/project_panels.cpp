/*
 * Wires the README and LICENSE panels, the topics panel and the list entries. It creates the
 * topics state, which it returns. The topics wiring runs first, as an argument, because its result
 * goes to the README and LICENSE wiring.
 */
#include "app/project/project_panels.h"

#include "app/project/list_panels.h"
#include "app/project/readme_license.h"
#include "app/project/topics_panel.h"

namespace Scribenta {

std::shared_ptr<TopicsState> wire_project_panels(const ProjectPanelContext& context,
                                                 const ProjectWiring& wiring) {
    const ProjectPanelContext& ctx = context;
    auto topics = std::make_shared<TopicsState>();
    wire_readme_license(ctx, wiring, wire_topics(ctx, wiring, topics));
    wire_list_entries(ctx, wiring);
    return topics;
}

}  // namespace Scribenta
