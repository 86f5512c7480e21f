#pragma once

// While the Qt application is being constructed, a display that is gone, or
// goes away, ends the process as an ordinary failure: one line on standard
// error and exit status 1, instead of Qt's abort (its fatal message when it
// can't connect) or a crash inside its X11 plugin (a screen set up while the
// server dies). Nothing of the application exists yet, so nothing needs
// writing; _exit skips the exit handlers of a half-made Qt.
//
// A fatal Qt message, a SIGSEGV, SIGBUS or SIGPIPE, or exit() (as Xlib ends a process
// whose display went away) ends the process with "<name>: lost the display
// <DISPLAY> while starting." and status 1 when the display is demonstrably
// gone. Otherwise a fatal message ends it with "<name>: couldn't start: <Qt's
// message>", a fault meets the action found before, so a real fault still
// crashes as it would, and exit() goes on.
// "Demonstrably gone": as local_display_gone() (local_display.h) tells for
// DISPLAY. Other messages go on as Qt would print them.

#include <string>

#include "ext/ostrel/runtime/local_display.h"

namespace Ostrel {

class StartupGuard {
public:
    // Installs the message handler and the signal handlers; `name` starts
    // the line, and local X servers have their sockets in `socket_dir`. One
    // instance at a time.
    explicit StartupGuard(const std::string& name, const char* socket_dir = kXSocketDir);
    // Restores the handler and the signal actions found.
    ~StartupGuard();
    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;
};

}  // namespace Ostrel
