#include "app/changed_elsewhere.h"

#include <utility>

#include "app/text_file.h"
#include "config/safe_write.h"
#include "ext/write_gate/write_gate.h"

namespace Scribenta {

namespace {

bool changed_elsewhere(const std::string& path, const std::string& known, const std::string& text) {
    std::string now;
    if (!read_text_file(path, now)) return false;
    // The page an Add just made for a kept text replaces nothing anyone
    // wrote; any other change, this window's own included, is asked about.
    return now != known && now != text && !created_here(path, now);
}

}  // namespace

void write_or_ask(const ShowConfirm& ask, const std::string& path, const std::string& known,
                  const std::string& text, std::function<void()> write) {
    {
        // The check's read and the write it lets through are one write: an
        // ending that comes while a slow folder answers the read waits for
        // the Save. A question leaves the gate while it waits.
        const WriteGate::WriteInProgress saving;
        if (!changed_elsewhere(path, known, text)) {
            write();
            return;
        }
    }
    // Says only what is known: the change may be this window's own.
    ask("Replace Changes Made Elsewhere?",
        path +
            " was changed since this editor last read or saved it. Saving replaces those "
            "changes.",
        "Replace", std::move(write));
}

}  // namespace Scribenta
