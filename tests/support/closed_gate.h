#pragma once

// Whether a write waits at a closed write gate before it touches its files,
// which no state of the program shows: the folder's watch does.

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "ext/write_gate/write_gate.h"
#include "tests/support/folder_watch.h"

namespace test_support {

// Closes the write gate for good (so only in a child of run_limited), starts
// `write` on a thread of its own and tells whether, 300 ms on, it has opened
// or created none of `names` in `folder`. The thread is left waiting at the
// gate; the child's end takes it along.
inline bool waits_at_closed_gate(const std::filesystem::path& folder,
                                 std::initializer_list<std::string> names,
                                 const std::function<void()>& write) {
    FolderWatch watch(folder);
    if (!watch.ready() || !WriteGate::close_writes_when_idle()) return false;
    std::thread(write).detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const std::string& name : names) {
        if (watch.touched(name)) return false;
    }
    return true;
}

}  // namespace test_support
