/*
 * Loads themes from folders of JSON files, lists those folders as the rows of the "themeSources"
 * list and remembers the non-transient ones in the platform settings. install_theme_sources reads
 * the saved folders and the OSTREL_THEME_DIR folder, then installs the app's default row action,
 * which answers "add" by asking the chooser for a folder and "remove" by unregistering that
 * folder's themes. Each add or remove re-saves the persistent folders and rebuilds the rows from
 * the registry, so rows and settings follow one map.
 */
#include "ext/ostrel/engine/qt/theme_sources.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <memory>

#include "ext/ostrel/engine/qt/settings_write.h"

namespace Ostrel {

namespace {

const char* const kListKey = "themeSources";
const char* const kSetting = "themes/directories";

}  // namespace

// A function-local static, so the dialog can be swapped out; the default dialog returns an empty
// string on cancel, which add_theme_dir ignores.
DirectoryChooser& theme_directory_chooser() {
    static DirectoryChooser chooser = [](QWidget* parent, const QString& caption) {
        return QFileDialog::getExistingDirectory(parent, caption, QString(),
                                                 QFileDialog::ShowDirsOnly);
    };
    return chooser;
}

// The key is also the row id, so "remove" finds the folder by row: "/home/me/themes" becomes
// "dir:/home/me/themes".
std::string theme_source_key(const QString& directory) {
    return "dir:" + directory.toStdString();
}

// Walks subfolders too; an unreadable file is skipped, and a file that load_theme_file rejects
// adds no name.
std::vector<std::string> load_theme_dir(OApp& app, const QString& directory) {
    std::vector<std::string> names;
    QDirIterator it(directory, {QStringLiteral("*.json")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        std::string name = app.load_theme_file(std::string(bytes.constData(), bytes.size()));
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

// A transient folder is listed and loaded but never written to the settings.
void add_theme_dir(ThemeSourceRegistry& registry, const QString& directory, bool transient) {
    if (directory.isEmpty()) return;
    const std::string key = theme_source_key(directory);
    // A directory listed already is not read again and keeps its flag.
    if (registry.sources.count(key) != 0) return;
    std::vector<std::string> themes = load_theme_dir(registry.app, directory);
    registry.sources[key] = ThemeSource{directory, std::move(themes), transient};
    if (!transient) save_theme_dirs(registry);
    theme_source_rows(registry);
}

// Rewrites the whole saved list each time, so a removed folder drops out by being absent.
void save_theme_dirs(const ThemeSourceRegistry& registry) {
    QStringList paths;
    for (const auto& [key, source] : registry.sources) {
        if (!source.transient) paths.append(source.path);
    }
    write_settings([&](QSettings& settings) { settings.setValue(kSetting, paths); });
}

void theme_source_rows(ThemeSourceRegistry& registry) {
    std::vector<ListEntry> rows;
    for (const auto& [key, source] : registry.sources) {
        QString label = QFileInfo(source.path).fileName();
        if (label.isEmpty()) label = source.path;  // "/data/themes/" or a root
        rows.push_back(ListEntry{key, {{"label", label.toStdString()}}});
    }
    registry.app.set_rows(kListKey, std::move(rows));
}

void on_theme_source_action(ThemeSourceRegistry& registry, const std::string& list,
                            const std::string& row, const std::string& action) {
    if (list != kListKey) return;
    if (action == "add") {
        // A copy, and none when the seam was emptied: that reads as a cancel.
        const DirectoryChooser choose = theme_directory_chooser();
        if (!choose) return;
        // activeModalWidget may be null, giving the dialog no parent.
        const QString directory =
            choose(QApplication::activeModalWidget(), QStringLiteral("Add Theme Directory"));
        add_theme_dir(registry, directory, false);
    } else if (action == "remove") {
        const auto found = registry.sources.find(row);
        if (found == registry.sources.end()) return;
        // remove_theme keeps the last registered theme; its answer is not needed.
        for (const std::string& theme : found->second.themes) registry.app.remove_theme(theme);
        registry.sources.erase(found);
        save_theme_dirs(registry);
        theme_source_rows(registry);
    }
}

void install_theme_sources(OApp& app) {
    // Shared so the installed handler can own it past this call.
    auto registry = std::make_shared<ThemeSourceRegistry>(app);
    const QStringList saved = QSettings().value(kSetting).toStringList();
    for (const QString& directory : saved) add_theme_dir(*registry, directory, false);
    // Read after the saved folders: if the same folder is saved, it stays persistent, since an
    // existing key keeps its flag.
    if (qEnvironmentVariableIsSet("OSTREL_THEME_DIR")) {
        add_theme_dir(*registry, QString::fromUtf8(qgetenv("OSTREL_THEME_DIR")), true);
    }
    // The handler owns the registry: it lives as long as the handler is installed.
    app.default_row_action = [registry](const std::string& list, const std::string& row,
                                        const std::string& action) {
        on_theme_source_action(*registry, list, row, action);
    };
    // Runs even with no folders, so the list starts empty rather than unset.
    theme_source_rows(*registry);
}

}  // namespace Ostrel
