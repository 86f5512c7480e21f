#include "app/discard_answer.h"

#include "app/file_editor.h"

namespace Scribenta {

std::vector<std::shared_ptr<FileEditor>> DiscardAnswer::editors() const {
    std::vector<std::shared_ptr<FileEditor>> held;
    for (const NamedText& each : named_) {
        auto editor = each.editor.lock();
        if (editor && editor->path == each.path) held.push_back(std::move(editor));
    }
    return held;
}

std::string editors_that_have(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    std::string text = "The " + names.front();
    for (std::size_t i = 1; i < names.size(); ++i)
        text += (i + 1 == names.size() ? " and the " : ", the ") + names[i];
    return text + (names.size() == 1 ? " has" : " have");
}

}  // namespace Scribenta
