#include "ext/ostrel/runtime/tool_process.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <vector>

#include "ext/ostrel/runtime/running_children.h"

namespace Ostrel {

ToolProcess::ToolProcess(QObject* parent) : QProcess(parent) {
    // In the child between fork and exec; setsid() is async-signal-safe.
    setChildProcessModifier([] { ::setsid(); });
    watch_reaping();
}

ToolProcess::~ToolProcess() {
    // QProcess waits for the tool it kills; nothing may hear of that end.
    disconnect();
    if (state() != QProcess::NotRunning) {
        signal_process_group(group_, SIGKILL);
        // Reaped here, so QProcess finds nothing left to warn about.
        waitForFinished(3000);
    }
    if (recorded_) note_child_ended(group_);
}

void ToolProcess::start_tool(const QString& program, const QStringList& arguments) {
    start(program, arguments, QIODevice::ReadWrite);
    // Nothing ever writes to a tool: an empty standard input, not one that
    // never ends.
    closeWriteChannel();
    group_ = static_cast<pid_t>(processId());
    // An exit() inside the loop leaves no quit to end it at.
    if (group_ > 0 && state() != QProcess::NotRunning) {
        note_child_started(group_);
        recorded_ = true;
    }
}

void ToolProcess::forget_if_reaped() {
    if (!recorded_) return;
    if (state() != QProcess::NotRunning && !child_reaped(group_)) return;
    note_child_ended(group_);
    recorded_ = false;
}

void ToolProcess::watch_reaping() {
    // First of all handlers: Qt reports the reaping by this change, ahead of
    // the finished signal and the errors.
    connect(
        this, &QProcess::stateChanged, this,
        [this](QProcess::ProcessState state) {
            if (state == QProcess::NotRunning) forget_if_reaped();
        },
        Qt::DirectConnection);
}

void ToolProcess::cut_off() {
    disconnect();
    watch_reaping();
}

void ToolProcess::end_later() {
    cut_off();
    if (state() == QProcess::NotRunning) {
        deleteLater();
        return;
    }
    signal_process_group(group_, SIGTERM);
    setParent(QCoreApplication::instance());
    // Unconditionally: a leader that obeyed may leave workers that did not.
    QTimer::singleShot(kGroupGraceMs, this, [this] {
        signal_process_group(group_, SIGKILL);
        deleteLater();
    });
}

void end_tools_now(const QObject& owner) {
    std::vector<pid_t> groups;
    for (QProcess* process : owner.findChildren<QProcess*>()) {
        auto* tool = dynamic_cast<ToolProcess*>(process);
        if (!tool) continue;
        tool->cut_off();
        if (tool->state() != QProcess::NotRunning) groups.push_back(tool->group());
    }
    end_process_groups(groups.data(), static_cast<int>(groups.size()));
}

}  // namespace Ostrel
