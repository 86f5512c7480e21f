// Random sequences of what a user and other programs do to a site and its
// project (other programs also while a question waits for its answer, with
// form edits still queued behind it), checked after every step against one
// rule: text typed into a file editor is still in that editor with the file
// it was typed for, or on disk in that file, or was dropped by an answer to
// a question that named the editor. Beside it: no step writes a file, or a
// policy or topic entry, it was not meant to; a clean editor shows the file
// its form names; and closing the window asks while anything is unsaved.
//
// A fixed set of seeds runs every time. SCRIBENTA_SEQUENCE_SEEDS=N runs N
// seeds from 1 (or "A-B", seeds A to B); SCRIBENTA_SEQUENCE_SEED=K runs
// seed K alone. A failing seed
// prints its steps, numbered, in words a person can replay in the program.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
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

// One tracked editor: where it sits and what was typed into it.
struct Tracked {
    std::shared_ptr<FileEditor> editor;
    bool site;  // in the site configurator, else the project's
    // How its own question names its text, beside the name every question
    // about unsaved text uses.
    std::string own_words;
    struct Typed {
        std::string file;
        std::string text;
        bool may_go = false;  // a confirmed question named the editor since
    };
    std::optional<Typed> typed;
};

class Sequence {
public:
    Sequence(unsigned seed) : rng_(seed) {
        services_ = std::make_unique<FakeServices>(app_);
        ctx_ = Scribenta::declare_window(app_);
        write_world();
        // Either may be the one shown first: the last opened.
        std::vector<std::string> configs = {(dir_ / "s/.scribenta-site").string(),
                                            (dir_ / "s/projects/p/.scribenta-project").string()};
        if (coin()) std::swap(configs[0], configs[1]);
        for (const std::string& config : configs) ctx_.configs->open_config_file(config);
        tracked_ = {
            {ctx_.policies_editor, true, {}, {}},
            {ctx_.section_editor, true, "This section's content", {}},
            {ctx_.readme_editor, false, {}, {}},
            {ctx_.license_editor, false, {}, {}},
            {ctx_.topics_editor, false, {}, {}},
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
    // content, and one project with a README, a LICENSE and two topics below
    // its source root "src".
    void write_world() {
        dir_.write("s/.scribenta-site", R"({"format": 1, "title": "S",
            "projects": [{"config": "./projects/p/.scribenta-project"}],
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
    }

    fs::path site_file() const { return dir_ / "s/.scribenta-site"; }
    fs::path project_file() const { return dir_ / "s/projects/p/.scribenta-project"; }
    fs::path source_root() const {
        return dir_ / "s/projects/p" / json_at(project_file(), {"build", "source_path"});
    }
    fs::path manifest_file() const { return source_root() / ".scribenta"; }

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

    // ---- what the window shows
    bool hidden(const std::string& path) const { return app_.hidden.count(path) > 0; }
    std::string text(const std::string& path) const {
        const auto it = app_.texts.find(path);
        return it == app_.texts.end() ? std::string() : it->second;
    }
    bool site_shown() const { return ctx_.configs->shown->kind == Scribenta::kSiteConfig; }
    bool project_p_shown() const {
        return ctx_.configs->shown->kind == Scribenta::kProjectConfig &&
               ctx_.configs->shown->path == fs::canonical(project_file()).string();
    }
    const Scribenta::Shell& shown_shell() const {
        return site_shown() ? *ctx_.site_shell : *ctx_.project_shell;
    }
    bool editor_view() const { return shown_shell().view_mode == "editor"; }
    // The Edit Section dialog is modal: while it is open, the window behind
    // it takes no clicks or typing.
    bool section_open() const { return !hidden(kSection); }
    // The editor is on screen, in the configuration shown, and takes typing.
    bool usable(const Tracked& t) const {
        if (t.site != site_shown() || ctx_.configs->shown->kind == Scribenta::kNoConfig)
            return false;
        if (section_open() != (t.editor == ctx_.section_editor)) return false;
        return editor_view() && !hidden(t.editor->text_key) && t.editor->loaded;
    }

    void click(const std::string& path) { app_.dispatch_event(path, "click"); }
    void type(const std::string& path, const std::string& value) {
        app_.dispatch_event(path, "input:" + value);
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
    // A confirmed question lets go the text of every editor it names.
    void answer(bool confirm) {
        for (int round = 0; round < 6; ++round) {
            if (!hidden(kMessage)) {
                note("told \"" + text(kMessage + "/Body/Message") + "\"; OK");
                click(kOk);
                continue;
            }
            if (hidden(kConfirm)) return;
            if (round == 0 && pick(3) == 0) change_behind_question();
            if (!hidden(kMessage)) continue;
            const std::string message = text(kConfirm + "/Body/Message");
            const std::string label = text(kConfirm + "/Body/Actions/Confirm Button/Label");
            note("asked \"" + message + "\"; " + (confirm ? label : "Cancel"));
            if (confirm) {
                for (Tracked& t : tracked_) {
                    const bool named =
                        message.find(t.editor->name) != std::string::npos ||
                        (!t.own_words.empty() && message.find(t.own_words) != std::string::npos);
                    if (t.typed && named) t.typed->may_go = true;
                }
                click(kConfirmButton);
            } else {
                click(kConfirm + "/Body/Actions/Cancel Button");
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

    // Every policy and topic entry, by kind and slug, as the files hold it.
    using Entries = std::map<std::string, std::string>;
    Entries entries() const {
        Entries found;
        const auto add = [&](const fs::path& file, const std::vector<std::string>& keys,
                             const std::string& kind) {
            const ordered_json doc = member_at(file, keys);
            if (!doc.is_array()) return;
            for (const auto& entry : doc) {
                if (entry.is_object() && entry.contains("slug") && entry["slug"].is_string())
                    found[kind + " " + entry["slug"].get<std::string>()] = entry.dump();
            }
        };
        add(site_file(), {"policies"}, "policy");
        add(manifest_file(), {"build", "topics"}, "topic");
        return found;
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
    // shown, as "policy <slug>" or "topic <slug>"; empty for none.
    std::string shown_entry() const {
        const bool site = site_shown();
        if (!site && !project_p_shown()) return {};
        const std::string combo = (site ? kPolicies : kTopics) + "/Selector Row/Item Combo";
        const auto selected = app_.selection.find(combo);
        if (selected == app_.selection.end() || selected->second.empty()) return {};
        const std::size_t index = std::stoul(selected->second);
        const nlohmann::json* list = shown_list(site);
        if (list == nullptr || index >= list->size()) return {};
        const nlohmann::json& entry = (*list)[index];
        if (!entry.is_object() || !entry.contains("slug") || !entry["slug"].is_string()) return {};
        return (site ? "policy " : "topic ") + entry["slug"].get<std::string>();
    }

    void step() {
        touched_.clear();
        const Files before = snapshot();
        const bool pending = !ctx_.edits->pending.empty() || !ctx_.edits->pending_source.empty();
        if (!pending) meant_.clear();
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
            {&Sequence::type_into_editor, 3, true}, {&Sequence::type_back, 1, true},
            {&Sequence::type_into_field, 3, false}, {&Sequence::pick_entry, 1, false},
            {&Sequence::add_entry, 1, false},       {&Sequence::remove_entry, 1, false},
            {&Sequence::type_path, 2, false},       {&Sequence::save, 1, true},
            {&Sequence::switch_views, 1, false},    {&Sequence::switch_configuration, 1, false},
            {&Sequence::new_project, 1, false},     {&Sequence::outside_change, 2, true},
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

    Tracked* usable_editor() {
        std::vector<Tracked*> usable_ones;
        for (Tracked& t : tracked_) {
            if (usable(t)) usable_ones.push_back(&t);
        }
        return usable_ones.empty() ? nullptr : usable_ones[pick(usable_ones.size())];
    }

    bool type_into_editor(Allowed&) {
        Tracked* t = usable_editor();
        if (t == nullptr) return false;
        const std::string added = word();
        const std::string typed = app_.value(t->editor->text_key) + added;
        log_.push_back("type " + in_quotes(added) + " at the end of the " + t->editor->name);
        type(t->editor->text_key, typed);
        if (Scribenta::editor_is_dirty(app_, *t->editor)) {
            t->typed = Tracked::Typed{t->editor->path, typed};
        } else {
            t->typed.reset();
        }
        return true;
    }

    bool type_back(Allowed&) {
        Tracked* t = usable_editor();
        if (t == nullptr || !Scribenta::editor_is_dirty(app_, *t->editor)) return false;
        log_.push_back("type the " + t->editor->name + "'s text back to its file's");
        type(t->editor->text_key, t->editor->saved_text);
        t->typed.reset();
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
        } else if (project_p_shown() && editor_view()) {
            if (!hidden(kTopics + "/Meta Form")) {
                fields.push_back(kTopics + "/Meta Form/Label Field");
                fields.push_back(kTopics + "/Meta Form/Title Field");
            }
        }
        if (fields.empty()) return false;
        const std::string field = fields[pick(fields.size())];
        const std::string value = app_.value(field) + "x";
        log_.push_back("type \"" + value + "\" into " + field.substr(field.find("Panels/") + 7));
        if (field.find("/Meta Form/") != std::string::npos) meant_.insert(shown_entry());
        type(field, value);
        allowed.configs = true;
        // Half the time the next step comes before the edit is written.
        if (coin()) settle();
        return true;
    }

    bool pick_entry(Allowed& allowed) {
        const std::string combo = site_shown() ? kPolicies + "/Selector Row/Item Combo"
                                               : kTopics + "/Selector Row/Item Combo";
        if (!editor_view() || !(site_shown() || project_p_shown())) return false;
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
        } else if (project_p_shown()) {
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
        if (!editor_view() || !(site_shown() || project_p_shown()) || hidden(button)) return false;
        log_.push_back(std::string("click Remove (") + (site_shown() ? "policy" : "topic") + ")");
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
        } else if (project_p_shown()) {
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
        if (field.find("/Meta Form/") != std::string::npos) meant_.insert(shown_entry());
        type(field, value);
        allowed.configs = true;
        answer_and_settle();
        return true;
    }

    bool save(Allowed& allowed) {
        Tracked* t = usable_editor();
        if (t == nullptr || !Scribenta::editor_is_dirty(app_, *t->editor)) return false;
        log_.push_back("click Save of the " + t->editor->name);
        allowed.saved = t->editor->path;  // recreated when it went away
        const std::string written = app_.value(t->editor->text_key);
        const std::string file = t->editor->path;
        const std::string bar = t->editor->save_key;
        click(bar);
        answer_and_settle();
        if (std::error_code ec; fs::exists(file, ec) && TempDir::read(file) == written &&
                                t->typed && t->typed->file == file && t->typed->text == written) {
            t->typed.reset();
        }
        return true;
    }

    bool switch_views(Allowed&) {
        if (ctx_.configs->shown->kind == Scribenta::kNoConfig) return false;
        const std::string base = site_shown() ? kSite : kProject;
        const bool to_text = editor_view();
        log_.push_back(std::string("click the ") + (to_text ? "Text" : "Editor") + " View Tab");
        click(base + (to_text ? "/View Bar/Text View Tab" : "/View Bar/Editor View Tab"));
        answer_and_settle();
        return true;
    }

    bool switch_configuration(Allowed&) {
        const auto& open = ctx_.configs->open;
        if (open.size() < 2) return false;
        const auto& target = open[pick(open.size())];
        if (target.id == ctx_.configs->shown->id) return false;
        log_.push_back("click the left tab \"" + target.name + "\"");
        ctx_.configs->on_config_tab_action("leftTabs", target.id, "activate");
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
            app_.row_action_handlers.at("homeSections")("homeSections", "home-0", "down");
        } else if (project_p_shown()) {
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
        for (const Ostrel::ListEntry& row : app_.rows["homeSections"]) {
            const auto title = row.fields.find("title");
            if (!row.fields.count("custom") || title == row.fields.end()) continue;
            log_.push_back("click Edit on the home section \"" + title->second + "\"");
            app_.row_action_handlers.at("homeSections")("homeSections", row.id, "edit");
            return true;
        }
        return false;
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
        if (!project_p_shown() || !editor_view()) return false;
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

    // Closing asks exactly while something is unsaved; the test cancels.
    bool try_closing(Allowed&) {
        log_.push_back("close the window");
        const bool unsaved =
            !ctx_.configs->unsaved().editors.empty() || ctx_.configs->unsaved().text_view;
        const bool closes = app_.close_request();
        // Edits that could not be written keep the window with a message.
        const bool told = !closes && hidden(kConfirm) && !hidden(kMessage);
        if (!told && closes == unsaved)
            fail("closing the window asked " + std::string(closes ? "nothing" : "something") +
                 (unsaved ? " with unsaved text" : " with nothing unsaved"));
        answer(false);
        return true;
    }

    // Another program: renames a policy's or topic's file with its entry,
    // inserts, removes or reorders entries, swaps README and LICENSE, changes
    // the home section's content, or moves the source folder.
    bool outside_change(Allowed& allowed) {
        allowed.outside = true;
        ordered_json site = ordered_json::parse(TempDir::read(site_file()), nullptr, false);
        ordered_json manifest = ordered_json::parse(TempDir::read(manifest_file()), nullptr, false);
        if (!site.is_object() || !manifest.is_object()) return false;
        ordered_json& policies = site["policies"];
        ordered_json& topics = manifest["build"]["topics"];
        if (!policies.is_array() || !topics.is_array()) return false;
        // Mostly the lists of the configuration shown, where a redraw follows.
        const bool on_policies = pick(5) == 0 ? !site_shown() : site_shown();
        ordered_json& list = on_policies ? policies : topics;
        const char* key = on_policies ? "file" : "source";
        const fs::path base = on_policies ? site_file().parent_path() : source_root();
        const std::string what = on_policies ? "policies" : "topics";
        switch (pick(7)) {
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
                               what + " entry");
                break;
            }
            case 1: {  // a new entry first
                const std::string name = "O" + std::to_string(++counter_);
                const std::string file = on_policies ? "policies/" + name + ".md" : name + ".md";
                dir_.write(fs::relative(base / file, dir_.path()).string(), name + "\n");
                touched_.push_back(base / file);
                ordered_json entry = {
                    {"slug", name}, {on_policies ? "name" : "label", name}, {key, file}};
                list.insert(list.begin(), entry);
                log_.push_back("another program inserts " + what + " entry \"" + name + "\" first");
                break;
            }
            case 2: {
                if (list.empty()) return false;
                const std::size_t i = pick(list.size());
                log_.push_back("another program removes " + what + " entry " + std::to_string(i));
                list.erase(i);
                break;
            }
            case 3: {
                if (list.size() < 2) return false;
                log_.push_back("another program reverses the " + what);
                std::reverse(list.begin(), list.end());
                break;
            }
            case 4: {  // a checkout that swaps the README and the LICENSE
                ordered_json& build = manifest["build"];
                const ordered_json readme = build.value("readme", ordered_json(""));
                build["readme"] = build.value("license", ordered_json(""));
                build["license"] = readme;
                log_.push_back("another program swaps readme and license in the manifest");
                touched_.push_back(manifest_file());
                dir_.write(fs::relative(manifest_file(), dir_.path()).string(), manifest.dump(2));
                return true;
            }
            case 5: {  // a checkout that changes the home section's content
                const fs::path file = site_file().parent_path() / "content-fragments/hello.html";
                if (!fs::exists(file)) return false;
                const std::string content = TempDir::read(file) + "<p>elsewhere</p>\n";
                dir_.write(fs::relative(file, dir_.path()).string(), content);
                touched_.push_back(file);
                log_.push_back("another program adds a line to content-fragments/hello.html");
                return true;
            }
            default: {  // git mv of the source folder, and source_path
                ordered_json project =
                    ordered_json::parse(TempDir::read(project_file()), nullptr, false);
                if (!project.is_object() || !project["build"].is_object()) return false;
                const std::string from = project["build"].value("source_path", "");
                if (from.empty()) return false;
                const std::string to = from == "src" ? "source" : "src";
                if (fs::exists(project_file().parent_path() / to)) return false;
                fs::rename(project_file().parent_path() / from, project_file().parent_path() / to);
                touched_.insert(touched_.end(),
                                {project_file(), project_file().parent_path() / from,
                                 project_file().parent_path() / to});
                project["build"]["source_path"] = to;
                dir_.write(fs::relative(project_file(), dir_.path()).string(), project.dump(2));
                log_.push_back("another program moves the source folder " + from + " to " + to +
                               " and its source_path");
                return true;
            }
        }
        touched_.push_back(on_policies ? site_file() : manifest_file());
        if (on_policies) {
            dir_.write("s/.scribenta-site", site.dump(2));
        } else {
            dir_.write(fs::relative(manifest_file(), dir_.path()).string(), manifest.dump(2));
        }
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
        if (!site && !project_p_shown()) return;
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

    void check(const Files& before, const Allowed& allowed) {
        if (!hidden(kConfirm)) fail("a question was left open");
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
        check_shown_entry();
        // A form edit lands in the entry it was typed for, or nowhere.
        const Entries now = entries();
        for (const auto& [entry, content] : entries_before_) {
            const auto after = now.find(entry);
            if (after != now.end() && after->second != content && !meant_.count(entry))
                fail("the " + entry +
                     " entry was changed by an edit meant for another: " + after->second);
        }
        for (Tracked& t : tracked_) {
            const FileEditor& e = *t.editor;
            const bool dirty = Scribenta::editor_is_dirty(app_, e);
            if (!dirty && e.path != e.named) {
                fail("the clean " + e.name + " shows " + e.path + " while its form names " +
                     e.named);
            }
            if (dirty && e.path != e.named &&
                text(e.status_key).rfind("Unsaved changes to ", 0) != 0) {
                fail("the " + e.name + " keeps text of " + e.path + " under the status \"" +
                     text(e.status_key) + "\"");
            }
            if (!t.typed) continue;
            const bool in_editor =
                e.path == t.typed->file && app_.value(e.text_key) == t.typed->text;
            std::error_code ec;
            const bool on_disk =
                fs::exists(t.typed->file, ec) && TempDir::read(t.typed->file) == t.typed->text;
            // Text on disk in its file is saved, whoever wrote it there.
            if (on_disk || (!in_editor && t.typed->may_go)) {
                t.typed.reset();
            } else if (in_editor) {
                t.typed->may_go = false;
            } else {
                fail("the text " + in_quotes(t.typed->text) + " typed into the " + e.name +
                     " for " + t.typed->file + " is gone: the editor holds " + e.path + " with " +
                     in_quotes(app_.value(e.text_key)));
            }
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
