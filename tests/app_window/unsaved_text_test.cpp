// Unsaved text in a file editor leaves it only through Save, or through
// Discard or Remove in a question that names that editor. Every other way
// the form changes under it (another program's edit and the redraw it
// brings, a list edit, a question answered after the form it was asked on
// was redrawn) keeps the text with the file it was typed for, and the
// editor's status names that file while the form names another.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/fake_services.h"
#include "tests/app_window/window_fixture.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

const std::string kTopics = kProjectPanels + "/Topics Panel";
const std::string kReadme = kProjectPanels + "/Readme Panel";
const std::string kLicense = kProjectPanels + "/License Panel";
const std::string kCancel = kConfirm + "/Body/Actions/Cancel Button";
const std::string kMessageOk = kMessage + "/Body/OK Button";
const std::string kProjectConfig = R"({"slug": "p", "name": "P", "build": {"source_path": "src"}})";

// Steps of a user: a node and the text typed into it, "" for a click.
using Steps = std::vector<std::pair<std::string, std::string>>;

// Adds a fact to the shown project, which redraws its form.
const Steps kAddFact = {{kProjectPanels + "/Project Panel/Add Fact Button", ""},
                        {"App/Add Fact Dialog/Body/Label Editor", "Gamma"},
                        {"App/Add Fact Dialog/Body/Value Editor", "g"},
                        {"App/Add Fact Dialog/Body/Actions/Create Button", ""}};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string json_at(const fs::path& file, const std::string& pointer) {
    const auto doc = nlohmann::json::parse(TempDir::read(file));
    return doc.at(nlohmann::json::json_pointer(pointer)).get<std::string>();
}

// A list entry as its configuration writes it.
struct Entry {
    std::string name;
    std::string file;
};

