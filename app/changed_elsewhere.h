#pragma once

// Save in a file editor or the JSON text view writes the whole file. When
// the file changed since that editor read or saved it (another program, a
// `git checkout`, a second window, or another editor of this window), the
// write would replace that change without a word, so Save asks first.

#include <functional>
#include <string>

#include "app/dialogs.h"

namespace Scribenta {

// Runs `write` at once, or, when the file at `path` holds bytes other than
// `known` (what the saving editor last read or wrote there) and other than
// `text` (what Save would write), asks "Replace Changes Made Elsewhere?"
// first and runs it only on Replace; Cancel leaves the file and the text
// alone. Whoever made the change, it is asked about; only a file this
// process created and has neither written nor read other bytes from since,
// still holding exactly its first bytes (`created_here`), is written
// without a question. A file that is gone or can't be read tells of no
// change: Save writes it as it always did.
void write_or_ask(const ShowConfirm& ask, const std::string& path, const std::string& known,
                  const std::string& text, std::function<void()> write);

}  // namespace Scribenta
