#pragma once

// What the Qt benchmarks share: one application on the offscreen platform
// (unless another was asked for), and keys sent as a user types them.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace bench_qt {

// Never destroyed: Qt must not be torn down by static destructors, after
// the platform plugin is gone.
inline QApplication& offscreen_app() {
    static int argc = 1;
    static char name[] = "scribenta-bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline void key_click(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Types "a", or erases it again, so a text keeps its length from one
// iteration to the next.
inline void type_or_erase(QWidget* target, bool erase) {
    if (erase) {
        key_click(target, Qt::Key_Backspace, QString());
    } else {
        key_click(target, Qt::Key_A, QStringLiteral("a"));
    }
}

}  // namespace bench_qt