// A site whose policies are `entries`; `extra` holds more members, each
// followed by a comma.
std::string site_text(const std::vector<Entry>& entries, const std::string& extra) {
    std::string text =
        R"({"format": 1, "title": "S", "projects": [], )" + extra + R"("policies": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        text += std::string(i ? ", " : "") + R"({"slug": ")" + lower(entries[i].name) +
                R"(", "name": ")" + entries[i].name + R"(", "file": ")" + entries[i].file + "\"}";
    }
    return text + "]}\n";
}

// A build manifest whose topics are `entries`.
std::string manifest_text(const std::vector<Entry>& entries, const std::string&) {
    std::string text = R"({"build": {"readme": "README.md", "license": "LICENSE", "topics": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        text += std::string(i ? ", " : "") + R"({"label": ")" + entries[i].name +
                R"(", "source": ")" + entries[i].file + "\"}";
    }
    return text + "]}}\n";
}

class UnsavedText : public Window {
protected:
    // The message on screen as title | text, or "".
    std::string message() const {
        if (hidden(kMessage)) return "";
        return text(kMessage + "/Titlebar/Title") + " | " + text(kMessage + "/Body/Message");
    }
    std::string question() const {
        return hidden(kConfirm) ? "" : text(kConfirm + "/Body/Message");
    }
    // What a change refused for another program's change of `file` says.
    static std::string changed_elsewhere(const fs::path& file) {
        return "Couldn't Save Changes | " + fs::canonical(file).string() +
               " was changed by another program, so the form now shows it as it is on disk. "
               "Make your last change again.";
    }
    void run(const Steps& steps) {
        for (const auto& [node, typed] : steps) {
            if (typed.empty()) {
                click(node);
            } else {
                type(node, typed);
            }
        }
    }
    // Runs the edit queue's write, which must be refused for another
    // program's change (the form is then redrawn), and dismisses its message.
    void refused_edit_redraws() {
        services.advance(500);
        ASSERT_FALSE(hidden(kMessage));
        ASSERT_EQ(text(kMessage + "/Titlebar/Title"), "Couldn't Save Changes");
        click(kMessageOk);
    }
    // Runs the edit queue's write; a refused edit's message is dismissed.
    void write_and_dismiss() {
        services.advance(500);
        if (!hidden(kMessage)) click(kMessageOk);
    }

    FakeServices services{app};
};

// Policies and topics: a list of entries, one shown, its file below.
// The nodes of a set editor's form.
struct SetFields {
    const char* label;  // the entry's name, below the panel
    const char* path;   // its file
};

// How the questions name the editor and the entries.
struct SetWords {
    const char* guard;   // the editor
    const char* remove;  // the Remove question's title
    const char* before;  // its text before the entry's name
    const char* after;   // and after it
    const char* plural;  // the entries, as the switch question names them
};

// Where the list and its entries' files are.
struct SetStore {
    const char* config;  // the file holding the list, below the test folder
    const char* list;    // the list's JSON pointer there
    const char* name;    // an entry's name and file members
    const char* file;    //
    const char* root;    // where entries' files are named from, below the test folder
    const char* status;  // the same, from the configuration's folder, as statuses name files
    const char* subdir;  // the folder of an entry's file, below the root
};

struct SetCase {
    const char* name;
    bool site;
    std::string panel;
    SetFields field;
    SetWords words;
    SetStore store;
    const char* a;        // the entries the configuration starts with
    const char* b;        //
    const char* c;        // one another program adds
    const char* renamed;  // a's file once another program renamed it
    std::string (*text_of)(const std::vector<Entry>&, const std::string&);
};

void PrintTo(const SetCase& c, std::ostream* out) {
    *out << c.name;
}

const SetCase kSets[] = {
    {"Policies",
     true,
     kPolicies,
     {"/Meta Form/Name Field", "/Meta Form/File Field"},
     {"Policies editor", "Remove Policy", "Remove policy '",
      "' from this site? The Markdown file stays on disk.", "policies"},
     {"s/.scribenta-site", "/policies", "name", "file", "s/", "", "policies/"},
     "Privacy",
     "Terms",
     "Cookies",
     "policies/privacy-policy.md",
     site_text},
    {"Topics",
     false,
     kTopics,
     {"/Meta Form/Label Field", "/Meta Form/Source Field"},
     {"Topics editor", "Remove Topic", "Remove topic '",
      "' from this project? The Markdown file stays on disk.", "topics"},
     {"p/src/.scribenta", "/build/topics", "label", "source", "p/src/", "src/", ""},
     "Intro",
     "Usage",
     "Setup",
     "getting-started.md",
     manifest_text}};

// The configuration of one SetCase, opened with its entries a and b, each
// file holding its entry's name in lower case.
class SetFixture : public UnsavedText {
protected:
    std::string node(const std::string& below) const { return set->panel + below; }
    std::string editor() const { return node("/File Editor"); }
    std::string combo() const { return node("/Selector Row/Item Combo"); }
    std::string status() const { return text(node("/File Status Bar/Status Message")); }
    std::string label() const { return app.value(node(set->field.label)); }
    std::string path_field() const { return app.value(node(set->field.path)); }
    std::string selected() const { return app.selection.at(combo()); }

    std::string file(const std::string& name) const {
        return set->store.subdir + lower(name) + ".md";
    }
    Entry entry(const std::string& name) const { return {name, file(name)}; }
    fs::path on_disk(const std::string& named) const { return dir / (set->store.root + named); }
    std::string typed(const std::string& name) const { return lower(name) + " typed"; }
    std::string kept_status(const std::string& name) const {
        return "Unsaved changes to " + std::string(set->store.status) + file(name);
    }
    std::string removal(const std::string& name) const {
        return set->words.before + name + set->words.after;
    }
    std::string closing() const {
        return "The " + std::string(set->words.guard) +
               " has unsaved changes. Closing the window will discard them.";
    }

    void open(const std::string& extra = "") {
        for (const char* name : {set->a, set->b, set->c})
            dir.write(set->store.root + file(name), lower(name));
        dir.write(set->store.config, set->text_of({entry(set->a), entry(set->b)}, extra));
        build((set->site ? dir / set->store.config
                         : dir.write("p/.scribenta-project", kProjectConfig))
                  .string());
    }
    // Another program rewrites the list; returns the file's text.
    std::string outside(const std::vector<Entry>& entries, const std::string& extra = "") {
        const std::string text = set->text_of(entries, extra);
        dir.write(set->store.config, text);
        return text;
    }
    // An edit of the shown entry, which the list changed by another program
    // refuses: the form is redrawn from the files.
    void refused_edit() {
        type(node("/Meta Form/Title Field"), "x");
        services.advance(500);
        ASSERT_FALSE(hidden(kMessage));
        ASSERT_EQ(text(kMessage + "/Titlebar/Title"), "Couldn't Save Changes");
        click(kMessageOk);
    }
    void pick(std::size_t index) { app.dispatch_event(combo(), "select:" + std::to_string(index)); }
    // The entries on disk as "name=file".
    Texts entries_on_disk() const {
        Texts entries;
        const auto doc = nlohmann::json::parse(TempDir::read(dir / set->store.config));
        for (const auto& each : doc.at(nlohmann::json::json_pointer(set->store.list)))
            entries.push_back(each.at(set->store.name).get<std::string>() + "=" +
                              each.at(set->store.file).get<std::string>());
        return entries;
    }
    std::string listed(const Entry& e) const { return e.name + "=" + e.file; }
    void expect_files_untouched() const {
        for (const char* name : {set->a, set->b, set->c})
            EXPECT_EQ(TempDir::read(on_disk(file(name))), lower(name)) << name;
    }

    const SetCase* set = nullptr;
};

class SetEditors : public SetFixture, public testing::WithParamInterface<SetCase> {
protected:
    void SetUp() override {
        SetFixture::SetUp();
        set = &GetParam();
    }
};

// Remove of the entry whose file the text was typed for says it drops the
// text; Cancel keeps both, Remove drops both.
TEST_P(SetEditors, RemoveNamesTheTextOfTheEntryItRemoves) {
    const SetCase& c = GetParam();
    open();
    type(editor(), typed(c.a));
    click(node("/Selector Row/Remove Button"));
    EXPECT_EQ(confirmation(),
              (Texts{c.words.remove,
                     removal(c.a) + " The " + c.words.guard +
                         " has unsaved changes to its file, which will be discarded.",
                     "Remove"}));

    click(kCancel);
    EXPECT_EQ(app.value(editor()), typed(c.a));
    EXPECT_EQ(status(), "Unsaved changes");
    EXPECT_EQ(label(), c.a);
    EXPECT_EQ(entries_on_disk(), (Texts{listed(entry(c.a)), listed(entry(c.b))}));

    click(node("/Selector Row/Remove Button"));
    click(kConfirmButton);
    EXPECT_EQ(entries_on_disk(), Texts{listed(entry(c.b))});
    EXPECT_EQ(label(), c.b);
    EXPECT_EQ(app.value(editor()), lower(c.b));
    EXPECT_EQ(status(), "");
    expect_files_untouched();
    EXPECT_TRUE(app.close_request());
    EXPECT_TRUE(hidden(kConfirm));
}

// Another program removed the entry the text was typed for: the form shows
// another entry, whose Remove leaves the text alone.
TEST_P(SetEditors, RemovingAnotherEntryKeepsTextWhoseEntryWentElsewhere) {
    const SetCase& c = GetParam();
    open();
    pick(1);
    ASSERT_EQ(app.value(editor()), lower(c.b));
    type(editor(), typed(c.b));
    outside({entry(c.a)});
    refused_edit();

    EXPECT_EQ(label(), c.a);
    EXPECT_EQ(app.value(editor()), typed(c.b));
    EXPECT_EQ(status(), kept_status(c.b));

    click(node("/Selector Row/Remove Button"));
    EXPECT_EQ(question(), removal(c.a));
    click(kConfirmButton);
    EXPECT_EQ(entries_on_disk(), Texts{});
    EXPECT_FALSE(hidden(editor()));
    EXPECT_EQ(app.value(editor()), typed(c.b));
    EXPECT_EQ(status(), kept_status(c.b));
    expect_files_untouched();
    EXPECT_FALSE(app.close_request());
    EXPECT_EQ(question(), closing());
}

// Another program renamed the file the text was typed for and put a new
// entry first: the form shows the new one, and removing it keeps the text.
TEST_P(SetEditors, RemovingAnotherEntryKeepsTextWhoseFileWasRenamed) {
    const SetCase& c = GetParam();
    open();
    type(editor(), typed(c.a));
    fs::rename(on_disk(file(c.a)), on_disk(c.renamed));
    outside({entry(c.c), {c.a, c.renamed}, entry(c.b)});
    refused_edit();

    EXPECT_EQ(label(), c.c);
    EXPECT_EQ(path_field(), file(c.c));
    EXPECT_EQ(app.value(editor()), typed(c.a));
    EXPECT_EQ(status(), kept_status(c.a));

    click(node("/Selector Row/Remove Button"));
    EXPECT_EQ(question(), removal(c.c));
    click(kConfirmButton);
    EXPECT_EQ(entries_on_disk(), (Texts{std::string(c.a) + "=" + c.renamed, listed(entry(c.b))}));
    EXPECT_EQ(label(), c.a);
    EXPECT_EQ(path_field(), c.renamed);
    EXPECT_EQ(app.value(editor()), typed(c.a));
    EXPECT_EQ(status(), kept_status(c.a));
    EXPECT_EQ(TempDir::read(on_disk(c.renamed)), lower(c.a));
    EXPECT_FALSE(fs::exists(on_disk(file(c.a))));
    EXPECT_FALSE(app.close_request());
    EXPECT_EQ(question(), closing());
}

// While an entry still names the text's file, the form shows that entry,
// wherever another program moved it.
TEST_P(SetEditors, TheFormFollowsTheTextToItsEntrysNewPlace) {
    const SetCase& c = GetParam();
    open();
    pick(1);
    type(editor(), typed(c.b));
    outside({entry(c.b), entry(c.a)});
    refused_edit();

    EXPECT_EQ(selected(), "0");
    EXPECT_EQ(label(), c.b);
    EXPECT_EQ(path_field(), file(c.b));
    EXPECT_EQ(app.value(editor()), typed(c.b));
    EXPECT_EQ(status(), "Unsaved changes");

    click(node("/File Status Bar/Save Button"));
    EXPECT_EQ(TempDir::read(on_disk(file(c.b))), typed(c.b));
    EXPECT_EQ(status(), "");
}

// Cancel of a switch leaves the combo on the entry the form shows, not on
// the position shown before the redraw nor on the one picked.
TEST_P(SetEditors, CancelOfASwitchLeavesTheComboOnTheEntryShown) {
    const SetCase& c = GetParam();
    open();
    type(editor(), typed(c.a));
    outside({entry(c.c), entry(c.a), entry(c.b)});
    refused_edit();
    ASSERT_EQ(label(), c.a);

    pick(2);
    EXPECT_EQ(confirmation(),
              (Texts{"Discard changes?",
                     "The " + std::string(c.words.guard) + " has unsaved changes. Switching " +
                         c.words.plural + " will discard them.",
                     "Discard"}));
    click(kCancel);
    EXPECT_EQ(selected(), "1");
    EXPECT_EQ(label(), c.a);
    EXPECT_EQ(app.value(editor()), typed(c.a));
}

// A path change asked about before another program's change redrew the
// form: Discard then changes nothing, and says why, whether the text's
// entry went or the redraw moved the form to where it went.
struct LatePathChange {
    const char* name;
    bool moved;  // another program reversed the list; else it dropped the shown entry
};

void PrintTo(const LatePathChange& c, std::ostream* out) {
    *out << c.name;
}

class LatePathChanges : public SetFixture,
                        public testing::WithParamInterface<std::tuple<SetCase, LatePathChange>> {
protected:
    void SetUp() override {
        SetFixture::SetUp();
        set = &std::get<0>(GetParam());
    }
};

TEST_P(LatePathChanges, ChangeNothingAndSayWhy) {
    const SetCase& c = *set;
    const bool moved = std::get<1>(GetParam()).moved;
    open();
    type(editor(), typed(c.a));
    const std::vector<Entry> left =
        moved ? std::vector<Entry>{entry(c.b), entry(c.a)} : std::vector<Entry>{entry(c.b)};
    const std::string on_file = outside(left);
    type(node("/Meta Form/Title Field"), "x");
    type(node(c.field.path), std::string(c.store.subdir) + "other.md");
    ASSERT_EQ(question(), "The " + std::string(c.words.guard) +
                              " has unsaved changes. Changing the path will discard them.");
    ASSERT_NO_FATAL_FAILURE(refused_edit_redraws());
    // The redraw shows the text's entry where it went, or the one left.
    ASSERT_EQ(selected(), moved ? "1" : "0");

    click(kConfirmButton);
    EXPECT_EQ(message(), changed_elsewhere(dir / c.store.config));
    services.advance(500);
    EXPECT_EQ(TempDir::read(dir / c.store.config), on_file);
    Texts listed_left;
    for (const Entry& e : left) listed_left.push_back(listed(e));
    EXPECT_EQ(entries_on_disk(), listed_left);
    EXPECT_FALSE(fs::exists(on_disk(std::string(c.store.subdir) + "other.md")));
    expect_files_untouched();
    EXPECT_EQ(path_field(), file(moved ? c.a : c.b));
    EXPECT_EQ(app.value(editor()), typed(c.a));
    EXPECT_EQ(status(), moved ? "Unsaved changes" : kept_status(c.a));
}

// The same for a switch and a removal: the positions they were asked about
// mean nothing after the redraw.
struct LateAnswer {
    const char* name;
    std::string button;  // the Remove button, or "" to pick the second entry
};

void PrintTo(const LateAnswer& c, std::ostream* out) {
    *out << c.name;
}

class LateAnswers : public SetFixture,
                    public testing::WithParamInterface<std::tuple<SetCase, LateAnswer>> {
protected:
    void SetUp() override {
        SetFixture::SetUp();
        set = &std::get<0>(GetParam());
    }
};

TEST_P(LateAnswers, AQuestionAnsweredAfterARedrawChangesNothing) {
    const SetCase& c = *set;
    const LateAnswer& answer = std::get<1>(GetParam());
    open();
    type(editor(), typed(c.a));
    type(node("/Meta Form/Title Field"), "x");
    if (answer.button.empty()) {
        pick(1);
    } else {
        click(node(answer.button));
    }
    ASSERT_FALSE(hidden(kConfirm));
    const std::string on_file = outside({entry(c.b), entry(c.a)});
    ASSERT_NO_FATAL_FAILURE(refused_edit_redraws());

    click(kConfirmButton);
    EXPECT_EQ(message(), changed_elsewhere(dir / c.store.config));
    services.advance(500);
    EXPECT_EQ(TempDir::read(dir / c.store.config), on_file);
    expect_files_untouched();
    EXPECT_EQ(selected(), "1");
    EXPECT_EQ(label(), c.a);
    EXPECT_EQ(app.value(editor()), typed(c.a));
    EXPECT_EQ(status(), "Unsaved changes");
}

INSTANTIATE_TEST_SUITE_P(Window, SetEditors, testing::ValuesIn(kSets),
                         [](const testing::TestParamInfo<SetCase>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(
    Window, LatePathChanges,
    testing::Combine(testing::ValuesIn(kSets), testing::Values(LatePathChange{"EntryGone", false},
                                                               LatePathChange{"EntryMoved", true})),
    [](const testing::TestParamInfo<std::tuple<SetCase, LatePathChange>>& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

INSTANTIATE_TEST_SUITE_P(
    Window, LateAnswers,
    testing::Combine(testing::ValuesIn(kSets),
                     testing::Values(LateAnswer{"Switch", ""},
                                     LateAnswer{"Remove", "/Selector Row/Remove Button"})),
    [](const testing::TestParamInfo<std::tuple<SetCase, LateAnswer>>& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// Another program shrank the list whose entry the text was typed for; a
// later edit of any list redraws the form and keeps the text.
enum class ListEdit {
    AddPolicy,
    AddHomeSection,
    MoveHomeSection,
    RemoveHomeSection,
    RemoveSocial,
    AddTopic,
    AddFact
};

struct ShrinkCase {
    const char* name;
    ListEdit edit;
    bool emptied;         // another program removed every entry, else the one shown
    const char* changed;  // the file the edit writes, below the test folder
    const char* pointer;  // a member the edit wrote there
    const char* value;    // its value
    bool entries_left;    // the list has entries once the edit is done
};

void PrintTo(const ShrinkCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kSiteLists =
    R"("socials": [{"label": "A", "url": "https://a"}, {"label": "B", "url": "https://b"}],
       "home": {"sections": [{"type": "custom", "id": "news", "label": "News",
                              "body": "/content-fragments/news_home.html"},
                             {"type": "description"}]}, )";

class ShrunkList : public SetFixture, public testing::WithParamInterface<ShrinkCase> {
protected:
    bool site_edit() const {
        const ListEdit e = GetParam().edit;
        return e != ListEdit::AddTopic && e != ListEdit::AddFact;
    }
    void SetUp() override {
        SetFixture::SetUp();
        set = &kSets[site_edit() ? 0 : 1];
    }
    void edit_list() {
        switch (GetParam().edit) {
            case ListEdit::AddPolicy:
                click(kPolicies + "/Selector Row/Add Button");
                type("App/Add Policy Dialog/Body/Name Editor", "New");
                click("App/Add Policy Dialog/Body/Actions/Create Button");
                break;
            case ListEdit::AddHomeSection:
                click(kSitePanels + "/Website Panel/Home Layout/Layout Header/Add Button");
                click("App/Add Section Dialog/Body/Socials Preset");
                break;
            case ListEdit::MoveHomeSection:
                tab_action("homeSections", "home-0", "down");
                break;
            case ListEdit::RemoveHomeSection:
                tab_action("homeSections", "home-0", "remove");
                click(kConfirmButton);
                break;
            case ListEdit::RemoveSocial:
                tab_action("socialCards", "social-0", "remove");
                click(kConfirmButton);
                break;
            case ListEdit::AddTopic:
                click(kTopics + "/Selector Row/Add Button");
                type("App/Add Topic Dialog/Body/Label Editor", "Setup guide");
                click("App/Add Topic Dialog/Body/Actions/Create Button");
                break;
            case ListEdit::AddFact:
                click(kProjectPanels + "/Project Panel/Add Fact Button");
                type("App/Add Fact Dialog/Body/Label Editor", "Gamma");
                type("App/Add Fact Dialog/Body/Value Editor", "g");
                click("App/Add Fact Dialog/Body/Actions/Create Button");
                break;
        }
    }
};

TEST_P(ShrunkList, AListEditKeepsTheText) {
    const ShrinkCase& c = GetParam();
    const std::string extra = site_edit() ? kSiteLists : "";
    open(extra);
    pick(1);
    type(editor(), typed(set->b));
    outside(c.emptied ? std::vector<Entry>{} : std::vector<Entry>{entry(set->a)}, extra);

    edit_list();
    EXPECT_EQ(message(), "");
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(json_at(dir / c.changed, c.pointer), c.value);  // the edit went through
    EXPECT_FALSE(hidden(editor()));
    EXPECT_EQ(app.value(editor()), typed(set->b));
    EXPECT_EQ(status(), kept_status(set->b));
    EXPECT_EQ(TempDir::read(on_disk(file(set->b))), lower(set->b));
    EXPECT_FALSE(app.close_request());
    EXPECT_EQ(question(), closing());
    click(kCancel);

    // Saved, the text no longer holds the editor on screen without entries.
    click(node("/File Status Bar/Save Button"));
    EXPECT_EQ(TempDir::read(on_disk(file(set->b))), typed(set->b));
    EXPECT_EQ(hidden(editor()), !c.entries_left);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ShrunkList,
    testing::Values(ShrinkCase{"AddPolicy", ListEdit::AddPolicy, false, "s/.scribenta-site",
                               "/policies/1/name", "New", true},
                    ShrinkCase{"AddPolicyToNone", ListEdit::AddPolicy, true, "s/.scribenta-site",
                               "/policies/0/name", "New", true},
                    ShrinkCase{"AddHomeSection", ListEdit::AddHomeSection, false,
                               "s/.scribenta-site", "/home/sections/2/type", "socials", true},
                    ShrinkCase{"MoveHomeSection", ListEdit::MoveHomeSection, true,
                               "s/.scribenta-site", "/home/sections/0/type", "description", false},
                    ShrinkCase{"RemoveHomeSection", ListEdit::RemoveHomeSection, false,
                               "s/.scribenta-site", "/home/sections/0/type", "description", true},
                    ShrinkCase{"RemoveSocial", ListEdit::RemoveSocial, true, "s/.scribenta-site",
                               "/socials/0/label", "B", false},
                    ShrinkCase{"AddTopic", ListEdit::AddTopic, false, "p/src/.scribenta",
                               "/build/topics/1/label", "Setup guide", true},
                    ShrinkCase{"AddTopicToNone", ListEdit::AddTopic, true, "p/src/.scribenta",
                               "/build/topics/0/label", "Setup guide", true},
                    ShrinkCase{"AddFact", ListEdit::AddFact, false, "p/.scribenta-project",
                               "/facts/0/label", "Gamma", true}),
    [](const testing::TestParamInfo<ShrinkCase>& info) { return std::string(info.param.name); });

// Another program points the form at another file for an editor holding
// unsaved text. Its status names the text's file until Save, which writes
// that file; then the editor shows the named file, and what is typed next
// goes there.
struct KeptCase {
    const char* name;
    bool site;
    std::string editor;
    std::string status_bar;
    const char* typed_file;  // below the test folder
    const char* named_file;  //
    const char* moved_to;    // where another program moved typed_file, or nullptr
    const char* config;      // the file another program rewrote
    const char* outside;     // its text
    Steps redraw;
    std::string path_field;
    const char* named;   // the path field after the redraw
    const char* status;  // the status then
    const char* own;     // the path naming typed_file again, as the field takes it
};

void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.name;
}

const char* const kSwapped =
    R"({"build": {"readme": "LICENSE", "license": "README.md",
                  "topics": [{"label": "Intro", "source": "intro.md"}]}})";

const KeptCase kKeptCases[] = {
    {"PolicyRenamed",
     true,
     kPolicies + "/File Editor",
     kPolicies + "/File Status Bar",
     "s/policies/privacy.md",
     "s/policies/privacy-policy.md",
     "s/policies/privacy-policy.md",
     "s/.scribenta-site",
     R"({"format": 1, "title": "S", "projects": [], "policies": [{"slug": "privacy",
         "name": "Privacy", "file": "policies/privacy-policy.md"}]})",
     {{kPolicies + "/Meta Form/Title Field", "x"}},
     kPolicies + "/Meta Form/File Field",
     "policies/privacy-policy.md",
     "Unsaved changes to policies/privacy.md",
     "policies/privacy.md"},
    {"TopicRenamed",
     false,
     kTopics + "/File Editor",
     kTopics + "/File Status Bar",
     "p/src/intro.md",
     "p/src/getting-started.md",
     "p/src/getting-started.md",
     "p/src/.scribenta",
     R"({"build": {"readme": "README.md", "license": "LICENSE",
                   "topics": [{"label": "Intro", "source": "getting-started.md"}]}})",
     {{kTopics + "/Meta Form/Title Field", "x"}},
     kTopics + "/Meta Form/Source Field",
     "getting-started.md",
     "Unsaved changes to src/intro.md",
     "intro.md"},
    {"ReadmeSwappedWithLicense", false, kReadme + "/Readme Editor", kReadme + "/Readme Status Bar",
     "p/src/README.md", "p/src/LICENSE", nullptr, "p/src/.scribenta", kSwapped, kAddFact,
     kReadme + "/Path Form/Readme Path Field", "LICENSE", "Unsaved changes to src/README.md",
     "README.md"},
    {"LicenseSwappedWithReadme", false, kLicense + "/License Editor",
     kLicense + "/License Status Bar", "p/src/LICENSE", "p/src/README.md", nullptr,
     "p/src/.scribenta", kSwapped, kAddFact, kLicense + "/Path Form/License Path Field",
     "README.md", "Unsaved changes to src/LICENSE", "LICENSE"},
};

