// Random sequences of what a user and other programs do to a site, its
// project and a project family (other programs also while a question waits
// for its answer, with form edits still queued behind it), checked after
// every step against the test's own record of what the user typed: text
// typed into a file editor or a JSON text view is still there with the file
// it was typed for, or on disk in that file, or was dropped by the answer to
// a question that named it and said it would discard it. A keystroke lands
// where it was typed; closing the window asks about exactly the texts the
// record holds unsaved, naming each. Beside it: no step writes a file, or
// changes or removes a policy or topic entry, it was not meant to, and a
// clean editor shows the file its form names.
//
// A fixed set of seeds runs every time. SCRIBENTA_SEQUENCE_SEEDS=N runs N
// seeds from 1 (or "A-B", seeds A to B); SCRIBENTA_SEQUENCE_SEED=K runs
// seed K alone. A failing seed prints its steps, numbered, in words a
// person can replay in the program.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/fake_services.h"
#include "app/window_declaration.h"
#include "tests/app_window/window_fixture.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using Scribenta::FileEditor;

const std::string kTopics = kProjectPanels + "/Topics Panel";
const std::string kReadme = kProjectPanels + "/Readme Panel";
const std::string kLicense = kProjectPanels + "/License Panel";
const std::string kPolicyDialog = "App/Add Policy Dialog";
const std::string kTopicDialog = "App/Add Topic Dialog";
const std::string kProjectDialog = "App/Add Project Dialog";
const std::string kOk = kMessage + "/Body/OK Button";
const std::string kSection = "App/Edit Section Dialog";
const std::string kMemberTabs = kProject + "/Family Bar/Member Tabs";

