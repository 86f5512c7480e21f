#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QThread>
#include <QTimer>
#include <QVideoSink>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "ext/ostrel/desktop/media_backend.h"
#include "ext/ostrel/runtime/startup_steps.h"
#include "ext/ostrel/runtime/way_out.h"

namespace Ostrel {
namespace {

constexpr int kWarmupMs = 1500;
constexpr int kInterruptPollMs = 50;

// A process whose warm-up is still running when it ends (a quit soon after
// start) would destroy statics, Qt's and the media back end's, that the
// thread still uses, also in its own teardown after its body returned. So
// the thread is a std::thread, which can be joined: a QThread is detached,
// and waiting for one returns before its teardown is over. The way out asks
// it to stop and gives it a short wait; a thread still busy then (inside a
// plugin load or a sound server's connection, which no stop reaches) is
// never waited for without limit: the process ends without destroying
// anything (way_out.h).
struct Warmup {
    std::mutex mutex;  // guards body_done
    std::condition_variable body_ended;
    bool body_done = true;
    std::atomic<bool> stop{false};
    // Held while the thread is started or joined, never by the thread
    // itself, so one joiner waits for another's join to be over.
    std::mutex join_mutex;
    std::thread thread;
    std::atomic<std::thread::id> thread_id;
};

// Never destroyed: exit() may already have destroyed other statics when it
// is used.
Warmup& warmup() {
    static Warmup& state = *new Warmup;
    return state;
}

// Joins a thread whose body has ended. Not on the thread itself.
void join_warmup() {
    Warmup& w = warmup();
    if (w.thread_id.load() == std::this_thread::get_id()) return;
    const std::lock_guard<std::mutex> lock(w.join_mutex);
    if (w.thread.joinable()) w.thread.join();
}

// The thread's body: its own media objects and event loop. Where no player
// can be made safely there is nothing to warm up.
void warm_up_media() {
    // The loop first: it gives this thread, which Qt did not start, the
    // event dispatcher the back end's socket notifiers need, and the back
    // end is loaded by the first check.
    auto loop = std::make_unique<QEventLoop>();
    if (!media_player_available()) return;
    auto player = std::make_unique<QMediaPlayer>();
    auto sink = std::make_unique<QVideoSink>();
    auto output = std::make_unique<QAudioOutput>();
    player->setVideoSink(sink.get());
    player->setAudioOutput(output.get());
    QTimer::singleShot(kWarmupMs, loop.get(), &QEventLoop::quit);
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, loop.get(), [&loop] {
        if (warmup().stop) loop->quit();
    });
    poll->start(kInterruptPollMs);
    loop->exec();
    poll.reset();
    loop.reset();
    output.reset();
    sink.reset();
    player.reset();
}

void run_warmup() {
    Warmup& w = warmup();
    w.thread_id = std::this_thread::get_id();
    QThread::currentThread()->setObjectName("ostrel-mm-warmup");
#if defined(__linux__)
    ::prctl(PR_SET_NAME, "ostrel-mm-warmup");  // cut to 15 characters
#endif
    warm_up_media();
    const std::lock_guard<std::mutex> lock(w.mutex);
    w.body_done = true;
    w.body_ended.notify_all();
    // Ended on its own: the GUI thread joins it, as it would delete a
    // finished QThread. A stop comes from a quit or an exit, which join it
    // themselves; once a stop is asked the application may be going, so
    // nothing is posted to it then.
    if (!w.stop) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), join_warmup, Qt::QueuedConnection);
    }
}

}  // namespace

void start_multimedia_warmup() {
    Warmup& w = warmup();
    // A run before this one in the same process asked its warm-up to stop;
    // one still busy keeps its thread, and this run goes without.
    stop_multimedia_warmup();
    if (!await_multimedia_warmup(kHelperWaitMs)) return;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     stop_multimedia_warmup);

    const std::lock_guard<std::mutex> join_lock(w.join_mutex);
    {
        const std::lock_guard<std::mutex> lock(w.mutex);
        w.body_done = false;
        w.stop = false;
    }
    w.thread = std::thread(run_warmup);
}

void stop_multimedia_warmup() {
    Warmup& w = warmup();
    const std::lock_guard<std::mutex> lock(w.mutex);
    w.stop = true;
}

bool await_multimedia_warmup(int ms) {
    Warmup& w = warmup();
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        if (!w.body_ended.wait_for(lock, std::chrono::milliseconds(ms),
                                   [&w] { return w.body_done; })) {
            return false;
        }
    }
    join_warmup();
    return true;
}

}  // namespace Ostrel