class KeptText : public UnsavedText, public testing::WithParamInterface<KeptCase> {
protected:
    // Types into the case's editor, lets another program point the form
    // elsewhere, and redraws; returns the text's file as first read.
    std::string keep_text_elsewhere() {
        const KeptCase& c = GetParam();
        open_with_files(c.site);
        const std::string original = TempDir::read(dir / c.typed_file);
        type(c.editor, original + " typed");
        if (c.moved_to) fs::rename(dir / c.typed_file, dir / c.moved_to);
        dir.write(c.config, c.outside);
        run(c.redraw);
        write_and_dismiss();
        return original;
    }
    std::string status() const { return text(GetParam().status_bar + "/Status Message"); }
};

TEST_P(KeptText, TheStatusNamesTheTextsFileUntilSaveWritesIt) {
    const KeptCase& c = GetParam();
    const std::string original = keep_text_elsewhere();

    EXPECT_EQ(app.value(c.path_field), c.named);
    EXPECT_EQ(app.value(c.editor), original + " typed");
    EXPECT_EQ(text(c.status_bar + "/Status Message"), c.status);
    EXPECT_FALSE(has(c.status_bar + "/Save Button", "Disabled"));

    const std::string named_text = TempDir::read(dir / c.named_file);
    click(c.status_bar + "/Save Button");
    EXPECT_EQ(TempDir::read(dir / c.typed_file), original + " typed");
    EXPECT_EQ(app.value(c.editor), named_text);
    EXPECT_EQ(text(c.status_bar + "/Status Message"), "");
    EXPECT_TRUE(has(c.status_bar + "/Save Button", "Disabled"));

    type(c.editor, "typed next");
    EXPECT_EQ(text(c.status_bar + "/Status Message"), "Unsaved changes");
    click(c.status_bar + "/Save Button");
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(TempDir::read(dir / c.named_file), "typed next");
    EXPECT_EQ(TempDir::read(dir / c.typed_file), original + " typed");
}

