#pragma once

// Every way out of a run takes one ordered, bounded path: the queued edits
// are written (the exit flush), the running build tools are ended, helper
// threads get a short wait, and the process ends with the status of the way
// out it took. When a helper thread is still busy after its wait (the media
// warm-up inside a plugin load or a sound server's connection), the process
// ends at once, without destroying anything that thread may still use.
//
// A watchdog thread bounds what follows the flush: once a way out is taken,
// the process ends by its deadline whatever still holds it (Qt's thread pool
// waiting out a name lookup, a main thread that never reaches its event
// loop). No ending ever cuts a file write short: the deadline waits while a
// write of the safe write is in progress (a Save committing on a slow disk,
// the flush's own writes) and then counts from that write's end, so the
// path still runs after it; the process ends only once the write gate is
// closed (ext/write_gate/write_gate.h), so no write starts while it ends.
//
// The ways out and who takes the path for each:
// - the event loop ends (the close button, Quit, a quit signal): the caller
//   of the loop, with leave_loop();
// - exit() on the GUI thread (the display's connection lost, the return from
//   main): a thread-local guard armed by arm_exit_path(), which runs before
//   exit() destroys anything and learns the status from an exit handler;
// - a quit signal: quit_signals, which leaves the loop and arms the deadline,
//   or, before any window was shown, ends the process at once (once no
//   file write is in progress);
// - a fatal Qt message: exit_flush's message handler, before Qt aborts.

namespace Ostrel {

// How a run ends: by a quit signal's default action when `signal` is set,
// else with the exit status.
struct Ending {
    int status = 0;
    int signal = 0;
};

// How long the running tools, the helper threads and the teardown together
// may hold the process once the flush is written; also how long a way out
// has after a write that held its deadline.
inline constexpr int kWayOutBudgetMs = 2000;
// How long a helper thread gets to end after it was asked to stop.
inline constexpr int kHelperWaitMs = 1000;

// Starts the watchdog, once per process. Call from ordinary code before
// anything may arm a deadline from a signal handler.
void prepare_way_out();

// Whether the main window is up: while it is, a quit signal leaves the
// event loop, and may find a typed edit waiting. Before it is shown, and once
// the way out wrote what was waiting, nothing typed can be.
void set_window_shown(bool shown);
bool window_shown();

// Ends the process by `ending` within `ms` from now, unless disarmed first.
// Async-signal-safe; a later call replaces the deadline and the ending.
void arm_deadline(const Ending& ending, int ms);
// Back to idle: a run that returned normally (tests run several in one
// process).
void disarm_deadline();

// Waits for the file writes in progress on other threads and closes the
// write gate, then ends the running tools, then the process by `ending`.
// Async-signal-safe; from a signal handler, call it only once
// WriteGate::close_writes_when_idle() is true, as the write it interrupted
// could never end.
[[noreturn]] void end_now(const Ending& ending);

// After the event loop: the exit flush, the running tools, the helpers'
// wait (ending the process at once when one is still busy), then the
// deadline armed for the teardown the caller does next. Call on the GUI
// thread.
void leave_loop(const Ending& ending);

// Makes exit() on the calling thread, the GUI thread, take the path. Call
// once the store's exit flush is armed.
void arm_exit_path();

}  // namespace Ostrel
