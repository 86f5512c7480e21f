// Runs the update check against a server, in a process of its own, that
// answers without end: a body that never ends, header lines that never
// end, a body that trickles. For each it prints how the check ended, how
// long it took, and the memory it held: resident size after it and at its
// peak, above what was resident before.

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "ext/ostrel/runtime/http_service.h"
#include "ext/ostrel/runtime/update_check.h"

namespace {

long status_kb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return -1;
}

void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void write_all(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) ::_exit(0);
        at += std::size_t(n);
    }
}

// Serves each connection on a thread of its own, until killed.
void serve(int listener, const std::string& mode) {
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) continue;
        std::thread([fd, mode] {
            char request[4096];
            (void)!::recv(fd, request, sizeof request, 0);
            if (mode == "body") {
                write_all(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
                const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
                for (;;) write_all(fd, chunk);
            } else if (mode == "headers") {
                write_all(fd, "HTTP/1.1 200 OK\r\n");
                std::string lines;
                for (int i = 0; i < 600; ++i) lines += "X-Filler: " + std::string(90, 'x') + "\r\n";
                for (;;) write_all(fd, lines);
            } else {
                write_all(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
                for (;;) {
                    write_all(fd, "1\r\nx\r\n");
                    ::usleep(20000);
                }
            }
        }).detach();
    }
}

// A server child answering in `mode`; its port, or 0.
pid_t start_server(const std::string& mode, int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return -1;
    }
    port = ntohs(address.sin_port);
    const pid_t pid = ::fork();
    if (pid == 0) serve(listener, mode);
    ::close(listener);
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    // The servers are forked before Qt starts any thread.
    const char* modes[] = {"body", "headers", "trickle"};
    int ports[3] = {};
    pid_t servers[3] = {};
    for (int i = 0; i < 3; ++i) servers[i] = start_server(modes[i], ports[i]);

    QCoreApplication qt(argc, argv);
    for (int i = 0; i < 3; ++i) {
        Ostrel::OApp app;
        app.app_version = "1.0.0";
        Ostrel::install_qt_http(app);
        Ostrel::UpdateConfig config;
        config.manifest_url = "http://127.0.0.1:" + std::to_string(ports[i]) + "/manifest.json";

        const long before = status_kb("VmRSS:");
        reset_peak();
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        std::string outcome;
        Ostrel::check_for_updates(app, config, [&](const Ostrel::UpdateResult& result) {
            outcome = result.ok ? "ok" : result.error;
            loop.quit();
        });
        loop.exec();
        const long after = status_kb("VmRSS:");
        std::printf("%-8s %-45s %6lld ms   RSS %+6ld kB after, %+6ld kB at the peak\n", modes[i],
                    ("'" + outcome + "'").c_str(), static_cast<long long>(clock.elapsed()),
                    after - before, status_kb("VmHWM:") - before);
    }
    for (const pid_t server : servers) {
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);
    }
    return 0;
}
