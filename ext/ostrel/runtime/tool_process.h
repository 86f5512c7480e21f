#pragma once

// A process the editor runs as a tool. It leads a session and process group
// of its own, so ending it ends the workers it started, and it has no
// terminal: a tool that opens /dev/tty fails instead of being stopped. Its
// standard input is empty, so a tool that asks a question reads end of
// input and goes on by its own rules. However this object ends the tool, it
// ends the whole group; a tool that ends by itself is left to its own rules.

#include <sys/types.h>

#include <QProcess>
#include <QStringList>

namespace Ostrel {

class ToolProcess : public QProcess {
public:
    explicit ToolProcess(QObject* parent);
    // Kills the group of a tool still running, then reaps the tool.
    ~ToolProcess() override;
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    // Starts the tool read-write, as the service always has, and closes the
    // writing side at once; records the tool for the exit hook.
    void start_tool(const QString& program, const QStringList& arguments);

    // The tool's process id, which is its group's; 0 when it never started.
    pid_t group() const { return group_; }

    // Forgets the record once Qt has reaped the tool: its id may then name
    // another process. Qt hands over the output still in the pipe after the
    // reaping and before it reports the state change, so readers call this
    // too.
    void forget_if_reaped();

    // Cuts every connection but the record's own.
    void cut_off();

    // Cuts every connection, asks the group to end now and kills it after a
    // short grace, then deletes this object; returns at once. It belongs to
    // the application object meanwhile, so its owner may go.
    void end_later();

private:
    void watch_reaping();

    pid_t group_ = 0;
    bool recorded_ = false;
};

// Cuts the connections of the tools below `owner` and ends their groups
// together, waiting out one short grace here: at quit, when no timer fires
// any more.
void end_tools_now(const QObject& owner);

}  // namespace Ostrel
