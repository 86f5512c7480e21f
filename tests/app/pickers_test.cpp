/*
 * Tests three picker callables against an in-memory Ostrel app. IconPicked copies a chosen icon
 * into the site's images folder, SourceFilePicked writes a picked path relative to the site root
 * into a form field, and SelectSetItem flushes pending edits, stores and selects a new index, then
 * reloads the shell. Each is an aggregate holding the app and shared pointers to the state it
 * writes, so the tests read results through those pointers and the app's text, value and selection
 * maps.
 */
#include <gtest/gtest.h>

#include "app/fake_services.h"
#include "app/pickers.h"
#include "app/set_items.h"
#include "config/temp_dir.h"

namespace Scribenta {
namespace {

TEST(IconPicked, CopiesIntoImagesAndNamesTheIcon) {
    Ostrel::OApp app;
    TempDir dir;
    const auto source = dir.write("downloads/logo.svg", "<svg/>");
    auto edits = std::make_shared<EditState>();
    auto icon = std::make_shared<std::string>();
    const IconPicked picked{&app,
                            edits,
                            icon,
                            "App/D/Body/Icon Row/Icon Hint",
                            (dir / "site/images").string(),
                            ShowMessage{&app}};
    // Returns "" while the message dialog is hidden, otherwise "title | message", so a test can
    // tell whether a pick raised an error.
    const auto message = [&app] {
        return app.hidden.count(kMessageDialog)
                   ? std::string()
                   : app.texts[std::string(kMessageDialog) + "/Titlebar/Title"] + " | " +
                         app.texts[std::string(kMessageDialog) + "/Body/Message"];
    };
    // The dialog starts hidden so only a message shown by a pick makes message() non-empty.
    app.hidden.insert(kMessageDialog);

    // With no config_path set, a valid pick is ignored: nothing is copied and the icon stays
    // empty.
    picked(source.string());  // no configuration shown
    EXPECT_EQ(*icon, "");
    edits->config_path = (dir / "site/.scribenta-site").string();
    picked("");  // cancelled
    EXPECT_EQ(*icon, "");
    EXPECT_EQ(message(), "");
    // A missing source leaves the icon and the hint untouched and shows why the copy failed.
    picked((dir / "downloads/none.svg").string());  // copy fails, and says why
    EXPECT_EQ(*icon, "");
    EXPECT_FALSE(app.texts.count("App/D/Body/Icon Row/Icon Hint"));
    EXPECT_EQ(message(),
              "Couldn't Choose Icon | Couldn't copy none.svg into images: cannot copy "
              "the file (No such file or directory).");

    // On success the icon becomes a site-root path, "/images/logo.svg", the hint shows only the
    // file name, and the bytes are copied.
    picked(source.string());
    EXPECT_EQ(*icon, "/images/logo.svg");
    EXPECT_EQ(app.texts["App/D/Body/Icon Row/Icon Hint"], "logo.svg");
    EXPECT_EQ(TempDir::read(dir / "site/images/logo.svg"), "<svg/>");
}

TEST(SourceFilePicked, WritesARelativePathAndMarksTheField) {
    Ostrel::OApp app;
    struct Flags {
        bool slug_edited = false;
        bool file_edited = false;
    };
    auto flags = std::make_shared<Flags>();
    // The aliasing shared_ptr points at file_edited while sharing ownership of the whole Flags
    // object.
    const SourceFilePicked picked{&app, std::shared_ptr<bool>(flags, &flags->file_edited),
                                  "App/Add Policy Dialog/Body/File Row/File Editor", "/site"};
    // A cancelled pick neither marks the field edited nor creates a value for it.
    picked("");
    EXPECT_FALSE(flags->file_edited);
    EXPECT_FALSE(app.values.count(picked.field_path));
    picked("/site/policies/privacy.md");
    EXPECT_TRUE(flags->file_edited);
    EXPECT_EQ(app.value(picked.field_path), "policies/privacy.md");
    EXPECT_EQ(app.texts[picked.field_path], "policies/privacy.md");
    // A file outside the site root gets a relative path climbing out with "../".
    picked("/elsewhere/terms.md");
    EXPECT_EQ(app.value(picked.field_path), "../elsewhere/terms.md");
}

TEST(SelectSetItem, FlushesStoresSelectsAndReloads) {
    Ostrel::OApp app;
    FakeServices services(app);
    TempDir dir;
    const auto config = dir.write(".scribenta-site", "{}");
    auto edits = std::make_shared<EditState>();
    reset_edit_state(*edits, config.string(), "{}");
    edits->pending["/title"] = "T";
    auto shell = make_shell("App/S");
    int reloads = 0;
    struct Selection {
        std::size_t index = 0;
    };
    auto selection = std::make_shared<Selection>();
    const std::string combo = "App/S/Selector Row/Item Combo";
    app.set_options(combo, {{"0", "Privacy"}, {"1", "Terms"}, {"2", "Cookies"}});
    // Reload runs after the flush and after the index is stored: the file already holds the
    // pending title with "format": 1 added, and the index is 2.
    shell->reload = [&] {
        // The reload sees the flushed file and the new index.
        EXPECT_EQ(TempDir::read(config), "{\n  \"format\": 1,\n  \"title\": \"T\"\n}\n");
        EXPECT_EQ(selection->index, 2u);
        ++reloads;
    };
    const FlushEdits flush{&app, edits, std::make_shared<CurrentShell>()};
    // The callable passed before the shell flushes the pending edits and returns true, so the
    // selection goes ahead.
    const SelectSetItem select{&app,
                               std::shared_ptr<std::size_t>(selection, &selection->index),
                               combo,
                               [flush] {
                                   flush();
                                   return true;
                               },
                               shell,
                               2};
    // One call updates the combo to "2" and reloads once.
    select();
    EXPECT_EQ(app.selection[combo], "2");
    EXPECT_EQ(reloads, 1);
    shell->reload = nullptr;  // the lambda captured locals by reference
}

}  // namespace
}  // namespace Scribenta
