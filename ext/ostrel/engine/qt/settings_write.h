#pragma once

// Every write of the platform settings (the theme choice, the theme folders,
// the store's records) is made, changed and committed to disk while the
// write gate is held (ext/write_gate/write_gate.h), so the program's ending
// waits for the commit: a slow home folder at a logout neither loses the
// change nor leaves the settings' lock file behind.

#include <QSettings>
#include <functional>

namespace Ostrel {

// Applies `change` to a fresh settings object of the application and
// commits it before returning.
void write_settings(const std::function<void(QSettings&)>& change);

}  // namespace Ostrel
