/*
 * Builds and consumes the one-use answer that lets unsaved editor text be dropped, and phrases the
 * names of the editors holding that text.
 */
#include "app/discard_answer.h"

#include <utility>

#include "app/file_editor.h"

namespace Scribenta {

DiscardAnswer::DiscardAnswer(std::vector<Named> named) : named_(std::move(named)) {}

// A moved-from answer is left empty, so using it takes no editors.
DiscardAnswer::DiscardAnswer(DiscardAnswer&& other) noexcept
    : named_(std::exchange(other.named_, {})) {}

DiscardAnswer& DiscardAnswer::operator=(DiscardAnswer&& other) noexcept {
    named_ = std::exchange(other.named_, {});
    return *this;
}

std::vector<std::shared_ptr<FileEditor>> DiscardAnswer::take() && {
    std::vector<std::shared_ptr<FileEditor>> held;
    for (Named& each : std::exchange(named_, {})) {
        auto editor = each.editor.lock();
        // Only an editor that still exists and still shows the file it was asked about is handed
        // back.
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
