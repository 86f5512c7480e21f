#pragma once

// Why queued form edits could not be saved, in words for the user. Each
// sentence names the file: "Couldn't save " + file name + ": " + reason + ".".

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Scribenta {

// The title of every message about changes that could not be saved.
inline constexpr const char* kSaveFailedTitle = "Couldn't Save Changes";

std::string save_failure(const std::filesystem::path& file, const std::string& reason);

// A file whose queued edits could not be saved, and why.
struct Unsaved {
    std::filesystem::path file;
    std::string reason;
};

// Their save_failure sentences, joined by " ".
std::string save_failures(const std::vector<Unsaved>& unsaved);

// What standard error gets for them on the way out, when no window is left
// to show a message: one line, "Scribenta: couldn't save " + the file's
// whole path + ": " + the reason, several joined by "; "; empty for none.
std::string unsaved_at_exit_line(const std::vector<Unsaved>& unsaved);

// A file that could not be read: gone, not a regular file, or the
// system's reason.
std::string unreadable_reason(const std::filesystem::path& file);

// "it is not valid JSON (line N)", N where strict parsing of text fails.
std::string invalid_json_reason(const std::string& text);

// The safe write's error without its "Could not write <path>: " lead, which
// the sentence already says; a folder that is gone is said in words.
std::string write_reason(const std::filesystem::path& file, const std::string& error);

// When a change the user asked for (a Remove, an Exclude) changed nothing
// in `file`: "Couldn't " + `change` + " " + the file's name + ": " + the
// model's `error` said as write_reason says it, ending in a full stop.
// `change` reads "remove the fact from", "include the version in".
std::string change_failure(const std::string& change, const std::filesystem::path& file,
                           const std::string& error);

// change_failure of "remove the " + `noun` + " from".
std::string removal_failure(const std::string& noun, const std::filesystem::path& file,
                            const std::string& error);

// Why a string could not be written at pointer: the first value on its path
// that holds no members and the member that can't go into it (such as
// "branding" being a string), else a plain refusal of that edit.
std::string refused_edit_reason(const nlohmann::ordered_json& doc, const std::string& pointer);

// Why the build manifest has no known place: the configuration's "build"
// is not an object.
std::string manifest_place_reason(const nlohmann::ordered_json& build,
                                  const std::filesystem::path& config);

}  // namespace Scribenta
