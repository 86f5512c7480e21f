#include "ext/ostrel/runtime/process_service.h"

#include <signal.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "ext/ostrel/runtime/running_children.h"
#include "tests/runtime/service_fixture.h"

namespace runtime_test {
namespace {

// Writes an executable shell script.
QString write_script(const QString& path, const QByteArray& body) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Waits until the file named by the argument exists.
QByteArray gate(const char* argument) {
    return QByteArray("while [ ! -e \"") + argument + "\" ]; do sleep 0.01; done\n";
}

void touch(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
}

// One run's deliveries, with the after-callbacks of the store interleaved.
struct Deliveries {
    Strings lines;
    std::vector<int> exits;
};

struct ProcessService : ServiceTest {
    QTemporaryDir dir;

    void SetUp() override {
        ServiceTest::SetUp();
        Ostrel::install_qt_process(*app);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void start(Deliveries& run, const std::vector<std::string>& argv) {
        app->run_process(
            argv,
            [this, &run](const std::string& line) {
                run.lines.push_back(line);
                log.push_back("line " + line);
            },
            [this, &run](int code) {
                run.exits.push_back(code);
                log.push_back("exit " + std::to_string(code));
            });
    }

    bool wait_exit(const Deliveries& run) {
        return wait_for([&run] { return !run.exits.empty(); });
    }
};

TEST_F(ProcessService, LinesWithoutLineEndsThenTheRemainderThenOneExit) {
    const QString script =
        write_script(path("lines.sh"), "printf 'one\\r\\ntwo\\n'\n" + gate("$1") +
                                           "printf 'par'\n" + gate("$2") +
                                           "printf 'tial\\nlast\\r'\n"
                                           "exit 3\n");
    Deliveries run;
    start(run, {script.toStdString(), path("gate1").toStdString(), path("gate2").toStdString()});
    ASSERT_TRUE(wait_for([&run] { return run.lines.size() == 2; }));
    // Both lines of one read, then one after-callback for the batch.
    EXPECT_EQ(log, (Strings{"line one", "line two", "after"}));
    touch(path("gate1"));
    touch(path("gate2"));
    ASSERT_TRUE(wait_exit(run));
    // "par" alone delivered nothing; the remainder keeps its "\r" and has no
    // after-callback of its own; the exit has one.
    EXPECT_EQ(log, (Strings{"line one", "line two", "after", "line partial", "after", "line last\r",
                            "exit 3", "after"}));
}

TEST_F(ProcessService, ExitReports) {
    struct Case {
        std::string name;
        QByteArray script;  // empty: argv names a program that does not exist
        Strings lines;
        int exit;
    };
    const std::vector<Case> cases = {
        {"clean exit", "echo done\n", {"done"}, 0},
        {"exit code", "echo failing\nexit 7\n", {"failing"}, 7},
        {"standard error merged", "echo to-error >&2\n", {"to-error"}, 0},
        {"crash after a message", "echo bye\nkill -9 $$\n", {"bye"}, -1},
        {"missing program", "", {}, -1},
        // Nothing writes to a tool: a question reads end of input at once.
        {"question",
         "echo 'Overwrite? [y/N]'\nread answer || { echo no answer; exit 4; }\n",
         {"Overwrite? [y/N]", "no answer"},
         4},
        // "pid (comm) state ppid group session ...": a session and group of
        // its own, so no terminal either.
        {"own group and session",
         "set -- $(cat /proc/$$/stat)\n[ \"$5\" = \"$1\" ] && [ \"$6\" = \"$1\" ] && echo leads\n"
         "(exec 3</dev/tty) 2>/dev/null || echo no terminal\n",
         {"leads", "no terminal"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const std::string program = c.script.isEmpty()
                                        ? path("no/such-program").toStdString()
                                        : write_script(path("case.sh"), c.script).toStdString();
        Deliveries run;
        start(run, {program});
        EXPECT_EQ(run.exits, std::vector<int>{});  // never inside the call
        ASSERT_TRUE(wait_exit(run));
        EXPECT_EQ(run.lines, c.lines);
        EXPECT_EQ(run.exits, std::vector<int>{c.exit});
        EXPECT_EQ(log.back(), "after");
    }
}

TEST_F(ProcessService, AnEmptyArgumentListExitsAtOnceWithoutAfterCallback) {
    Deliveries run;
    start(run, {});
    EXPECT_EQ(log, Strings{"exit -1"});
}

TEST_F(ProcessService, ConcurrentRunsKeepTheirOwnBuffers) {
    const QString a = write_script(path("a.sh"), "printf 'aa'\n" + gate("$1") + "printf 'A\\n'\n");
    const QString b = write_script(path("b.sh"), "printf 'bb'\n" + gate("$1") + "printf 'B\\n'\n");
    Deliveries run_a;
    Deliveries run_b;
    start(run_a, {a.toStdString(), path("gate-a").toStdString()});
    start(run_b, {b.toStdString(), path("gate-b").toStdString()});
    touch(path("gate-b"));
    ASSERT_TRUE(wait_exit(run_b));
    touch(path("gate-a"));
    ASSERT_TRUE(wait_exit(run_a));
    EXPECT_EQ(run_a.lines, Strings{"aaA"});
    EXPECT_EQ(run_b.lines, Strings{"bbB"});
    EXPECT_EQ(run_a.exits, std::vector<int>{0});
    EXPECT_EQ(run_b.exits, std::vector<int>{0});
}

TEST_F(ProcessService, ABareNameIsLookedUpBesideTheExecutable) {
    const QString name =
        QStringLiteral("runtime-test-helper-%1").arg(QCoreApplication::applicationPid());
    const QString beside =
        write_script(QCoreApplication::applicationDirPath() + "/" + name, "echo beside \"$1\"\n");
    Deliveries run;
    start(run, {name.toStdString(), "arg with spaces"});
    const bool exited = wait_exit(run);
    QFile::remove(beside);
    ASSERT_TRUE(exited);
    EXPECT_EQ(run.lines, Strings{"beside arg with spaces"});
    EXPECT_EQ(run.exits, std::vector<int>{0});
}

TEST_F(ProcessService, ResolvingProgramNames) {
    const QString exe_dir = QCoreApplication::applicationDirPath();
    const QString plain =
        QStringLiteral("runtime-test-plain-%1").arg(QCoreApplication::applicationPid());
    // A file beside the executable that may not be run does not count.
    QFile(exe_dir + "/" + plain).open(QIODevice::WriteOnly);
    const QString windows =
        QStringLiteral("runtime-test-win-%1").arg(QCoreApplication::applicationPid());
    write_script(exe_dir + "/" + windows + ".exe", "exit 0\n");
    const std::vector<std::pair<std::string, QString>> cases = {
        {"dir/tool", "dir/tool"},
        {"dir\\tool", "dir\\tool"},
        {"scribenta-no-such-tool", "scribenta-no-such-tool"},
        {plain.toStdString(), plain},
        {windows.toStdString(), exe_dir + "/" + windows + ".exe"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(Ostrel::resolve_program(name), expected) << name;
    }
    QFile::remove(exe_dir + "/" + plain);
    QFile::remove(exe_dir + "/" + windows + ".exe");
}

// Qt reaps a child before it reports its end, and the output it has not
// handed over yet (here the unended last line) comes after that. By then
// the id has left the list that an exit hook kills: it may already name
// another process.
TEST_F(ProcessService, AReapedChildIsNoLongerListedWhenItsLastOutputArrives) {
    struct Case {
        std::string name;
        QByteArray ending;
        std::string exit;
    };
    const std::vector<Case> cases = {
        {"exit", "exit 0\n", "exit 0"},
        {"crash", "kill -9 $$\n", "exit -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Its id, then, once let go, a line without "\n".
        const QString script = write_script(
            path("ends.sh"), "echo $$\n" + gate("$1") + "printf 'partial'\n" + c.ending);
        const QString let_go = path("let-go-" + QString::fromStdString(c.name));
        pid_t child = 0;
        Strings seen;
        const auto see = [&seen, &child](const std::string& what) {
            seen.push_back(what + (Ostrel::child_reaped(child) ? " reaped" : " running") +
                           (Ostrel::child_recorded(child) ? ", listed" : ""));
        };
        bool exited = false;
        app->run_process(
            {script.toStdString(), let_go.toStdString()},
            [&](const std::string& line) {
                if (child == 0) {
                    child = std::stoi(line);
                    see("id");
                    touch(let_go);
                    return;
                }
                see(line);
            },
            [&](int code) {
                see("exit " + std::to_string(code));
                exited = true;
            });
        ASSERT_TRUE(wait_for([&exited] { return exited; }));
        EXPECT_EQ(seen, (Strings{"id running, listed", "partial reaped", c.exit + " reaped"}));
    }
}

// Whether the process `pid` runs: it exists and is not a zombie. An orphan
// whose new parent does not reap it stays a zombie.
bool alive(pid_t pid) {
    QFile file("/proc/" + QString::number(pid) + "/stat");
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray stat = file.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2, 1) != "Z";
}

pid_t read_pid(const QString& file_path) {
    QFile file(file_path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return static_cast<pid_t>(file.readAll().trimmed().toInt());
}

// A tool with workers: one that obeys SIGTERM, one that ignores it, and one
// that has left the tool's group. With "stubborn" the tool ignores SIGTERM
// too. Writes the ids into the files its arguments name, then "started".
QByteArray tool_with_workers() {
    return "[ \"$5\" = stubborn ] && trap '' TERM\n"
           "echo $$ > \"$1\"\n"
           "sleep 300 & echo $! > \"$2\"\n"
           "(trap '' TERM; exec sleep 300) & echo $! > \"$3\"\n"
           "setsid sh -c 'echo $$ > \"$1\"; exec sleep 300' away \"$4\" &\n"
           "while [ ! -s \"$4\" ]; do sleep 0.01; done\n"
           "echo started\n"
           "wait\n";
}

// How the service ends a run it still has, by quitting or by being dropped:
// the tool and every worker of its group go, SIGTERM first and SIGKILL for
// what stays; a worker that left the group stays; nothing is reported.
TEST_F(ProcessService, ItsEndsEndTheToolsWholeGroup) {
    struct Case {
        std::string end;  // "quit" or "drop"
        std::string tool;
    };
    const std::vector<Case> cases = {
        {"quit", "obeys"}, {"quit", "stubborn"}, {"drop", "obeys"}, {"drop", "stubborn"}};
    const QString script = write_script(path("workers.sh"), tool_with_workers());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end + ", tool " + c.tool);
        if (!app) {
            app = std::make_unique<Ostrel::OApp>();
            ServiceTest::SetUp();
            Ostrel::install_qt_process(*app);
        }
        log.clear();
        QFile::remove(path("away"));
        Deliveries run;
        start(run, {script.toStdString(), path("tool").toStdString(), path("plain").toStdString(),
                    path("deaf").toStdString(), path("away").toStdString(), c.tool});
        ASSERT_TRUE(wait_for([&run] { return !run.lines.empty(); }));
        const pid_t tool = read_pid(path("tool"));
        const pid_t away = read_pid(path("away"));
        ASSERT_TRUE(Ostrel::child_recorded(tool));
        if (c.end == "quit") {
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
            QCoreApplication::exec();
        } else {
            app.reset();
        }
        for (const char* name : {"tool", "plain", "deaf"}) {
            const pid_t pid = read_pid(path(name));
            EXPECT_TRUE(wait_for([pid] { return !alive(pid); })) << name;
        }
        EXPECT_TRUE(alive(away));
        ::kill(away, SIGKILL);
        QCoreApplication::processEvents();
        EXPECT_EQ(run.lines, Strings{"started"});
        EXPECT_EQ(run.exits, std::vector<int>{});
        EXPECT_EQ(log, (Strings{"line started", "after"}));
        EXPECT_TRUE(wait_for([tool] { return !Ostrel::child_recorded(tool); }));
    }
}

// The exit hook's way: every recorded group goes, the tool's end is not
// reported from there, and the record is empty afterwards.
TEST_F(ProcessService, KillingTheRunningChildrenEndsEveryRecordedGroup) {
    const QString script = write_script(path("workers.sh"), tool_with_workers());
    Deliveries first;
    Deliveries second;
    start(first, {script.toStdString(), path("tool1").toStdString(), path("plain1").toStdString(),
                  path("deaf1").toStdString(), path("away1").toStdString(), "stubborn"});
    start(second, {script.toStdString(), path("tool2").toStdString(), path("plain2").toStdString(),
                   path("deaf2").toStdString(), path("away2").toStdString(), "obeys"});
    ASSERT_TRUE(wait_for([&] { return !first.lines.empty() && !second.lines.empty(); }));
    Ostrel::kill_running_children();
    for (const char* name : {"tool1", "plain1", "deaf1", "tool2", "plain2", "deaf2"}) {
        EXPECT_FALSE(Ostrel::child_recorded(read_pid(path(name)))) << name;
        const pid_t pid = read_pid(path(name));
        EXPECT_TRUE(wait_for([pid] { return !alive(pid); })) << name;
    }
    for (const char* name : {"away1", "away2"}) {
        EXPECT_TRUE(alive(read_pid(path(name)))) << name;
        ::kill(read_pid(path(name)), SIGKILL);
    }
    // The service still hears of the ends it did not cause.
    ASSERT_TRUE(wait_exit(first));
    ASSERT_TRUE(wait_exit(second));
    EXPECT_EQ(first.exits, std::vector<int>{-1});
    EXPECT_EQ(second.exits, std::vector<int>{-1});
}

}  // namespace
}  // namespace runtime_test
