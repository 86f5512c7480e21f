#pragma once

// Unsaved text in a file editor leaves it in two ways only: Save writes it,
// or the user answers Discard (or Remove) in a question that names that
// editor's unsaved text. A DiscardAnswer is the proof of the second: only
// the confirmation dialog's Confirm makes one, for the editors its question
// named, and drop_unsaved_text (file_editor.h) takes one. Everything else
// that shows a file in an editor keeps the text (show_file).

#include <memory>
#include <string>
#include <vector>

namespace Scribenta {

struct FileEditor;

// An editor a question names, with the file its unsaved text was typed for
// when it was asked.
struct NamedText {
    std::weak_ptr<FileEditor> editor;
    std::string path;
};

class DiscardAnswer {
public:
    // The named editors that still hold unsaved text for the file they held
    // it for when asked.
    std::vector<std::shared_ptr<FileEditor>> editors() const;

private:
    friend struct ConfirmDialogAccept;
    explicit DiscardAnswer(std::vector<NamedText> named) : named_(std::move(named)) {}
    std::vector<NamedText> named_;
};

// The opening of a question about unsaved text, naming every editor:
// "The README editor has", "The README editor and the License editor have",
// "The A, the B and the C have". Empty for no names.
std::string editors_that_have(const std::vector<std::string>& names);

}  // namespace Scribenta
