#pragma once

// Every file write of the program passes this gate (each write of the safe
// write, a copy into the site, a settings commit), so that the way a process
// ends never cuts one short: while a write is in progress the way out waits
// for it, and once the way out has closed the gate no write starts (it waits
// at the gate while the process ends around it). A file is then never left
// half-committed, nor a temporary file beside it, by the program's own
// ending. A write that reads its file first (an edit's read, change and
// write) holds the gate from its read, so an ending that comes while a slow
// folder answers the read waits for the commit too; and a change of several
// steps (a new project's folder, config and site entry) holds it from its
// first step to its last, so the ending finds it not begun or whole. The
// writes inside either pass freely.
//
// The configuration model and the desktop runtime both reach it, and it
// reaches nothing of theirs.
//
// One lock-free atomic: every function here is async-signal-safe, so a
// signal handler or a watchdog thread may ask at any time.

namespace WriteGate {

// Holds the gate open for the span of one write: enters on construction,
// waiting for good when the gate is closed, and leaves on destruction.
class WriteInProgress {
public:
    WriteInProgress();
    ~WriteInProgress();
    WriteInProgress(const WriteInProgress&) = delete;
    WriteInProgress& operator=(const WriteInProgress&) = delete;
};

// How many writes are in progress now, on any thread.
int writes_in_progress();

// Closes the gate when no write is in progress: true when it is closed, now
// or by an earlier call. A process that is about to end calls it until it
// is true; it never opens again.
bool close_writes_when_idle();

}  // namespace WriteGate
