#include "ext/ostrel/engine/qt/settings_write.h"

#include "ext/write_gate/write_gate.h"

namespace Ostrel {

void write_settings(const std::function<void(QSettings&)>& change) {
    const WriteGate::WriteInProgress writing;
    QSettings settings;
    change(settings);
    // Committed here, inside the gate, rather than by the destructor or a
    // later event.
    settings.sync();
}

}  // namespace Ostrel
