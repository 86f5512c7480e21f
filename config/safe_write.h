#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Scribenta {

// The reason a write of a new file gives, after "Could not write " + path +
// ": ", when the folder it had to make for the file could not be made.
inline constexpr const char* kCannotCreateFolder = "cannot create its folder";

// Replaces the file at `path` with `text` without ever leaving it short or
// half-written: the text goes to a temporary file in the target's folder
// (a symbolic link is followed to its target), is flushed and closed with
// every step checked, and is renamed over the target, which keeps its
// permission bits; an existing file the process may not write is refused.
// When the folder takes no new entries (a writable file in a read-only
// folder), the file is written in place instead: its old bytes are read
// first, room for a longer text is reserved before anything is overwritten,
// the length is cut last and the file flushed; a step that fails puts the
// old bytes back, so the file holds the old text or the new one, never a
// mix. On failure the temporary file is removed, the file is left exactly
// as it was, and a one-line reason is stored in `error` when it is not
// null (the in-place write's ends "the file was left as it was"); only
// when even putting the old bytes back failed does the reason say instead
// that the file may be incomplete. Every write, this one's and
// `safe_create_file`'s, passes the write gate (ext/write_gate/write_gate.h),
// so the program's ending waits for it.
bool safe_write_file(const std::filesystem::path& path, std::string_view text,
                     std::string* error = nullptr);

// Like `safe_write_file`, for a file that must not exist yet: fails, leaving
// the existing entry alone, when `path` names anything (a link included).
bool safe_create_file(const std::filesystem::path& path, std::string_view text,
                      std::string* error = nullptr);

// Replaces (or creates) the file at `target` with a copy of the regular file
// `source`, as `safe_write_file` replaces one with text: the bytes are
// streamed into a temporary file beside the target (a symbolic link is
// followed to its target), flushed, closed and renamed over it, every step
// checked, and an existing target keeps its permission bits; in a folder
// that takes no new entries, an existing target is written in place, as
// `safe_write_file` writes it. A target that is not a regular file, or that
// the process may not write, is refused. On failure the temporary file is
// removed, the target is left exactly as it was, and `error`, when not null,
// receives "cannot copy the file (" + the system's words for the cause +
// ")", for the caller to put after the name it gives the write. The copy
// passes the write gate.
bool safe_copy_file(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::string* error = nullptr);

// Whether `text` is exactly what this process created the file at `path`
// (links followed) with through `safe_create_file`, with no
// `safe_write_file` of it since and no read of other bytes there
// (`note_read`): the one write of this process that Save may replace
// without asking. A size and a hash are kept per file, not the text.
bool created_here(const std::filesystem::path& path, std::string_view text);

// Tells the record of created files that `text` was read from `path`.
// Bytes other than the created ones mean someone else wrote the file, so
// its creation no longer excuses it, even once those first bytes come back.
void note_read(const std::filesystem::path& path, std::string_view text);

}  // namespace Scribenta
