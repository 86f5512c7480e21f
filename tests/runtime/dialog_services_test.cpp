/*
 * Tests that the runtime's file dialogs open a non-native QFileDialog with the requested title,
 * file mode and accept mode, and report the chosen path, an empty path on cancel, or a save's
 * success through their callbacks. Each picking call blocks in its own modal event loop, so
 * answer_dialog must be called first: it leaves a polling timer that fires inside that loop, finds
 * the dialog and answers it. Every test checks its callback's result right after the call returns,
 * so the result has been delivered by then.
 */
#include "ext/ostrel/runtime/dialog_services.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "tests/runtime/service_fixture.h"

namespace runtime_test {
namespace {

// Answers the next modal file dialog from the event loop it runs.
void answer_dialog(std::function<void(QFileDialog&)> answer) {
    // Heap-allocated and parentless, so it outlives this function and keeps polling until a modal
    // file dialog appears.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Any other active modal widget, or none, is skipped; the timer tries again 10 ms later.
        if (!dialog) return;
        poll->stop();
        // Stopping before answering means only one dialog is answered; deleteLater is used because
        // the timer's own timeout signal is still running.
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start(10);
}

// Chooses `path` and accepts, as a user would. selectFile leaves the name
// field alone while it has the focus, which a busy machine may have given
// it before the first answer: the focus goes first.
void choose(QFileDialog& dialog, const QString& path) {
    // Clearing the focus on whatever widget holds it lets selectFile fill in the name field.
    if (QWidget* focused = dialog.focusWidget()) focused->clearFocus();
    dialog.selectFile(path);
    static_cast<QDialog&>(dialog).accept();
}

// The temporary directory is removed along with each test's fixture.
struct FileDialogs : testing::Test {
    QTemporaryDir dir;
    QString file_path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(FileDialogs, PickModes) {
    // An existing file is there for the ExistingFile modes, though every case cancels.
    QFile(file_path("chosen.txt")).open(QIODevice::WriteOnly);
    struct Case {
        std::string mode;
        QFileDialog::FileMode file_mode;
        QFileDialog::AcceptMode accept_mode;
    };
    // "file" and the empty mode both give ExistingFile with AcceptOpen, and only "save" gives
    // AcceptSave.
    const std::vector<Case> cases = {
        {"dir", QFileDialog::Directory, QFileDialog::AcceptOpen},
        {"save", QFileDialog::AnyFile, QFileDialog::AcceptSave},
        {"file", QFileDialog::ExistingFile, QFileDialog::AcceptOpen},
        {"", QFileDialog::ExistingFile, QFileDialog::AcceptOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode '" + c.mode + "'");
        QString title;
        // Starting at true means a dialog that never gets answered fails the non-native check.
        bool native = true;
        QFileDialog::FileMode file_mode{};
        QFileDialog::AcceptMode accept_mode{};
        answer_dialog([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
            file_mode = dialog.fileMode();
            accept_mode = dialog.acceptMode();
            dialog.reject();
        });
        // Starting at "unset" proves the callback ran and passed the empty path for the cancel.
        std::string result = "unset";
        Ostrel::qt_pick_file({c.mode, "Pick it", "", dir.path().toStdString(), false},
                             [&result](const std::string& path) { result = path; });
        EXPECT_EQ(result, "");  // cancelled
        EXPECT_EQ(title, "Pick it");
        EXPECT_FALSE(native);
        EXPECT_EQ(file_mode, c.file_mode);
        EXPECT_EQ(accept_mode, c.accept_mode);
    }
}

TEST_F(FileDialogs, AcceptedPickGivesTheSelectedPath) {
    const QString chosen = file_path("chosen.txt");
    QFile(chosen).open(QIODevice::WriteOnly);
    answer_dialog([&chosen](QFileDialog& dialog) { choose(dialog, chosen); });
    std::string result;
    // A filter is passed here, unlike in the modes test, and choosing still returns the full path.
    Ostrel::qt_pick_file({"file", "Pick", "Text (*.txt)", dir.path().toStdString(), true},
                         [&result](const std::string& path) { result = path; });
    EXPECT_EQ(result, chosen.toStdString());
}

TEST_F(FileDialogs, SaveWritesTheContentWhole) {
    const QString target = file_path("saved.json");
    answer_dialog([&target](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Save");
        choose(dialog, target);
    });
    // Recording each call shows the callback ran exactly once.
    std::vector<bool> saved;
    Ostrel::save_file_dialog("saved.json", "", "{\"a\": 1}\n",
                             [&saved](bool ok) { saved.push_back(ok); });
    // The callback reported success before the call returned, and the file holds the content byte
    // for byte.
    EXPECT_EQ(saved, std::vector<bool>{true});
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "{\"a\": 1}\n");
}

TEST_F(FileDialogs, CancelledSaveReportsFalse) {
    answer_dialog([](QFileDialog& dialog) { dialog.reject(); });
    std::vector<bool> saved;
    Ostrel::save_file_dialog("x.txt", "", "content", [&saved](bool ok) { saved.push_back(ok); });
    // Cancelling gives one false and nothing else.
    EXPECT_EQ(saved, std::vector<bool>{false});
}

}  // namespace
}  // namespace runtime_test