// A typed text as a person reads it: in quotes, a line end as \n.
std::string in_quotes(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

bool is_config(const fs::path& file) {
    const std::string name = file.filename().string();
    return name == ".scribenta-site" || name == ".scribenta-project" || name == ".scribenta";
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Questions whose answer the program may refuse: a late answer to a list
// another program changed meanwhile ("… was changed by another program …")
// changes nothing. Leaving a configuration, switching views and closing
// the window go ahead whatever a flush says afterwards.
bool refusable(const std::string& question) {
    for (const char* goes_ahead : {"Leaving this configuration", "Switching views",
                                   "Switching to the Editor", "Closing the window"}) {
        if (contains(question, goes_ahead)) return false;
    }
    return true;
}

// One place the user types into: a file editor, or a configurator's JSON
// text view, with the test's record of what was typed there.
struct Tracked {
    std::string name;  // as every question about unsaved text names it
    // How its own question may name it instead ("This section's content").
    std::string own_words;
    std::string text_key;
    std::string save_key;
    bool site = false;                   // in the site configurator, else the project's
    std::shared_ptr<FileEditor> editor;  // null for a Text view
    struct Typed {
        std::string file;      // the file it was typed for
        std::string original;  // the text shown before the first keystroke
        std::string text;      // as typed last
        bool saved = false;    // the file held it since it was typed
        bool may_go = false;   // an answer meant to drop it did, this step
    };
    std::optional<Typed> typed;
    // The part last deleted inside the text, to type back in place.
    struct Cut {
        std::size_t at;
        std::string part;
        std::string left;  // the text right after the cut
    };
    std::optional<Cut> cut;
    // A text typed back to its file's: the editor may stay on that file,
    // clean, until the form is next drawn.
    struct Back {
        std::string file;
        std::string text;
        std::uint64_t drawn;  // the drawing it was typed back in
    };
    std::optional<Back> back;
};

Tracked tracked(const std::shared_ptr<FileEditor>& editor, bool site,
                const std::string& own_words = {}) {
    Tracked t;
    t.name = editor->name;
    t.own_words = own_words;
    t.text_key = editor->text_key;
    t.save_key = editor->save_key;
    t.site = site;
    t.editor = editor;
    return t;
}

Tracked tracked(const Scribenta::Shell& shell, bool site) {
    Tracked t;
    t.name = "Text view";
    t.text_key = shell.text_editor;
    t.save_key = shell.save_button;
    t.site = site;
    return t;
}

class Sequence {
public:
    Sequence(unsigned seed) : rng_(seed) {
        services_ = std::make_unique<FakeServices>(app_);
        ctx_ = Scribenta::declare_window(app_);
        write_world();
        // Either may be the one shown first: the last opened.
        std::vector<std::string> configs = {site_file().string(), project_file(false).string()};
        if (coin()) std::swap(configs[0], configs[1]);
        for (const std::string& config : configs) ctx_.configs->open_config_file(config);
        tracked_ = {
            tracked(ctx_.policies_editor, true),
            tracked(ctx_.section_editor, true, "This section's content"),
            tracked(ctx_.readme_editor, false),
            tracked(ctx_.license_editor, false),
            tracked(ctx_.topics_editor, false),
            tracked(*ctx_.site_shell, true),
            tracked(*ctx_.project_shell, false),
        };
    }

    // Runs `steps` steps; empty on success, else the failure and the steps.
    std::string run(int steps) {
        for (int i = 0; i < steps && failure_.empty(); ++i) step();
        if (failure_.empty()) return {};
        std::ostringstream out;
        out << failure_ << "\nSteps:\n";
        for (std::size_t i = 0; i < log_.size(); ++i)
            out << "  " << i + 1 << ". " << log_[i] << "\n";
        // Paths read from the test's folder, as a person replaying them has
        // their own.
        std::string text = out.str();
        const std::string folder = dir_.path().string() + "/";
        for (std::size_t at = text.find(folder); at != std::string::npos;
             at = text.find(folder, at))
            text.erase(at, folder.size());
        return text;
    }

private:
    // ---- the world: a site with two policies and a home section of its own
    // content; a project "p" with a README, a LICENSE and two topics below
    // its source root "src"; a family "f" (an overview without a source
    // root, and the member "Core" with a README and one topic).
    void write_world() {
        dir_.write("s/.scribenta-site", R"({"format": 1, "title": "S",
            "projects": [{"config": "./projects/p/.scribenta-project"},
                         {"config": "./projects/f/.scribenta-project"},
                         {"config": "./projects/f-core/.scribenta-project"}],
            "home": {"sections": [{"type": "description"}, {"type": "projects"},
                {"type": "custom", "id": "hello", "label": "Hello",
                 "body": "/content-fragments/hello.html"}]},
            "socials": [],
            "policies": [{"slug": "privacy", "name": "Privacy", "file": "policies/privacy.md"},
                         {"slug": "terms", "name": "Terms", "file": "policies/terms.md"}]})");
        dir_.write("s/policies/privacy.md", "privacy\n");
        dir_.write("s/policies/terms.md", "terms\n");
        dir_.write("s/content-fragments/hello.html", "<p>hello</p>\n");
        dir_.write("s/projects/p/.scribenta-project",
                   R"({"slug": "p", "name": "P", "build": {"source_path": "src"}})");
        dir_.write("s/projects/p/src/.scribenta", R"({"build": {"readme": "README.md",
            "license": "LICENSE",
            "topics": [{"slug": "intro", "label": "Intro", "source": "intro.md"},
                       {"slug": "guide", "label": "Guide", "source": "guide.md"}]}})");
        dir_.write("s/projects/p/src/README.md", "readme\n");
        dir_.write("s/projects/p/src/LICENSE", "license\n");
        dir_.write("s/projects/p/src/intro.md", "intro\n");
        dir_.write("s/projects/p/src/guide.md", "guide\n");
        dir_.write("s/projects/f/.scribenta-project", R"({"slug": "f", "name": "F"})");
        dir_.write("s/projects/f-core/.scribenta-project",
                   R"({"slug": "f-core", "name": "F Core", "parent_slug": "f",
                       "family_label": "Core", "build": {"source_path": "src"}})");
        dir_.write("s/projects/f-core/src/.scribenta", R"({"build": {"readme": "README.md",
            "topics": [{"slug": "use", "label": "Use", "source": "use.md"}]}})");
        dir_.write("s/projects/f-core/src/README.md", "core readme\n");
        dir_.write("s/projects/f-core/src/use.md", "use\n");
    }

    fs::path site_file() const { return dir_ / "s/.scribenta-site"; }
    // The project configuration shown (a family's member shown), else
    // p's; with `shown` false always p's.
    fs::path project_file(bool shown = true) const {
        if (shown && project_shown()) return ctx_.edits->config_path;
        return dir_ / "s/projects/p/.scribenta-project";
    }
    static fs::path manifest_of(const fs::path& project) {
        return project.parent_path() / json_at(project, {"build", "source_path"}) / ".scribenta";
    }
    fs::path source_root() const {
        return project_file().parent_path() / json_at(project_file(), {"build", "source_path"});
    }
    fs::path manifest_file() const { return manifest_of(project_file()); }

    // The member `keys` lead to in a JSON file; null where there is none.
    static ordered_json member_at(const fs::path& file, const std::vector<std::string>& keys) {
        ordered_json doc = ordered_json::parse(TempDir::read(file), nullptr, false);
        for (const auto& key : keys) {
            if (!doc.is_object() || !doc.contains(key)) return nullptr;
            ordered_json next = doc[key];
            doc = next;
        }
        return doc;
    }
    static std::string json_at(const fs::path& file, const std::vector<std::string>& keys) {
        const ordered_json value = member_at(file, keys);
        return value.is_string() ? value.get<std::string>() : std::string();
    }
    static bool parses(const fs::path& file) {
        std::error_code ec;
        return fs::is_regular_file(file, ec) &&
               !ordered_json::parse(TempDir::read(file), nullptr, false).is_discarded();
    }

    // ---- what the window shows
    bool hidden(const std::string& path) const { return app_.hidden.count(path) > 0; }
    bool has(const std::string& path, const std::string& word) const {
        const auto it = app_.node_states.find(path);
        return it != app_.node_states.end() && it->second.count(word) > 0;
    }
    std::string text(const std::string& path) const {
        const auto it = app_.texts.find(path);
        return it == app_.texts.end() ? std::string() : it->second;
    }
    bool site_shown() const { return ctx_.configs->shown->kind == Scribenta::kSiteConfig; }
    bool project_shown() const {
        return ctx_.configs->shown->kind == Scribenta::kProjectConfig &&
               !ctx_.edits->config_path.empty();
    }
    bool any_shown() const { return ctx_.configs->shown->kind != Scribenta::kNoConfig; }
    const Scribenta::Shell& shell_of(bool site) const {
        return site ? *ctx_.site_shell : *ctx_.project_shell;
    }
    bool editor_view() const { return any_shown() && shell_of(site_shown()).view_mode == "editor"; }
    bool text_view() const { return any_shown() && shell_of(site_shown()).view_mode == "text"; }
    // The Edit Section dialog is modal: while it is open, the window behind
    // it takes no clicks or typing.
    bool section_open() const { return !hidden(kSection); }
    // It is on screen, in the configuration shown, and takes typing.
    bool usable(const Tracked& t) const {
        if (t.site != site_shown() || !any_shown()) return false;
        if (section_open() != (t.editor == ctx_.section_editor)) return false;
        if (!t.editor) return text_view();
        return editor_view() && !hidden(t.text_key) && t.editor->loaded;
    }
    // The file it shows now: an editor's, or a Text view's configuration.
    std::string shows(const Tracked& t) const {
        if (t.editor) return t.editor->path;
        return t.site == site_shown() ? ctx_.edits->config_path : std::string();
    }
    // It holds its typed text, for the file it was typed for.
    bool holds(const Tracked& t) const {
        return t.typed && shows(t) == t.typed->file && app_.value(t.text_key) == t.typed->text;
    }
    // A question's words name it; a Text view only in the configuration
    // shown, as both are called so.
    bool names(const std::string& question, const Tracked& t) const {
        if (!t.editor && t.site != site_shown()) return false;
        return contains(question, t.name) ||
               (!t.own_words.empty() && contains(question, t.own_words));
    }

    void click(const std::string& path) { app_.dispatch_event(path, "click"); }
    void type(const std::string& path, const std::string& value) {
        app_.dispatch_event(path, "input:" + value);
    }
    void row_action(const std::string& list, const std::string& row, const std::string& action) {
        app_.row_action_handlers.at(list)(list, row, action);
    }
    // The id of the first row of `list` that has the field `key` (holding
    // `value`, unless that is empty); empty for none.
    std::string row_with(const std::string& list, const std::string& key,
                         const std::string& value) {
        for (const Ostrel::ListEntry& row : app_.rows[list]) {
            const auto it = row.fields.find(key);
            if (it != row.fields.end() && (value.empty() || it->second == value)) return row.id;
        }
        return {};
    }
    static std::string field(const std::vector<Ostrel::ListEntry>& rows, const std::string& id,
                             const std::string& key) {
        for (const Ostrel::ListEntry& row : rows) {
            const auto it = row.fields.find(key);
            if (row.id == id && it != row.fields.end()) return it->second;
        }
        return {};
    }
    std::string word() {
        static const char* words[] = {"alpha", "beta", "gamma", "delta", "x", " ", "\n"};
        return words[pick(7)];
    }
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }
    bool coin() { return pick(2) == 0; }

    // Answers every question the step raised: `confirm` picks the button.
    // A confirmed question that names an editor's (or a Text view's) text
    // and says it discards it lets that text go, when the answer did drop
    // it and was not refused.
    void answer(bool confirm) {
        for (int round = 0; round < 6; ++round) {
            if (!hidden(kMessage)) {
                note("told \"" + text(kMessage + "/Body/Message") + "\"; OK");
                ++told_;
                click(kOk);
                continue;
            }
            if (hidden(kConfirm)) return;
            if (round == 0 && pick(3) == 0) change_behind_question();
            if (!hidden(kMessage)) continue;
            const std::string question = text(kConfirm + "/Body/Message");
            const std::string label = text(kConfirm + "/Body/Actions/Confirm Button/Label");
            note("asked \"" + question + "\"; " + (confirm ? label : "Cancel"));
            ++asked_;
            if (!confirm) {
                click(kConfirm + "/Body/Actions/Cancel Button");
                continue;
            }
            std::vector<Tracked*> meant;
            if (contains(lower(question), "discard")) {
                for (Tracked& t : tracked_) {
                    if (t.typed && names(question, t)) meant.push_back(&t);
                }
            }
            click(kConfirmButton);
            const bool refused =
                refusable(question) && !hidden(kMessage) &&
                contains(text(kMessage + "/Body/Message"), "changed by another program");
            for (Tracked* t : meant) {
                if (!refused && !holds(*t)) t->typed->may_go = true;
            }
        }
    }
    void note(const std::string& line) { log_.back() += "; " + line; }

    // The user is slow to answer: meanwhile another program may change the
    // files, and form edits still queued are written (or refused, which
    // redraws the form) behind the question.
    void change_behind_question() {
        const std::size_t lines = log_.size();
        Allowed ignored;
        if (coin()) {
            for (int tries = 0; tries < 10 && log_.size() == lines; ++tries)
                outside_change(ignored);
        }
        if (log_.size() > lines) {
            const std::string change = log_.back();
            log_.pop_back();
            note("before answering, " + change);
        }
        entries_before_ = entries();  // what the other program left
        note("half a second passes");
        services_->advance(500);
    }
    // The user answers whatever the step asked, either way, and lets the
    // queued edits be written.
    void answer_and_settle() {
        answer(coin());
        settle();
    }
    void settle() {
        services_->advance(500);
        answer(true);
        for (const std::string& dialog : {kPolicyDialog, kTopicDialog, kProjectDialog}) {
            if (!hidden(dialog)) {
                note("closed the dialog");
                click(dialog + "/Body/Actions/Cancel Button");
            }
        }
    }

    // ---- the steps
    using Files = std::map<std::string, std::string>;
    Files snapshot() const {
        Files files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
            if (entry.is_regular_file()) files[entry.path().string()] = TempDir::read(entry.path());
        }
        return files;
    }

    // Every policy and topic entry, by kind and slug (a topic also by its
    // project's folder), as the files hold it, with the file holding it.
    struct Held {
        std::string file;
        std::string content;
    };
    using Entries = std::map<std::string, Held>;
    Entries entries() const {
        Entries found;
        const auto add = [&](const fs::path& file, const std::vector<std::string>& keys,
                             const std::string& kind) {
            const ordered_json doc = member_at(file, keys);
            if (!doc.is_array()) return;
            for (const auto& entry : doc) {
                if (entry.is_object() && entry.contains("slug") && entry["slug"].is_string())
                    found[kind + " " + entry["slug"].get<std::string>()] = {file.string(),
                                                                            entry.dump()};
            }
        };
        add(site_file(), {"policies"}, "policy");
        std::error_code ec;
        for (const auto& folder : fs::directory_iterator(dir_ / "s/projects", ec)) {
            const fs::path config = folder.path() / ".scribenta-project";
            if (fs::exists(config))
                add(manifest_of(config), {"build", "topics"},
                    "topic " + folder.path().filename().string());
        }
        return found;
    }

    // The file an entry of entries() is read from now.
    std::string entry_file(const std::string& entry) const {
        if (entry.rfind("policy ", 0) == 0) return site_file().string();
        const std::string folder = entry.substr(6, entry.find(' ', 6) - 6);
        return manifest_of(dir_ / "s/projects" / folder / ".scribenta-project").string();
    }

    // The policies (site) or topics (project) as the form was drawn from
    // them; null when the document has none.
    const nlohmann::json* shown_list(bool site) const {
        const nlohmann::json& doc = site ? ctx_.edits->shown : ctx_.edits->shown_source;
        const nlohmann::json* list = nullptr;
        if (site && doc.is_object() && doc.contains("policies")) list = &doc["policies"];
        if (!site && doc.is_object() && doc.contains("build") && doc["build"].is_object() &&
            doc["build"].contains("topics"))
            list = &doc["build"]["topics"];
        return list != nullptr && list->is_array() ? list : nullptr;
    }

    // The entry the form shows in the set editor of the configuration
    // shown, as entries() keys it; empty for none.
    std::string shown_entry() const {
        const bool site = site_shown();
        if (!site && !project_shown()) return {};
        const std::string combo = (site ? kPolicies : kTopics) + "/Selector Row/Item Combo";
        const auto selected = app_.selection.find(combo);
        if (selected == app_.selection.end() || selected->second.empty()) return {};
        const std::size_t index = std::stoul(selected->second);
        const nlohmann::json* list = shown_list(site);
        if (list == nullptr || index >= list->size()) return {};
        const nlohmann::json& entry = (*list)[index];
        if (!entry.is_object() || !entry.contains("slug") || !entry["slug"].is_string()) return {};
        const std::string kind =
            site ? "policy " : "topic " + project_file().parent_path().filename().string() + " ";
        return kind + entry["slug"].get<std::string>();
    }

    void step() {
        touched_.clear();
        const Files before = snapshot();
        const bool pending = !ctx_.edits->pending.empty() || !ctx_.edits->pending_source.empty();
        if (!pending) meant_.clear();
        meant_removed_.clear();
        entries_before_ = entries();
        Allowed allowed;
        for (int tries = 0; tries < 50; ++tries) {
            allowed = Allowed{};
            if (act(allowed)) break;
        }
        if (log_.empty()) return;
        if (allowed.outside) return;  // the test's own writes
        if (pending) allowed.configs = true;
        check(before, allowed);
    }

    // What a step may write besides nothing.
    struct Allowed {
        bool configs = false;    // configuration files and manifests
        bool new_files = false;  // files that did not exist
        std::string saved;       // the one file Save may write
        bool any_entry = false;  // a Text view's Save may change any entry
        bool outside = false;    // another program's step
    };

    // Each step is one of these, drawn by weight; one that does not apply
    // now is drawn again. While the Edit Section dialog is open only those
    // marked modal apply, as the window behind it takes no input.
    using Action = bool (Sequence::*)(Allowed&);
    bool act(Allowed& allowed) {
        struct Entry {
            Action action;
            int weight;
            bool modal;
        };
        static const Entry actions[] = {
            {&Sequence::type_into_editor, 3, true}, {&Sequence::type_into_json, 3, false},
            {&Sequence::delete_inside, 1, true},    {&Sequence::type_back, 1, true},
            {&Sequence::type_into_field, 3, false}, {&Sequence::pick_entry, 1, false},
            {&Sequence::add_entry, 1, false},       {&Sequence::remove_entry, 1, false},
            {&Sequence::type_path, 2, false},       {&Sequence::save, 2, true},
            {&Sequence::switch_views, 1, false},    {&Sequence::switch_configuration, 1, false},
            {&Sequence::close_tab, 1, false},       {&Sequence::open_config, 1, false},
            {&Sequence::open_family, 1, false},     {&Sequence::member_tab, 3, false},
            {&Sequence::new_project, 1, false},     {&Sequence::outside_change, 3, true},
            {&Sequence::edit_other_list, 1, false}, {&Sequence::create_file, 1, false},
            {&Sequence::open_section, 1, false},    {&Sequence::close_section, 2, true},
            {&Sequence::try_closing, 1, true},
        };
        int total = 0;
        for (const Entry& entry : actions) total += entry.weight;
        int drawn = static_cast<int>(pick(static_cast<std::size_t>(total)));
        for (const Entry& entry : actions) {
            if (drawn < entry.weight) {
                if (section_open() && !entry.modal) return false;
                return (this->*entry.action)(allowed);
            }
            drawn -= entry.weight;
        }
        return false;
    }

    // A place to type into now: a file editor (`editors`) or a Text view
    // (`views`).
    Tracked* usable_one(bool editors, bool views) {
        std::vector<Tracked*> usable_ones;
        for (Tracked& t : tracked_) {
            if (usable(t) && (t.editor ? editors : views)) usable_ones.push_back(&t);
        }
        return usable_ones.empty() ? nullptr : usable_ones[pick(usable_ones.size())];
    }

    // Types `now` over the text of `t` and records it: a text typed back to
    // the one shown before the first keystroke holds nothing unsaved. The
    // keystroke lands: the text is what was typed, whatever file it is for.
    // `now` is a copy: it may be the record that typing back resets.
    void type_text(Tracked& t, std::string now) {
        const std::string before = app_.value(t.text_key);
        const std::string file = t.typed ? t.typed->file : shows(t);
        type(t.text_key, now);
        if (!t.typed) t.typed = Tracked::Typed{file, before, now};
        t.typed->text = now;
        t.typed->saved = false;
        t.cut.reset();
        t.back.reset();
        if (now == t.typed->original) {
            t.back = Tracked::Back{file, now, ctx_.edits->drawn};
            t.typed.reset();
        }
        if (app_.value(t.text_key) != now || shows(t) != file) {
            fail("the keystrokes did not land: the " + t.name + " holds " +
                 in_quotes(app_.value(t.text_key)) + " of " + shows(t) + " in place of " +
                 in_quotes(now) + " typed for " + file);
        }
    }

    bool type_into_editor(Allowed&) {
        Tracked* t = usable_one(true, false);
        if (t == nullptr) return false;
        const std::string added = word();
        log_.push_back("type " + in_quotes(added) + " at the end of the " + t->name);
        type_text(*t, app_.value(t->text_key) + added);
        return true;
    }

    // A JSON text view: a member set, the policies reversed, or a stray
    // comma that makes it invalid.
    bool type_into_json(Allowed&) {
        Tracked* t = usable_one(false, true);
        if (t == nullptr) return false;
        const std::string before = app_.value(t->text_key);
        ordered_json doc = ordered_json::parse(before, nullptr, false);
        std::string now;
        switch (pick(3)) {
            case 0: {
                if (!doc.is_object()) return false;
                const char* key = t->site ? "description" : "tagline";
                static const char* values[] = {"alpha", "beta", "gamma"};
                const std::string value = values[pick(3)];
                doc[key] = value;
                now = doc.dump(2) + "\n";
                log_.push_back(std::string("in the Text view, set \"") + key + "\" to \"" + value +
                               "\"");
                break;
            }
            case 1: {
                if (!doc.is_object() || !doc.contains("policies") || !doc["policies"].is_array() ||
                    doc["policies"].size() < 2)
                    return false;
                std::reverse(doc["policies"].begin(), doc["policies"].end());
                now = doc.dump(2) + "\n";
                log_.push_back("in the Text view, reverse the policies");
                break;
            }
            default:
                now = before + ",";
                log_.push_back("type \",\" at the end of the Text view");
                break;
        }
        type_text(*t, now);
        return true;
    }

    // Selects a few characters inside the text and deletes them.
    bool delete_inside(Allowed&) {
        Tracked* t = usable_one(true, true);
        if (t == nullptr) return false;
        const std::string before = app_.value(t->text_key);
        if (before.size() < 2) return false;
        const std::size_t at = pick(before.size() - 1);
        const std::size_t length = 1 + pick(std::min<std::size_t>(6, before.size() - at) - 1);
        const std::string part = before.substr(at, length);
        log_.push_back("delete " + in_quotes(part) + " from character " + std::to_string(at + 1) +
                       " of the " + t->name);
        std::string now = before;
        now.erase(at, length);
        type_text(*t, now);
        t->cut = Tracked::Cut{at, part, now};
        return true;
    }

    // Types a deleted part back in place, or the whole text back to the one
    // shown before the first keystroke.
    bool type_back(Allowed&) {
        Tracked* t = usable_one(true, true);
        if (t == nullptr) return false;
        const std::string now = app_.value(t->text_key);
        if (t->cut && t->cut->left == now) {
            const Tracked::Cut cut = *t->cut;
            log_.push_back("type " + in_quotes(cut.part) + " back at character " +
                           std::to_string(cut.at + 1) + " of the " + t->name);
            type_text(*t, now.substr(0, cut.at) + cut.part + now.substr(cut.at));
            return true;
        }
        if (!t->typed) return false;
        log_.push_back("type the " + t->name + "'s text back to " + in_quotes(t->typed->original) +
                       ", as it was before typing");
        type_text(*t, t->typed->original);
        return true;
    }

    bool type_into_field(Allowed& allowed) {
        std::vector<std::string> fields;
        if (site_shown() && editor_view()) {
            fields.push_back(kSitePanels + "/Website Panel/Site Form/Title Field");
            if (!hidden(kPolicies + "/Meta Form")) {
                fields.push_back(kPolicies + "/Meta Form/Name Field");
                fields.push_back(kPolicies + "/Meta Form/Title Field");
            }
        } else if (project_shown() && editor_view()) {
            if (!hidden(kTopics + "/Meta Form")) {
                fields.push_back(kTopics + "/Meta Form/Label Field");
                fields.push_back(kTopics + "/Meta Form/Title Field");
            }
        }
        if (fields.empty()) return false;
        const std::string field = fields[pick(fields.size())];
        const std::string value = app_.value(field) + "x";
        log_.push_back("type \"" + value + "\" into " + field.substr(field.find("Panels/") + 7));
        if (contains(field, "/Meta Form/")) meant_.insert(shown_entry());
        type(field, value);
        allowed.configs = true;
        // Half the time the next step comes before the edit is written.
        if (coin()) settle();
        return true;
    }

    bool pick_entry(Allowed& allowed) {
        const std::string combo = site_shown() ? kPolicies + "/Selector Row/Item Combo"
                                               : kTopics + "/Selector Row/Item Combo";
        if (!editor_view() || !(site_shown() || project_shown())) return false;
        const auto options = app_.options.find(combo);
        if (options == app_.options.end() || options->second.size() < 2) return false;
        const auto& chosen = options->second[pick(options->second.size())];
        if (chosen.value == app_.selection[combo]) return false;
        log_.push_back("pick \"" + chosen.label + "\" (" + chosen.value + ") in the " +
                       (site_shown() ? "policy" : "topic") + " combo");
        app_.dispatch_event(combo, "select:" + chosen.value);
        allowed.configs = true;  // a list changed elsewhere redraws and says so
        answer_and_settle();
        return true;
    }

    bool add_entry(Allowed& allowed) {
        if (!editor_view()) return false;
        const std::string name = "N" + std::to_string(++counter_);
        if (site_shown()) {
            log_.push_back("Add Policy \"" + name + "\", Create");
            click(kPolicies + "/Selector Row/Add Button");
            type(kPolicyDialog + "/Body/Name Editor", name);
            click(kPolicyDialog + "/Body/Actions/Create Button");
        } else if (project_shown()) {
            log_.push_back("Add Topic \"" + name + "\", Create");
            click(kTopics + "/Selector Row/Add Button");
            type(kTopicDialog + "/Body/Label Editor", name);
            click(kTopicDialog + "/Body/Actions/Create Button");
        } else {
            return false;
        }
        allowed.configs = allowed.new_files = true;
        settle();
        return true;
    }

    bool remove_entry(Allowed& allowed) {
        const std::string button = site_shown() ? kPolicies + "/Selector Row/Remove Button"
                                                : kTopics + "/Selector Row/Remove Button";
        if (!editor_view() || !(site_shown() || project_shown()) || hidden(button)) return false;
        log_.push_back(std::string("click Remove (") + (site_shown() ? "policy" : "topic") + ")");
        meant_removed_ = shown_entry();
        click(button);
        allowed.configs = true;
        answer_and_settle();
        return true;
    }

    bool type_path(Allowed& allowed) {
        if (!editor_view()) return false;
        std::vector<std::pair<std::string, std::vector<std::string>>> fields;
        if (site_shown() && !hidden(kPolicies + "/Meta Form")) {
            fields.push_back({kPolicies + "/Meta Form/File Field",
                              {"policies/privacy.md", "policies/terms.md", "policies/new.md"}});
        } else if (project_shown()) {
            fields.push_back({kReadme + "/Path Form/Readme Path Field",
                              {"README.md", "LICENSE", "notes.md ", ""}});
            fields.push_back(
                {kLicense + "/Path Form/License Path Field", {"LICENSE", "README.md", "COPYING"}});
            fields.push_back({kProjectPanels + "/Source Panel/Local Form/Source Path Field",
                              {"src", "source", ""}});
            if (!hidden(kTopics + "/Meta Form")) {
                fields.push_back(
                    {kTopics + "/Meta Form/Source Field", {"intro.md", "guide.md", " other.md"}});
            }
        }
        if (fields.empty()) return false;
        const auto& [field, values] = fields[pick(fields.size())];
        const std::string value = values[pick(values.size())];
        if (value == app_.value(field)) return false;
        log_.push_back("type \"" + value + "\" into " + field.substr(field.rfind('/') + 1));
        if (contains(field, "/Meta Form/")) meant_.insert(shown_entry());
        type(field, value);
        allowed.configs = true;
        answer_and_settle();
        return true;
    }

    // Save of a file editor or a Text view, while the button takes clicks.
    // Asked nothing and told nothing, the file then holds what was typed.
    bool save(Allowed& allowed) {
        Tracked* t = usable_one(true, true);
        if (t == nullptr || has(t->save_key, "Disabled")) return false;
        log_.push_back("click Save of the " + t->name);
        const std::string file = t->typed ? t->typed->file : shows(*t);
        allowed.saved = file;  // recreated when it went away
        if (!t->editor) allowed.any_entry = true;
        const int questions = asked_ + told_;
        click(t->save_key);
        answer_and_settle();
        if (!t->typed) return true;
        if (TempDir::read(file) == t->typed->text) {
            t->typed.reset();  // what is typed next starts from the text saved
        } else if (asked_ + told_ == questions) {
            fail("Save of the " + t->name + " left " + in_quotes(TempDir::read(file)) + " in " +
                 file + ", not the text typed");
        }
        return true;
    }

    bool switch_views(Allowed&) {
        if (!any_shown()) return false;
        const std::string base = site_shown() ? kSite : kProject;
        const bool to_text = editor_view();
        log_.push_back(std::string("click the ") + (to_text ? "Text" : "Editor") + " View Tab");
        click(base + (to_text ? "/View Bar/Text View Tab" : "/View Bar/Editor View Tab"));
        answer_and_settle();
        return true;
    }

    const Scribenta::OpenConfig* random_tab() {
        const auto& open = ctx_.configs->open;
        return open.empty() ? nullptr : &open[pick(open.size())];
    }

    bool switch_configuration(Allowed&) {
        const Scribenta::OpenConfig* target = random_tab();
        if (target == nullptr || target->id == ctx_.configs->shown->id) return false;
        log_.push_back("click the left tab \"" + target->name + "\"");
        row_action("leftTabs", target->id, "activate");
        answer_and_settle();
        return true;
    }

    // The close button of a left tab: the one shown asks first when it
    // holds unsaved text.
    bool close_tab(Allowed&) {
        const Scribenta::OpenConfig* target = random_tab();
        if (target == nullptr) return false;
        log_.push_back("click the close button of the left tab \"" + target->name + "\"");
        row_action("leftTabs", target->id, "close");
        answer_and_settle();
        return true;
    }

    // Open Configuration on the home page, choosing a file.
    bool open_config(Allowed&) {
        const std::vector<fs::path> files = {site_file(), project_file(false),
                                             dir_ / "s/projects/f-core/.scribenta-project"};
        const fs::path chosen = files[pick(files.size())];
        log_.push_back("Open Configuration, choose " + chosen.string());
        ctx_.configs->open_config_file(chosen.string());
        answer_and_settle();
        return true;
    }

    // The family's card on the site's Projects tab.
    bool open_family(Allowed&) {
        if (!site_shown() || !editor_view()) return false;
        const std::string card = row_with("projectCards", "title", "F");
        if (card.empty()) return false;
        log_.push_back("Projects tab, click the card \"F\"");
        row_action("projectCards", card, "activate");
        answer_and_settle();
        return true;
    }

    // A member tab of the family shown, other than the active one.
    bool member_tab(Allowed&) {
        if (!project_shown() || hidden(kProject + "/Family Bar")) return false;
        const auto& rows = app_.rows["familyTabs"];
        if (rows.size() < 2) return false;
        const std::string id = rows[pick(rows.size())].id;
        if (has(kMemberTabs + "/" + id, "Active")) return false;
        const std::string label = field(rows, id, "label");
        log_.push_back("click the member tab \"" + (label.empty() ? "Overview" : label) + "\"");
        row_action("familyTabs", id, "activate");
        answer_and_settle();
        return true;
    }

    bool new_project(Allowed& allowed) {
        if (!site_shown() || !editor_view() || counter_ > 40) return false;
        const std::string name = "Q" + std::to_string(++counter_);
        log_.push_back("Projects tab, Add Project \"" + name + "\", Create");
        click(kSitePanels + "/Projects Panel/Add Project Button");
        type(kProjectDialog + "/Body/Name Editor", name);
        click(kProjectDialog + "/Body/Actions/Create Button");
        allowed.configs = allowed.new_files = true;
        answer_and_settle();
        return true;
    }

    // A list edit of another panel, which redraws the whole form: a home
    // section moved on the site, a fact added to the project.
    bool edit_other_list(Allowed& allowed) {
        if (!editor_view()) return false;
        if (site_shown()) {
            log_.push_back("move the first home section down");
            row_action("homeSections", "home-0", "down");
        } else if (project_shown()) {
            const std::string dialog = "App/Add Fact Dialog";
            log_.push_back("Add Fact \"F\" = \"1\", Create");
            click(kProjectPanels + "/Project Panel/Add Fact Button");
            type(dialog + "/Body/Label Editor", "F");
            type(dialog + "/Body/Value Editor", "1");
            click(dialog + "/Body/Actions/Create Button");
            if (!hidden(dialog)) click(dialog + "/Body/Actions/Cancel Button");
        } else {
            return false;
        }
        allowed.configs = true;
        settle();
        return true;
    }

    // The Edit button of the home section with content of its own.
    bool open_section(Allowed&) {
        if (!site_shown() || !editor_view()) return false;
        const std::string section = row_with("homeSections", "custom", "");
        if (section.empty()) return false;
        log_.push_back("click Edit on the home section \"" +
                       field(app_.rows["homeSections"], section, "title") + "\"");
        row_action("homeSections", section, "edit");
        return true;
    }

    bool close_section(Allowed&) {
        if (!section_open()) return false;
        const bool done = coin();
        log_.push_back(std::string("click ") + (done ? "Done" : "the close button") +
                       " of the Edit Section dialog");
        click(kSection + (done ? "/Body/Done Row/Done Button" : "/Titlebar/Exit Button"));
        answer_and_settle();
        return true;
    }

    // The create row of a README or LICENSE that is missing.
    bool create_file(Allowed& allowed) {
        if (!project_shown() || !editor_view()) return false;
        for (const std::string& panel : {kReadme, kLicense}) {
            if (hidden(panel + "/Create Row")) continue;
            log_.push_back("click \"" + text(panel + "/Create Row/Create Button/Label") + "\"");
            click(panel + "/Create Row/Create Button");
            allowed.configs = allowed.new_files = true;
            settle();
            return true;
        }
        return false;
    }

    // Closing asks exactly about the texts the record holds unsaved, and
    // names each; the test cancels.
    bool try_closing(Allowed&) {
        log_.push_back("close the window");
        bool closes = app_.close_request();
        if (!closes && hidden(kConfirm) && !hidden(kMessage)) {
            // Queued edits that could not be written keep the window with a
            // message; closing again goes on.
            note("told \"" + text(kMessage + "/Body/Message") + "\"; OK; close the window again");
            click(kOk);
            closes = app_.close_request();
        }
        const std::string question = hidden(kConfirm) ? "" : text(kConfirm + "/Body/Message");
        for (const Tracked& t : tracked_) {
            const bool named = !question.empty() && names(question, t);
            if (t.typed && !t.typed->saved && !named) {
                fail("closing the window " +
                     (question.empty() ? std::string("asked nothing")
                                       : "asked \"" + question + "\"") +
                     ", though the " + t.name + " holds " + in_quotes(t.typed->text) +
                     " typed for " + t.typed->file + " unsaved");
            } else if (!t.typed && named) {
                fail("closing the window asked \"" + question +
                     "\", though nothing typed into the " + t.name + " is unsaved");
            }
        }
        if (closes && !question.empty()) fail("closing the window both closed and asked");
        answer(false);
        return true;
    }

    // Another program: renames a policy's or topic's file with its entry,
    // inserts, removes or reorders entries, swaps README and LICENSE, moves
    // the source folder, changes or deletes a file an editor shows, or
    // leaves a configuration file cut short (and later writes it whole
    // again).
    bool outside_change(Allowed& allowed) {
        allowed.outside = true;
        switch (pick(9)) {
            case 0:
            case 1:
            case 2:
            case 3:
                return change_list(pick(4));
            case 4: {  // a checkout that swaps the README and the LICENSE
                ordered_json manifest =
                    ordered_json::parse(TempDir::read(manifest_file()), nullptr, false);
                if (!manifest.is_object() || !manifest["build"].is_object()) return false;
                ordered_json& build = manifest["build"];
                const ordered_json readme = build.value("readme", ordered_json(""));
                build["readme"] = build.value("license", ordered_json(""));
                build["license"] = readme;
                log_.push_back("another program swaps readme and license in " +
                               manifest_file().string());
                touched_.push_back(manifest_file());
                write(manifest_file(), manifest.dump(2));
                return true;
            }
            case 5:
                return change_shown_file(false);
            case 6:
                return change_shown_file(true);
            case 7: {  // git mv of the source folder, and source_path
                const fs::path project = project_file();
                ordered_json doc = ordered_json::parse(TempDir::read(project), nullptr, false);
                if (!doc.is_object() || !doc["build"].is_object()) return false;
                const std::string from = doc["build"].value("source_path", "");
                if (from.empty()) return false;
                const std::string to = from == "src" ? "source" : "src";
                const fs::path folder = project.parent_path();
                if (!fs::exists(folder / from) || fs::exists(folder / to)) return false;
                fs::rename(folder / from, folder / to);
                touched_.insert(touched_.end(), {project, folder / from, folder / to});
                doc["build"]["source_path"] = to;
                write(project, doc.dump(2));
                log_.push_back("another program moves the source folder " + from + " to " + to +
                               " and its source_path in " + project.string());
                return true;
            }
            default:
                return break_or_mend_json();
        }
    }

    void write(const fs::path& file, const std::string& content) {
        dir_.write(fs::relative(file, dir_.path()).string(), content);
    }

    // The policies (mostly while the site is shown) or the topics of the
    // project shown (else p's).
    bool change_list(std::size_t kind) {
        const bool on_policies = pick(5) == 0 ? !site_shown() : site_shown();
        const fs::path file = on_policies ? site_file() : manifest_file();
        ordered_json doc = ordered_json::parse(TempDir::read(file), nullptr, false);
        if (!doc.is_object()) return false;
        if (!on_policies && !doc["build"].is_object()) return false;
        ordered_json& list = on_policies ? doc["policies"] : doc["build"]["topics"];
        if (!list.is_array()) return false;
        const char* key = on_policies ? "file" : "source";
        const fs::path base = on_policies ? site_file().parent_path() : source_root();
        const std::string what = on_policies ? "policies" : "topics";
        switch (kind) {
            case 0: {  // git mv of an entry's file, and its path
                if (list.empty()) return false;
                const std::size_t i = pick(list.size());
                const std::string from = list[i].value(key, "");
                if (from.empty() || !fs::exists(base / from)) return false;
                const std::string to =
                    fs::path(from).stem().string() + "-" + std::to_string(++counter_) + ".md";
                const std::string target = on_policies ? "policies/" + to : to;
                fs::rename(base / from, base / target);
                touched_.insert(touched_.end(), {base / from, base / target});
                list[i][key] = target;
                log_.push_back("another program renames " + from + " to " + target + " and its " +
                               what + " entry in " + file.string());
                break;
            }
            case 1: {  // a new entry first
                const std::string name = "O" + std::to_string(++counter_);
                const std::string entry_file =
                    on_policies ? "policies/" + name + ".md" : name + ".md";
                write(base / entry_file, name + "\n");
                touched_.push_back(base / entry_file);
                ordered_json entry = {
                    {"slug", name}, {on_policies ? "name" : "label", name}, {key, entry_file}};
                list.insert(list.begin(), entry);
                log_.push_back("another program inserts " + what + " entry \"" + name +
                               "\" first in " + file.string());
                break;
            }
            case 2: {
                if (list.empty()) return false;
                const std::size_t i = pick(list.size());
                log_.push_back("another program removes " + what + " entry " + std::to_string(i) +
                               " in " + file.string());
                list.erase(i);
                break;
            }
            default: {
                if (list.size() < 2) return false;
                log_.push_back("another program reverses the " + what + " in " + file.string());
                std::reverse(list.begin(), list.end());
                break;
            }
        }
        touched_.push_back(file);
        write(file, doc.dump(2));
        return true;
    }

    // Adds a line to (or deletes) a file an editor shows or holds text
    // for, or the home section's content.
    bool change_shown_file(bool remove) {
        std::set<std::string> files = {
            (site_file().parent_path() / "content-fragments/hello.html").string()};
        for (const Tracked& t : tracked_) {
            if (!t.editor) continue;
            const std::string file = t.typed ? t.typed->file : t.editor->path;
            if (!file.empty()) files.insert(file);
        }
        std::vector<std::string> existing;
        std::error_code ec;
        for (const std::string& file : files) {
            if (fs::is_regular_file(file, ec)) existing.push_back(file);
        }
        if (existing.empty()) return false;
        const fs::path file = existing[pick(existing.size())];
        touched_.push_back(file);
        if (remove) {
            fs::remove(file, ec);
            log_.push_back("another program deletes " + file.string());
        } else {
            write(file, TempDir::read(file) + "elsewhere " + std::to_string(++counter_) + "\n");
            log_.push_back("another program adds a line to " + file.string());
        }
        return true;
    }

    // Cuts a configuration file short, as a crashed editor or a merge
    // conflict leaves it; or writes one it cut whole again.
    bool break_or_mend_json() {
        if (!broken_.empty() && coin()) {
            const auto it = std::next(broken_.begin(), static_cast<long>(pick(broken_.size())));
            const auto [file, texts] = *it;
            broken_.erase(it);
            if (TempDir::read(file) != texts.second) return false;
            write(file, texts.first);
            touched_.push_back(file);
            log_.push_back("another program writes " + file + " whole again");
            return true;
        }
        const std::vector<fs::path> files = {site_file(), project_file(), manifest_file()};
        const fs::path file = files[pick(files.size())];
        if (!parses(file) || broken_.count(file.string())) return false;
        const std::string whole = TempDir::read(file);
        const std::string cut = whole.substr(0, whole.size() / 2);
        write(file, cut);
        touched_.push_back(file);
        broken_[file.string()] = {whole, cut};
        log_.push_back("another program leaves " + file.string() + " cut short, as invalid JSON");
        return true;
    }

    // ---- the rule, after every step
    void fail(const std::string& why) {
        if (failure_.empty()) failure_ = "After step " + std::to_string(log_.size()) + ": " + why;
    }

    // While an entry of the list the form shows names the file of the text
    // kept in the set editor, the form shows that entry.
    void check_shown_entry() {
        const bool site = site_shown();
        if (!site && !project_shown()) return;
        const FileEditor& e = site ? *ctx_.policies_editor : *ctx_.topics_editor;
        if (!Scribenta::editor_is_dirty(app_, e) || e.path == e.named) return;
        const nlohmann::json& config = ctx_.edits->shown;
        const nlohmann::json* list = shown_list(site);
        if (list == nullptr) return;
        const fs::path folder = fs::path(ctx_.edits->config_path).parent_path();
        std::string root;
        if (!site && config.is_object() && config.contains("build") && config["build"].is_object())
            root = config["build"].value("source_path", "");
        for (const auto& entry : *list) {
            if (!entry.is_object()) continue;
            std::string named = entry.value(site ? "file" : "source", "");
            if (site) named.erase(0, named.find_first_not_of('/'));
            if (named.empty()) continue;
            const fs::path file = site ? folder / named : folder / root / named;
            if (file.lexically_normal().string() == e.path) {
                fail("the form shows another entry than " + named + ", whose file the " + e.name +
                     " holds unsaved text of");
                return;
            }
        }
    }

    // A file (or a file below a folder) another program changed during the
    // step, before a question was answered.
    bool touched(const std::string& file) const {
        for (const fs::path& each : touched_) {
            const std::string path = each.string();
            if (file == path || file.rfind(path + "/", 0) == 0) return true;
        }
        return false;
    }

    void check_files(const Files& before, const Allowed& allowed) {
        const Files after = snapshot();
        for (const auto& [file, content] : before) {
            if (touched(file)) continue;
            const auto now = after.find(file);
            if (now == after.end()) {
                fail(file + " was deleted");
            } else if (now->second != content && !(is_config(file) && allowed.configs) &&
                       file != allowed.saved) {
                fail(file + " was written");
            }
        }
        for (const auto& [file, content] : after) {
            if (touched(file)) continue;
            if (!before.count(file) && !allowed.new_files && file != allowed.saved &&
                !(is_config(file) && allowed.configs)) {
                fail(file + " was created");
            }
        }
    }

    // A form edit lands in the entry it was typed for, or nowhere; an entry
    // goes only by its own Remove. An entry now read from another file (its
    // project's source root changed) or from a file that no longer parses
    // is not compared.
    void check_entries(const Allowed& allowed) {
        if (allowed.any_entry) return;
        const Entries now = entries();
        for (const auto& [entry, held] : entries_before_) {
            const auto after = now.find(entry);
            if (after == now.end()) {
                const bool still_read = parses(held.file) && entry_file(entry) == held.file;
                if (still_read && entry != meant_removed_ && !touched(held.file))
                    fail("the " + entry + " entry was removed, though the Remove was for " +
                         (meant_removed_.empty() ? std::string("none") : meant_removed_));
            } else if (after->second.file == held.file && after->second.content != held.content &&
                       !meant_.count(entry)) {
                fail("the " + entry +
                     " entry was changed by an edit meant for another: " + after->second.content);
            }
        }
    }

    void check(const Files& before, const Allowed& allowed) {
        if (!hidden(kConfirm)) fail("a question was left open");
        check_files(before, allowed);
        check_shown_entry();
        check_entries(allowed);
        for (Tracked& t : tracked_) {
            if (t.editor) check_editor(t);
            if (!t.typed) continue;
            const bool in_place = holds(t);
            std::error_code ec;
            const bool on_disk = fs::is_regular_file(t.typed->file, ec) &&
                                 TempDir::read(t.typed->file) == t.typed->text;
            // Text on disk in its file is saved, whoever wrote it there, and
            // stays so until typed into again.
            if (in_place) {
                t.typed->saved = t.typed->saved || on_disk;
                t.typed->may_go = false;
            } else if (on_disk || t.typed->saved || t.typed->may_go) {
                t.typed.reset();
            } else {
                fail("the text " + in_quotes(t.typed->text) + " typed into the " + t.name +
                     " for " + t.typed->file + " is gone: it holds " + shows(t) + " with " +
                     in_quotes(app_.value(t.text_key)));
            }
        }
    }

    // A clean editor of the configurator shown shows the file its form
    // names, but a text typed back to its file's may stay on that file,
    // saying which, until the form is next drawn; a kept text's status
    // names its file.
    void check_editor(Tracked& t) {
        const FileEditor& e = *t.editor;
        const std::string status = text(e.status_key);
        if (Scribenta::editor_is_dirty(app_, e)) {
            if (e.path != e.named && status.rfind("Unsaved changes to ", 0) != 0) {
                fail("the " + e.name + " keeps text of " + e.path + " under the status \"" +
                     status + "\"");
            }
            return;
        }
        if (e.path == e.named || !any_shown() || t.site != site_shown()) return;
        const bool typed_back = t.back && t.back->file == e.path &&
                                t.back->text == app_.value(t.text_key) &&
                                t.back->drawn == ctx_.edits->drawn;
        if (!typed_back) {
            fail("the clean " + e.name + " shows " + e.path + " while its form names " + e.named);
        } else if (!contains(status, fs::path(e.path).filename().string())) {
            fail("the " + e.name + ", typed back to the text of " + e.path +
                 " while its form names " + e.named + ", says \"" + status + "\"");
        }
    }

    TempDir dir_;
    Ostrel::OApp app_;
    std::unique_ptr<FakeServices> services_;
    Scribenta::AppContext ctx_;
    std::mt19937 rng_;
    std::vector<Tracked> tracked_;
    std::vector<fs::path> touched_;  // by another program during the step
    Entries entries_before_;         // as the step found them
    std::set<std::string> meant_;    // entries that form edits, written or queued, are for
    std::string meant_removed_;      // the entry the step's Remove is for
    // Files another program cut short: their whole text and the cut one.
    std::map<std::string, std::pair<std::string, std::string>> broken_;
    int asked_ = 0;  // questions asked so far
    int told_ = 0;   // messages shown so far
    std::vector<std::string> log_;
    std::string failure_;
    int counter_ = 0;
};