// Typed back to what its file held, the text holds nothing unsaved and
// nothing is asked or written; but typing never moves the editor to another
// file (Undo and Redo would lose the text), so it stays on its file, saying
// which, until the next redraw shows the named file.
TEST_P(KeptText, TextTypedBackStaysOnItsFileUntilTheNextRedraw) {
    const KeptCase& c = GetParam();
    const std::string original = keep_text_elsewhere();
    const std::string named_text = TempDir::read(dir / c.named_file);
    type(c.editor, original);
    EXPECT_EQ(app.value(c.editor), original);
    EXPECT_EQ(status(), "No u" + std::string(c.status).substr(1));
    EXPECT_TRUE(has(c.status_bar + "/Save Button", "Disabled"));
    EXPECT_EQ(TempDir::read(dir / (c.moved_to ? c.moved_to : c.typed_file)), original);

    type(c.editor, original + " again");  // Redo, as it were
    EXPECT_EQ(status(), c.status);
    type(c.editor, original);

    const std::string shell = c.site ? kSite : kProject;
    click(shell + "/View Bar/Text View Tab");
    click(shell + "/View Bar/Editor View Tab");
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(app.value(c.editor), named_text);
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(app.close_request());
}

// The path field named the text's file again: the status says plain
// "Unsaved changes", nothing is asked, and Save writes that file.
TEST_P(KeptText, APathNamingTheTextsFileAgainKeepsIt) {
    const KeptCase& c = GetParam();
    const std::string original = keep_text_elsewhere();
    type(c.path_field, c.own);
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(app.value(c.editor), original + " typed");
    EXPECT_EQ(status(), "Unsaved changes");
    click(c.status_bar + "/Save Button");
    EXPECT_EQ(TempDir::read(dir / c.typed_file), original + " typed");
    EXPECT_EQ(status(), "");
}

