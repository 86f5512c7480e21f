#include "ext/write_gate/write_gate.h"

#include <time.h>

#include <atomic>

namespace WriteGate {
namespace {

// The count of writes in progress, with one bit for the closed gate: closing
// and entering each take one compare-and-swap, so no write can slip in
// between the count found empty and the gate closed.
constexpr int kClosed = 1 << 30;
std::atomic<int> g_gate{0};
static_assert(std::atomic<int>::is_always_lock_free);

[[noreturn]] void wait_for_the_end() {
    for (;;) {
        timespec pause{1, 0};
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace

WriteInProgress::WriteInProgress() {
    int now = g_gate.load();
    do {
        if (now & kClosed) wait_for_the_end();
    } while (!g_gate.compare_exchange_weak(now, now + 1));
}

WriteInProgress::~WriteInProgress() {
    g_gate.fetch_sub(1);
}

int writes_in_progress() {
    return g_gate.load() & ~kClosed;
}

bool close_writes_when_idle() {
    int idle = 0;
    return g_gate.compare_exchange_strong(idle, kClosed) || idle == kClosed;
}

}  // namespace WriteGate