std::vector<unsigned> seeds() {
    if (const char* one = std::getenv("SCRIBENTA_SEQUENCE_SEED")) {
        return {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
    }
    // "N" for seeds 1 to N, "A-B" for seeds A to B (to share a long run
    // among processes).
    unsigned first = 1;
    unsigned last = 24;
    if (const char* many = std::getenv("SCRIBENTA_SEQUENCE_SEEDS")) {
        char* end = nullptr;
        last = static_cast<unsigned>(std::strtoul(many, &end, 10));
        if (*end == '-') {
            first = last;
            last = static_cast<unsigned>(std::strtoul(end + 1, nullptr, 10));
        }
    }
    std::vector<unsigned> list;
    for (unsigned seed = first; seed <= last; ++seed) list.push_back(seed);
    return list;
}

TEST(UnsavedTextSequences, TypedTextLeavesOnlyThroughSaveOrANamedAnswer) {
    unsetenv("SCRIBENTA_DEV_OPEN");
    for (const unsigned seed : seeds()) {
        Sequence sequence(seed);
        const std::string failure = sequence.run(60);
        if (failure.empty()) continue;
        ADD_FAILURE() << "seed " << seed << " (replay: SCRIBENTA_SEQUENCE_SEED=" << seed << ")\n"
                      << failure;
        break;
    }
}

}  // namespace
}  // namespace window_test