INSTANTIATE_TEST_SUITE_P(Window, KeptText, testing::ValuesIn(kKeptCases),
                         [](const testing::TestParamInfo<KeptCase>& info) {
                             return std::string(info.param.name);
                         });

// A kept README or License text gives way to a named file that does not
// exist: the create row then offers that file, as whenever the editor shows
// none.
struct ReleaseCase {
    const char* name;
    std::string panel;
    const char* editor;      // below the panel
    const char* status_bar;  //
    const char* original;    // the text of the editor's file
    const char* outside;     // the manifest another program writes, naming `named`
    const char* named;       // a file that does not exist, below the source root
    const char* not_found;   // the status while the editor shows no file
    bool save;               // the text leaves by Save, else typed back
};

void PrintTo(const ReleaseCase& c, std::ostream* out) {
    *out << c.name;
}

class CreateRowAfterRelease : public UnsavedText,
                              public testing::WithParamInterface<ReleaseCase> {};

TEST_P(CreateRowAfterRelease, OffersTheNamedFile) {
    const ReleaseCase& c = GetParam();
    const std::string editor = c.panel + c.editor;
    const std::string bar = c.panel + c.status_bar;
    open_project_with_files();
    type(editor, "typed");
    dir.write("p/src/.scribenta", c.outside);
    run(kAddFact);
    ASSERT_EQ(app.value(editor), "typed");
    EXPECT_TRUE(hidden(c.panel + "/Create Row"));

    if (c.save) {
        click(bar + "/Save Button");
    } else {
        // Typed back, the text stays until the next redraw.
        type(editor, c.original);
        EXPECT_TRUE(hidden(c.panel + "/Create Row"));
        click(kProject + "/View Bar/Text View Tab");
        click(kProject + "/View Bar/Editor View Tab");
    }
    EXPECT_EQ(text(bar + "/Status Message"), c.not_found);
    EXPECT_TRUE(has(editor, "Locked"));
    EXPECT_FALSE(hidden(c.panel + "/Create Row"));
    EXPECT_EQ(text(c.panel + "/Create Row/Create Button/Label"), std::string("Create ") + c.named);
}

