#pragma once

// The steps of run_desktop that need no window, each testable alone.

#include <QIcon>
#include <string>

#include "ext/ostrel/engine/oapp.h"
#include "ext/ostrel/runtime/desktop_app.h"

namespace Ostrel {

// The start-up text on standard error when no theme could be loaded.
inline constexpr const char* kInitFailure = "Ostrel: failed to initialize (themes/styles/theme).\n";

// "update.manifest_url", "update.platform_key" and "update.check_hours" in
// the store, when a manifest address is configured.
void write_update_defaults(OApp& app, const DesktopAppConfig& config);

// The window size from OSTREL_WIDTH and OSTREL_HEIGHT (1000 x 700 when unset
// or not a number) and its minimum: the smaller of the size and 360 x 240,
// at least 1 x 1.
struct WindowGeometry {
    int width = 1000;
    int height = 700;
    int min_width = 360;
    int min_height = 240;
};
WindowGeometry window_geometry_from_env();

// The window icon at 16 to 256 pixels: a ".png" logo (any case) from the
// icon folders, scaled; any other name rendered from its SVG icon. Empty when
// the logo cannot be found or read.
QIcon window_icon_for(const std::string& logo);

// Starts the thread "ostrel-mm-warmup", which loads the multimedia back end
// once so the first video does not stall the window. It ends after 1500 ms,
// or within 50 ms of being asked to stop, and the GUI thread then joins it.
// Quitting asks it to stop. A warm-up of an earlier run in this process that
// is still busy after a short wait keeps its thread, and none is started.
// Call on the GUI thread, with the Qt application running.
void start_multimedia_warmup();

// Asks the warm-up to stop; returns at once.
void stop_multimedia_warmup();

// Waits up to `ms` for the warm-up's body to end and joins its thread: true
// when none runs any more, false when it is still busy.
bool await_multimedia_warmup(int ms);

}  // namespace Ostrel
