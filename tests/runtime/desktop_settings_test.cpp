#include "ext/ostrel/runtime/desktop_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdlib>
#include <functional>
#include <vector>

#include "ext/ostrel/engine/qt/theme_sources.h"
#include "tests/runtime/service_fixture.h"
#include "tests/support/closed_gate.h"
#include "tests/support/folder_watch.h"
#include "tests/support/limited_child.h"

namespace runtime_test {
namespace {

struct DesktopSettings : testing::Test {
    void SetUp() override {
        QSettings().clear();
        ::unsetenv("OSTREL_THEME");
    }
    void TearDown() override {
        QSettings().clear();
        ::unsetenv("OSTREL_THEME");
    }
};

TEST_F(DesktopSettings, StartupThemeName) {
    EXPECT_EQ(Ostrel::startup_theme_name("Dark (x)"), "Dark (x)");
    Ostrel::persist_active_theme("Light (y)");
    EXPECT_EQ(QSettings().value("themes/active_theme").toString(), "Light (y)");
    EXPECT_EQ(Ostrel::startup_theme_name("Dark (x)"), "Light (y)");
    ::setenv("OSTREL_THEME", "Solar", 1);
    EXPECT_EQ(Ostrel::startup_theme_name("Dark (x)"), "Solar");
    ::setenv("OSTREL_THEME", "", 1);  // set but empty still wins
    EXPECT_EQ(Ostrel::startup_theme_name("Dark (x)"), "");
}

TEST_F(DesktopSettings, StoreValuesPersistUnderStore) {
    Ostrel::persist_store_value("update.skip_version", "1.2.0");
    Ostrel::persist_store_value("update.manifest_url", "https://example.test/m.json");
    Ostrel::persist_store_value("gone", "soon");
    Ostrel::persist_store_value("gone", "");  // an empty value removes the setting
    Ostrel::persist_store_value("a/b", "nested");
    EXPECT_EQ(QSettings().value("store/update.skip_version").toString(), "1.2.0");
    EXPECT_FALSE(QSettings().contains("store/gone"));

    Ostrel::OApp app;
    app.store["update.manifest_url"] = "https://configured.test/latest.json";
    app.store["kept"] = "default";
    Ostrel::restore_store(app);
    // Restored values replace defaults; keys of sub-groups are not read.
    EXPECT_EQ(app.store, (std::map<std::string, std::string>{
                             {"kept", "default"},
                             {"update.manifest_url", "https://example.test/m.json"},
                             {"update.skip_version", "1.2.0"},
                         }));
}

// Every settings write passes the write gate and commits inside it: an
// ending that closes the gate first finds the settings file (and its lock)
// untouched, and one that comes during a slow commit waits for it.
TEST_F(DesktopSettings, EverySettingsWriteWaitsAtAClosedGate) {
    Ostrel::OApp app;
    Ostrel::ThemeSourceRegistry registry(app);
    registry.sources["dir:/themes"] = Ostrel::ThemeSource{"/themes", {}, false};
    struct Write {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Write> writes = {
        {"the theme choice", [] { Ostrel::persist_active_theme("Light (y)"); }},
        {"a store record", [] { Ostrel::persist_store_value("update.last_check", "1"); }},
        {"a store record removed", [] { Ostrel::persist_store_value("update.last_check", ""); }},
        {"the theme folders", [&] { Ostrel::save_theme_dirs(registry); }},
    };
    const QFileInfo file(QSettings().fileName());
    const std::string name = file.fileName().toStdString();
    ASSERT_TRUE(QDir().mkpath(file.absolutePath()));
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        EXPECT_TRUE(test_support::run_limited([&] {
            return test_support::waits_at_closed_gate(file.absolutePath().toStdString(),
                                                      {name, name + ".lock"}, write.run);
        })) << "the settings were written after the ending";
        // With the gate open the watch sees the write (the record removed
        // is the one written before).
        test_support::FolderWatch watch(file.absolutePath().toStdString());
        ASSERT_TRUE(watch.ready());
        write.run();
        EXPECT_TRUE(watch.touched(name));
    }
}

}  // namespace
}  // namespace runtime_test