INSTANTIATE_TEST_SUITE_P(
    Window, CreateRowAfterRelease,
    testing::Values(
        ReleaseCase{"ReadmeSaved", kReadme, "/Readme Editor", "/Readme Status Bar", "readme",
                    R"({"build": {"readme": "GUIDE.md", "license": "LICENSE"}})", "GUIDE.md",
                    "README not found", true},
        ReleaseCase{"ReadmeTypedBack", kReadme, "/Readme Editor", "/Readme Status Bar", "readme",
                    R"({"build": {"readme": "GUIDE.md", "license": "LICENSE"}})", "GUIDE.md",
                    "README not found", false},
        ReleaseCase{"LicenseSaved", kLicense, "/License Editor", "/License Status Bar", "license",
                    R"({"build": {"readme": "README.md", "license": "COPYING"}})", "COPYING",
                    "License file not found", true},
        ReleaseCase{"LicenseTypedBack", kLicense, "/License Editor", "/License Status Bar",
                    "license", R"({"build": {"readme": "README.md", "license": "COPYING"}})",
                    "COPYING", "License file not found", false}),
    [](const testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

// A kept text's file outside the configuration's folder is named in full.
TEST_F(UnsavedText, AKeptFileOutsideTheConfigurationsFolderIsNamedInFull) {
    dir.write("shared/README.md", "shared");
    dir.write("p/src/README.md", "readme");
    dir.write("p/src/.scribenta", R"({"build": {"readme": "../../shared/README.md"}})");
    build(dir.write("p/.scribenta-project", kProjectConfig).string());
    const std::string editor = kReadme + "/Readme Editor";
    ASSERT_EQ(app.value(editor), "shared");
    type(editor, "shared typed");
    dir.write("p/src/.scribenta", R"({"build": {"readme": "README.md"}})");
    run(kAddFact);
    EXPECT_EQ(app.value(kReadme + "/Path Form/Readme Path Field"), "README.md");
    EXPECT_EQ(text(kReadme + "/Readme Status Bar/Status Message"),
              "Unsaved changes to " + fs::canonical(dir / "shared/README.md").string());
    click(kReadme + "/Readme Status Bar/Save Button");
    EXPECT_EQ(TempDir::read(dir / "shared/README.md"), "shared typed");
    EXPECT_EQ(app.value(editor), "readme");
}

// The policy's File field takes a path with blanks around it as the path
// without them, as the README, License and topic Source fields and the Add
// Policy dialog do: it names the file shown, which the editor keeps
// showing, with its unsaved text and without a question.
TEST_F(UnsavedText, APolicyFileWithBlanksAroundItNamesTheSameFile) {
    open_site_with_files();
    const std::string editor = kPolicies + "/File Editor";
    const std::string field = kPolicies + "/Meta Form/File Field";
    type(field, "policies/privacy.md ");
    EXPECT_EQ(app.value(editor), "privacy");
    services.advance(500);
    EXPECT_EQ(json_at(dir / "s/.scribenta-site", "/policies/0/file"), "policies/privacy.md");

    type(editor, "privacy typed");
    type(field, " policies/privacy.md");
    EXPECT_TRUE(hidden(kConfirm));
    EXPECT_EQ(app.value(editor), "privacy typed");
    EXPECT_EQ(text(kPolicies + "/File Status Bar/Status Message"), "Unsaved changes");
}

// A new project opens as another configuration: leaving the site asks
// about its unsaved text first, though the project is already registered.
TEST_F(UnsavedText, AddingAProjectAsksBeforeLeavingUnsavedText) {
    open_site_with_files();
    const std::string editor = kPolicies + "/File Editor";
    const std::string dialog = "App/Add Project Dialog/Body";
    const auto add = [&](const char* name) {
        click(kSitePanels + "/Projects Panel/Add Project Button");
        type(dialog + "/Name Editor", name);
        click(dialog + "/Actions/Create Button");
        ASSERT_TRUE(hidden("App/Add Project Dialog"));
    };
    type(editor, "privacy typed");
    add("Nova");
    EXPECT_EQ(confirmation(),
              (Texts{"Discard changes?",
                     "The Policies editor has unsaved changes. Leaving this configuration will "
                     "discard them.",
                     "Discard"}));

    click(kCancel);
    EXPECT_FALSE(hidden(kSite));
    EXPECT_TRUE(hidden(kProject));
    EXPECT_EQ(app.value(editor), "privacy typed");
    EXPECT_EQ(text(kPolicies + "/File Status Bar/Status Message"), "Unsaved changes");
    EXPECT_EQ(tab_ids(), Texts{"config-1"});
    EXPECT_EQ(json_at(dir / "s/.scribenta-site", "/projects/0/config"),
              "./projects/nova/.scribenta-project");
    EXPECT_TRUE(fs::exists(dir / "s/projects/nova/.scribenta-project"));

    add("Orbit");
    ASSERT_FALSE(hidden(kConfirm));
    click(kConfirmButton);
    EXPECT_TRUE(hidden(kSite));
    EXPECT_FALSE(hidden(kProject));
    EXPECT_EQ(tab_ids(), (Texts{"config-1", "config-2"}));
    EXPECT_EQ(tab_field("config-2", "title"), "Orbit");
    EXPECT_EQ(TempDir::read(dir / "s/policies/privacy.md"), "privacy");
}

// Save that can't write says why and keeps everything as typed.
TEST_F(UnsavedText, AFileEditorSaveThatCannotWriteKeepsTheText) {
    open_project_with_files();
    const std::string editor = kReadme + "/Readme Editor";
    const std::string bar = kReadme + "/Readme Status Bar";
    type(editor, "readme typed");
    fs::rename(dir / "p/src", dir / "p/source");
    dir.write("p/.scribenta-project",
              R"({"slug": "p", "name": "P", "build": {"source_path": "source"}})");

    click(bar + "/Save Button");
    ASSERT_FALSE(hidden(kMessage));
    EXPECT_EQ(text(kMessage + "/Titlebar/Title"), "Couldn't Save Changes");
    EXPECT_EQ(text(kMessage + "/Body/Message").rfind("Couldn't save README.md: ", 0), 0u)
        << text(kMessage + "/Body/Message");
    click(kMessageOk);
    EXPECT_EQ(app.value(editor), "readme typed");
    EXPECT_EQ(text(bar + "/Status Message"), "Unsaved changes");
    EXPECT_FALSE(has(bar + "/Save Button", "Disabled"));
    EXPECT_FALSE(fs::exists(dir / "p/src"));
    EXPECT_EQ(TempDir::read(dir / "p/source/README.md"), "readme");
}

TEST_F(UnsavedText, ATextViewSaveThatCannotWriteKeepsTheText) {
    const fs::path config = dir.write("s/.scribenta-site", site_text({}, ""));
    build(config.string());
    const std::string typed = R"({"format": 1, "title": "Typed", "projects": []})";
    click(kSite + "/View Bar/Text View Tab");
    edit_text_view(kSite, typed);
    // Another program leaves a folder where the file was.
    fs::remove(config);
    fs::create_directory(config);

    click(kSite + "/Text Panel/Status Bar/Save Button");
    EXPECT_TRUE(hidden(kConfirm));
    ASSERT_FALSE(hidden(kMessage));
    EXPECT_EQ(text(kMessage + "/Titlebar/Title"), "Couldn't Save Changes");
    EXPECT_EQ(text(kMessage + "/Body/Message").rfind("Couldn't save .scribenta-site: ", 0), 0u)
        << text(kMessage + "/Body/Message");
    click(kMessageOk);
    EXPECT_EQ(app.value(kSite + "/Text Panel/Text Editor"), typed);
    EXPECT_EQ(text(kSite + "/Text Panel/Status Bar/Status Message"), "Unsaved changes");
    EXPECT_FALSE(has(kSite + "/Text Panel/Status Bar/Save Button", "Disabled"));
    EXPECT_TRUE(fs::is_directory(config));
}

// A path typed with blanks around it names the file without them: the
// configuration, the create row and the editor agree on it.
struct BlankCase {
    const char* name;
    std::string panel;
    const char* field;       // below the panel
    const char* editor;      //
    const char* status_bar;  //
    const char* pointer;     // in the manifest
    const char* typed;
    const char* file;      // the path meant, below the source root
    const char* existing;  // the file's text when it exists; nullptr to create it
};

void PrintTo(const BlankCase& c, std::ostream* out) {
    *out << c.name;
}

class BlankPaths : public UnsavedText, public testing::WithParamInterface<BlankCase> {};

TEST_P(BlankPaths, NameTheFileWithoutThem) {
    const BlankCase& c = GetParam();
    open_project_with_files();
    if (c.existing) dir.write(std::string("p/src/") + c.file, c.existing);
    type(c.panel + c.field, c.typed);
    EXPECT_TRUE(hidden(kConfirm));
    services.advance(500);
    EXPECT_EQ(json_at(dir / "p/src/.scribenta", c.pointer), c.file);

    if (c.existing) {
        EXPECT_EQ(app.value(c.panel + c.editor), c.existing);
    } else {
        EXPECT_FALSE(hidden(c.panel + "/Create Row"));
        EXPECT_EQ(text(c.panel + "/Create Row/Create Button/Label"),
                  std::string("Create ") + c.file);
        click(c.panel + "/Create Row/Create Button");
        EXPECT_TRUE(fs::is_regular_file(dir / "p/src" / c.file));
        EXPECT_TRUE(hidden(c.panel + "/Create Row"));
        EXPECT_EQ(app.value(c.panel + c.editor), "");
    }
    type(c.panel + c.editor, "written");
    click(c.panel + c.status_bar + "/Save Button");
    EXPECT_EQ(TempDir::read(dir / "p/src" / c.file), "written");
}

INSTANTIATE_TEST_SUITE_P(
    Window, BlankPaths,
    testing::Values(BlankCase{"Readme", kReadme, "/Path Form/Readme Path Field", "/Readme Editor",
                              "/Readme Status Bar", "/build/readme", "notes.md ", "notes.md",
                              nullptr},
                    BlankCase{"License", kLicense, "/Path Form/License Path Field",
                              "/License Editor", "/License Status Bar", "/build/license",
                              " COPYING", "COPYING", nullptr},
                    BlankCase{"TopicSource", kTopics, "/Meta Form/Source Field", "/File Editor",
                              "/File Status Bar", "/build/topics/0/source", " guides/x.md ",
                              "guides/x.md", "x"}),
    [](const testing::TestParamInfo<BlankCase>& info) { return std::string(info.param.name); });

// Every question about unsaved text names every editor holding some.
struct ShownFile {
    std::string editor;
    const char* file;  // below the test folder
    const char* text;  // what it holds
};

const std::string kSectionEditor = "App/Edit Section Dialog/Body/Editor Group/File Editor";
const ShownFile kReadmeFile{kReadme + "/Readme Editor", "p/src/README.md", "readme"};
const ShownFile kLicenseFile{kLicense + "/License Editor", "p/src/LICENSE", "license"};
const ShownFile kTopicFile{kTopics + "/File Editor", "p/src/intro.md", "intro"};
const ShownFile kPolicyFile{kPolicies + "/File Editor", "s/policies/privacy.md", "privacy"};
const ShownFile kSectionFile{kSectionEditor, "s/content-fragments/news_home.html", "<p>news</p>"};

struct NamesCase {
    const char* name;
    bool site;
    std::vector<ShownFile> typed_in;
    std::vector<ShownFile> untouched;
    const char* have;  // how the questions begin
};

void PrintTo(const NamesCase& c, std::ostream* out) {
    *out << c.name;
}

class EveryEditorNamed : public UnsavedText, public testing::WithParamInterface<NamesCase> {};

TEST_P(EveryEditorNamed, InEveryQuestion) {
    const NamesCase& c = GetParam();
    const std::string shell = c.site ? kSite : kProject;
    open_with_files(c.site);
    if (c.site) tab_action("homeSections", "home-0", "edit");
    for (const ShownFile& each : c.typed_in) type(each.editor, "typed");

    const std::string have = c.have;
    const std::pair<std::function<void()>, std::string> asks[] = {
        {[&] { click(shell + "/View Bar/Text View Tab"); },
         have + " unsaved changes. Switching views will discard them."},
        {[&] { EXPECT_FALSE(app.close_request()); },
         have + " unsaved changes. Closing the window will discard them."},
        {[&] { tab_action("leftTabs", "config-1", "close"); },
         have + " unsaved changes. Leaving this configuration will discard them."},
        {[&] {
             click(kAppTab);
             picked = project("q", "Q");
             click(W + "/App Pane/Home/Open Button");
         },
         have + " unsaved changes. Leaving this configuration will discard them."},
    };
    for (const auto& [ask, expected] : asks) {
        ask();
        EXPECT_EQ(question(), expected);
        click(kCancel);
    }
    tab_action("leftTabs", "config-1", "activate");
    EXPECT_EQ(tab_ids(), Texts{"config-1"});
    EXPECT_FALSE(hidden(shell));
    for (const ShownFile& each : c.typed_in) EXPECT_EQ(app.value(each.editor), "typed");

    click(shell + "/View Bar/Text View Tab");
    click(kConfirmButton);
    click(shell + "/View Bar/Editor View Tab");
    EXPECT_TRUE(hidden(kConfirm));
    for (const auto* files : {&c.typed_in, &c.untouched}) {
        for (const ShownFile& each : *files) {
            EXPECT_EQ(app.value(each.editor), each.text) << each.editor;
            EXPECT_EQ(TempDir::read(dir / each.file), each.text) << each.file;
        }
    }
    EXPECT_TRUE(app.close_request());
}

INSTANTIATE_TEST_SUITE_P(
    Window, EveryEditorNamed,
    testing::Values(NamesCase{"LicenseAndTopics",
                              false,
                              {kLicenseFile, kTopicFile},
                              {kReadmeFile},
                              "The License editor and the Topics editor have"},
                    NamesCase{"ReadmeLicenseAndTopics",
                              false,
                              {kReadmeFile, kLicenseFile, kTopicFile},
                              {},
                              "The README editor, the License editor and the Topics editor have"},
                    NamesCase{"PoliciesAndSectionContent",
                              true,
                              {kPolicyFile, kSectionFile},
                              {},
                              "The Policies editor and the Section content editor have"}),
    [](const testing::TestParamInfo<NamesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace window_test
