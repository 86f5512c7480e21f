#pragma once

// The tools the process service started and has not yet seen end. Each tool
// leads a process group of its own, whose id is the tool's process id, so
// ending a tool ends the workers it started too. An exit() or a fatal
// message inside the event loop leaves no loop to end them at quit; the exit
// hook ends them from this list instead.
//
// Everything here is async-signal-safe (a fixed table of atomics, no lock,
// no allocation, no stdio) and Qt-free, and nothing is ever destroyed, so a
// signal handler, a watchdog thread or an exit hook may use it at any time.

#include <sys/types.h>

namespace Ostrel {

// How long a group has to end after SIGTERM before it gets SIGKILL.
inline constexpr int kGroupGraceMs = 300;

// Records a started tool, which leads the group of the same id; ids of 0 or
// below are ignored, and so are tools past the table's room (a few dozen).
void note_child_started(pid_t pid);

// Forgets a tool once it has been reaped, or once something else has taken
// over ending it.
void note_child_ended(pid_t pid);

// Whether `pid` is recorded.
bool child_recorded(pid_t pid);

// Whether the child `pid` has been reaped, so that its id may already name
// another process. A child still running, or ended and not yet waited for,
// has not.
bool child_reaped(pid_t pid);

// Sends the signal to the group `group` leads, or to the leader alone while
// it has not yet made its group and is not reaped.
void signal_process_group(pid_t group, int signal_number);

// Ends these groups together: SIGTERM to each, then, once every leader has
// exited or at most `grace_ms` later, SIGKILL to each. A group that does not
// exist yet (its leader has not yet left this process's group) gets the
// signals by its leader's id while that is not reaped.
void end_process_groups(const pid_t* groups, int count, int grace_ms = kGroupGraceMs);

// Ends every recorded group as end_process_groups does, with one shared
// grace (none when nothing is recorded), and forgets them.
void kill_running_children();

}  // namespace Ostrel
