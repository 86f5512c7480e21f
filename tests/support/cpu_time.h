#pragma once

// CPU time for tests that compare the cost of one input at two sizes. The
// calling thread's clock counts none of what other programs on a busy
// machine take, and keeps counting finely under a CPU limit, where the
// process clock only moves at scheduler ticks.

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <limits>

namespace test_support {

inline double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The least CPU time of `runs` runs of `body`: the run least disturbed by
// other work.
template <typename Body>
double least_cpu_seconds(int runs, Body&& body) {
    double least = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const double start = thread_cpu_seconds();
        body();
        least = std::min(least, thread_cpu_seconds() - start);
    }
    return least;
}

// While it lives, memory the program frees stays with the process, so a run
// that follows an unmeasured first one reuses pages already touched instead
// of faulting in fresh ones. Left alone, the allocator maps each big block
// anew and hands it back on free, but keeps smaller ones: the larger of two
// inputs is then measured with its page faults and the smaller without,
// and on a busy machine the faults can cost several times the work itself.
// The sanitizer's allocator ignores these settings; there every run of
// either size maps fresh pages.
class FreedMemoryKept {
public:
    FreedMemoryKept() {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    ~FreedMemoryKept() {
        // The allocator's defaults, and what was kept goes back.
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
        malloc_trim(0);
    }
    FreedMemoryKept(const FreedMemoryKept&) = delete;
    FreedMemoryKept& operator=(const FreedMemoryKept&) = delete;
};

}  // namespace test_support
