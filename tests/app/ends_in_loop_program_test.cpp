// The editor ended from inside its event loop within the quiet period of an
// edit, as a lost display ends it: the edit is written before the process
// ends. The program is the editor's window, ended by exit(1) or qFatal as
// soon as the typed edit is queued.

#include <gtest/gtest.h>

#include <string>

#include "app/editor_child.h"

namespace {

using EndsInLoopProgram = editor_child::EditorChild;

TEST_F(EndsInLoopProgram, AnEditQueuedJustBeforeTheEndIsWritten) {
    struct Case {
        std::string end_by;
        std::string ended;
    };
    for (const Case& c : {Case{"exit", "exit 1"}, Case{"fatal", "signal 6"}}) {
        SCOPED_TRACE(c.end_by);
        dir.write("site/.scribenta-site", editor_child::kSite);
        editor_child::fs::remove(shot);
        start(ENDS_IN_LOOP_EXE, {"END_BY=" + c.end_by});
        EXPECT_EQ(ending(), c.ended);
        EXPECT_EQ(TempDir::read(config), editor_child::kEdited);
    }
}

}  // namespace
