/*
 * Reads and writes the desktop runtime's entries in the default QSettings: the start-up theme
 * name, the "store" group copied into OApp::store, and the two persist hooks. Reads open their own
 * QSettings; writes go through write_settings, whose callback receives the settings object to
 * change.
 */
#include "ext/ostrel/runtime/desktop_settings.h"

#include <QSettings>
#include <QString>
#include <cstdlib>

#include "ext/ostrel/engine/qt/settings_write.h"

namespace Ostrel {

std::string startup_theme_name(const std::string& default_theme) {
    if (const char* chosen = std::getenv("OSTREL_THEME")) return chosen;
    return QSettings()
        .value("themes/active_theme", QString::fromStdString(default_theme))
        .toString()
        .toStdString();
}

void restore_store(OApp& app) {
    QSettings settings;
    settings.beginGroup("store");
    for (const QString& key : settings.childKeys()) {
        // Keys already in OApp::store that have no entry in the settings are left as they are.
        app.store[key.toStdString()] = settings.value(key).toString().toStdString();
    }
}

void persist_store_value(const std::string& key, const std::string& value) {
    const QString name = "store/" + QString::fromStdString(key);
    write_settings([&](QSettings& settings) {
        // An empty value deletes the key rather than storing an empty string, so a value emptied
        // this way is not restored on the next start.
        if (value.empty()) {
            settings.remove(name);
        } else {
            settings.setValue(name, QString::fromStdString(value));
        }
    });
}

void persist_active_theme(const std::string& theme_name) {
    write_settings([&](QSettings& settings) {
        settings.setValue("themes/active_theme", QString::fromStdString(theme_name));
    });
}

}  // namespace Ostrel
