// The editor ended by SIGTERM, SIGINT or SIGHUP within the quiet period of
// an edit: the edit is written before the process ends by that signal. The
// real program runs; the test sends the signal as soon as its first
// screenshot appears, right after which it types into the Title field.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>

#include "app/editor_child.h"

namespace {

using editor_child::kEdited;
using editor_child::kSite;

using QuitSignalProgram = editor_child::EditorChild;

TEST_F(QuitSignalProgram, AnEditTypedJustBeforeTheSignalIsWrittenAndTheProcessEndsByIt) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        dir.write("site/.scribenta-site", kSite);
        editor_child::fs::remove(shot);
        start(SCRIBENTA_EXE);
        ::kill(pid, sig);
        EXPECT_EQ(ending(), "signal " + std::to_string(sig));
        EXPECT_EQ(TempDir::read(config), kEdited);
    }
}

TEST_F(QuitSignalProgram, AHangupIgnoredAtStartStaysIgnored) {
    start(SCRIBENTA_EXE, {}, true);
    ::kill(pid, SIGHUP);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(ending(), "signal " + std::to_string(SIGTERM));
    EXPECT_EQ(TempDir::read(config), kEdited);
}

}  // namespace
