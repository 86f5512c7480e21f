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
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "ext/ostrel/desktop/media_backend.h"
#include "ext/ostrel/runtime/startup_steps.h"

namespace Ostrel {
namespace {

constexpr int kWarmupMs = 1500;
constexpr int kInterruptPollMs = 50;
constexpr int kQuitWaitMs = 3000;

// A process that ends by exit() while the warm-up runs (a lost display soon
// after start) destroys statics, Qt's and the media back end's, that the
// thread still uses, also in its own teardown after its body returned. So
// the thread is a std::thread, which can be joined: a QThread is detached,
// and waiting for one returns before its teardown is over. Before exit()
// destroys anything the thread is stopped and joined, with no time limit.
struct Warmup {
    std::mutex mutex;  // guards body_done
    std::condition_variable body_ended;
    bool body_done = false;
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

// Waits for the thread to end whole. Not on the thread itself, which may end
// the process too.
void join_warmup() {
    Warmup& w = warmup();
    if (w.thread_id.load() == std::this_thread::get_id()) return;
    const std::lock_guard<std::mutex> lock(w.join_mutex);
    if (w.thread.joinable()) w.thread.join();
}

void stop_and_join() {
    Warmup& w = warmup();
    {
        const std::lock_guard<std::mutex> lock(w.mutex);
        w.stop = true;
    }
    join_warmup();
}

// exit() runs the thread_local destructors of the thread that calls it
// before it destroys any static, so on the GUI thread, where the display's
// loss and the return from main call it, this joins the warm-up first.
struct JoinAtThreadExit {
    JoinAtThreadExit() = default;
    JoinAtThreadExit(const JoinAtThreadExit&) = delete;
    JoinAtThreadExit& operator=(const JoinAtThreadExit&) = delete;
    ~JoinAtThreadExit() { stop_and_join(); }
};

void join_at_this_threads_exit() {
    thread_local const JoinAtThreadExit guard;
}

// For an exit() on another thread: a process exit hook, which still runs
// before the statics made until it was registered are destroyed.
void stop_warmup_at_exit() {
    stop_and_join();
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
    // A run before this one in the same process asked its warm-up to stop.
    join_warmup();
    join_at_this_threads_exit();
    static std::once_flag hooked;
    std::call_once(hooked, [] { std::atexit(stop_warmup_at_exit); });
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
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        w.stop = true;
        // Still busy (loading the back end's plugins): joined at exit.
        if (!w.body_ended.wait_for(lock, std::chrono::milliseconds(kQuitWaitMs),
                                   [&w] { return w.body_done; })) {
            return;
        }
    }
    join_warmup();
}

}  // namespace Ostrel
