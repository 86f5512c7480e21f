#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QThread>
#include <QTimer>
#include <QVideoSink>
#include <atomic>
#include <chrono>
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

// A process that ends by exit() while the warm-up runs (a lost display
// soon after start) destroys Qt's statics while the thread, loading the
// media plugins, still uses them. A hook registered before the thread
// starts runs before the statics made until then are destroyed: it stops
// the thread and waits for it, as the ordinary quit does.
std::atomic<bool> g_warming{false};
std::atomic<bool> g_stop{false};

void stop_warmup_at_exit() {
    if (!g_warming.load()) return;
    g_stop = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQuitWaitMs);
    while (g_warming.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The thread's body: its own media objects and event loop. Where no player
// can be made safely there is nothing to warm up.
void multimedia_warmup() {
    if (!media_player_available()) {
        g_warming = false;
        return;
    }
    auto player = std::make_unique<QMediaPlayer>();
    auto sink = std::make_unique<QVideoSink>();
    auto output = std::make_unique<QAudioOutput>();
    player->setVideoSink(sink.get());
    player->setAudioOutput(output.get());
    auto loop = std::make_unique<QEventLoop>();
    QTimer::singleShot(kWarmupMs, loop.get(), &QEventLoop::quit);
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, loop.get(), [&loop] {
        if (QThread::currentThread()->isInterruptionRequested() || g_stop) loop->quit();
    });
    poll->start(kInterruptPollMs);
    loop->exec();
    poll.reset();
    loop.reset();
    output.reset();
    sink.reset();
    player.reset();
    g_warming = false;
}

}  // namespace

void start_multimedia_warmup() {
    QThread* thread = QThread::create(multimedia_warmup);
    thread->setObjectName("ostrel-mm-warmup");
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread,
                     [thread] {
                         thread->requestInterruption();
                         thread->wait(kQuitWaitMs);
                     });
    // Direct: the deferred deletion is posted as soon as the thread ends, so
    // the shut-down's pass over deferred deletions frees the object.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater,
                     Qt::DirectConnection);
    static std::once_flag hooked;
    std::call_once(hooked, [] { std::atexit(stop_warmup_at_exit); });
    g_warming = true;
    thread->start(QThread::InheritPriority);
}

}  // namespace Ostrel
