#pragma once

// While the Qt application is being constructed, a display that is gone, or
// goes away, ends the process as an ordinary failure: one line on standard
// error and exit status 1, instead of Qt's abort (its fatal message when it
// can't connect) or a crash inside its X11 plugin (a screen set up while the
// server dies). Nothing of the application exists yet, so nothing needs
// writing; _exit skips the exit handlers of a half-made Qt.
//
// A fatal Qt message ends the process with "<name>: lost the display
// <DISPLAY> while starting: <Qt's first line>" when the display is
// demonstrably gone, else with "<name>: couldn't start: <Qt's message>". A
// SIGSEGV or SIGBUS ends it with "<name>: lost the display <DISPLAY> while
// starting." only when the display is demonstrably gone; any other one meets
// the action found before, so a real fault still crashes as it would.
// "Demonstrably gone": DISPLAY names a local X display (":N", ":N.S",
// "unix:N") and neither its abstract nor its file socket accepts a
// connection. Other messages go on as Qt would print them.

#include <string>

namespace Ostrel {

class StartupGuard {
public:
    // Installs the message handler and the signal handlers; `name` starts
    // the line. One instance at a time.
    explicit StartupGuard(const std::string& name);
    // Restores the handler and the signal actions found.
    ~StartupGuard();
    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;
};

// Whether the local X display that `display` names (DISPLAY's form) refuses
// connections on both its sockets; false for any other form. Async-signal-
// safe.
bool local_display_gone(const char* display);

}  // namespace Ostrel
