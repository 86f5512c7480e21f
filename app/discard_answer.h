#pragma once

// Unsaved text in a file editor leaves it in two ways only: Save writes it,
// or the user answers Discard (or Remove) in a question that names that
// editor's unsaved text. A DiscardAnswer is the proof of the second: only
// the confirmation dialog makes one (dialogs.cpp), when its Confirm is
// clicked, for the editors its question named; drop_unsaved_text
// (file_editor.h) uses one up. An answer can't be copied or kept for a
// second use. Everything else that shows a file in an editor keeps the text
// (show_file).

#include <memory>
#include <string>
#include <vector>

namespace Scribenta {

struct FileEditor;
struct PendingQuestion;

class DiscardAnswer {
public:
    DiscardAnswer(DiscardAnswer&& other) noexcept;
    DiscardAnswer& operator=(DiscardAnswer&& other) noexcept;
    DiscardAnswer(const DiscardAnswer&) = delete;
    DiscardAnswer& operator=(const DiscardAnswer&) = delete;

    // Uses the answer up, leaving it empty: the named editors that still
    // hold unsaved text for the file they held it for when asked.
    std::vector<std::shared_ptr<FileEditor>> take() &&;

private:
    friend struct PendingQuestion;
    // An editor the question named, with the file its unsaved text was
    // typed for when it was asked.
    struct Named {
        std::weak_ptr<FileEditor> editor;
        std::string path;
    };
    explicit DiscardAnswer(std::vector<Named> named);
    std::vector<Named> named_;
};

// The opening of a question about unsaved text, naming every editor:
// "The README editor has", "The README editor and the License editor have",
// "The A, the B and the C have". Empty for no names.
std::string editors_that_have(const std::vector<std::string>& names);

}  // namespace Scribenta
