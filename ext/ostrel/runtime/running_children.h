#pragma once

// The child processes the process service started and has not yet seen end,
// by process id. An exit() or a fatal message inside the event loop leaves
// no loop to end them at quit; the exit hook kills them from this list
// instead. Qt-free, and never destroyed, so an exit hook may use it after
// exit() has destroyed other statics.

#include <sys/types.h>

namespace Ostrel {

// Records a started child; ids of 0 or below are ignored.
void note_child_started(pid_t pid);

// Forgets a child once it has been reaped, or once something else has taken
// over ending it.
void note_child_ended(pid_t pid);

// Whether `pid` is recorded.
bool child_recorded(pid_t pid);

// Whether the child `pid` has been reaped, so that its id may already name
// another process. A child still running, or ended and not yet waited for,
// has not.
bool child_reaped(pid_t pid);

// Sends SIGKILL to every recorded child not yet reaped and forgets them all.
// Safe on any thread, from an exit hook or a fatal message handler.
void kill_running_children();

}  // namespace Ostrel
