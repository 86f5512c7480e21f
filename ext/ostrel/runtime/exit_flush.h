#pragma once

// The store's before_quit also runs when the process ends without leaving
// the event loop: Qt's X11 platform plugin calls exit() when the display's
// connection breaks, and a plugin that meets a lost display with qFatal
// aborts. A Qt message handler and a process exit hook, each installed once
// per process, run it then, as the way out runs it after the loop
// (way_out.h, whose guard runs it first on an exit() of the GUI thread).
// They first end the build tools still running (running_children.h).
//
// It runs at most once per arming, and only on the thread that armed it:
// the store belongs to that thread, which on another thread's exit() may
// still be using it. exit() does not unwind the stack, so the store, owned
// below the event loop, is still whole when the hook runs.

#include "ext/ostrel/engine/oapp.h"

namespace Ostrel {

class ExitFlush {
public:
    // Arms the hook for the store (replacing any store armed before). Call
    // on the GUI thread once before_quit is set.
    explicit ExitFlush(OApp& app);
    // Disarms without running, unless another store was armed since.
    ~ExitFlush();
    ExitFlush(const ExitFlush&) = delete;
    ExitFlush& operator=(const ExitFlush&) = delete;

private:
    OApp* app_;
};

// Disarms and runs the armed store's before_quit; does nothing while none
// is armed or on another thread. What the exit hook and the fatal message
// handler call, and what the event loop's caller calls after the loop. A
// call from inside before_quit (an exit() or qFatal there) finds it
// disarmed.
void run_exit_flush();

}  // namespace Ostrel
