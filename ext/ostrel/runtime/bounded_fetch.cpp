/*
 * Speaks HTTP/1.1 itself over a plain or TLS socket so that every limit is enforced by
 * HttpReplyReader. start arms the silence and total timers and queues connect_to; socket signals
 * feed bytes to the reader through read and ended, and settle then waits, fails, follows a
 * redirect on a fresh socket or finishes. finish runs once: it drops the socket, disconnects every
 * child of home_ so the shared_ptr captures let go, schedules home_ for deletion and calls done.
 * Fetch is kept alive only by those captures.
 */
#include "ext/ostrel/runtime/bounded_fetch.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

#include "ext/ostrel/runtime/http_reply_reader.h"

namespace Ostrel {
namespace {

constexpr std::size_t kDefaultMaxBody = std::size_t{1} << 20;
constexpr int kMaxRedirects = 5;
// What the socket may hold unread; the reader holds the rest.
constexpr qint64 kSocketBuffer = 64 << 10;

// For example "POST" with body "a=1" gets "Content-Length: 3"; GET, DELETE and an empty method
// send neither length nor body.
bool carries_body(const std::string& method) {
    return !method.empty() && method != "GET" && method != "DELETE";
}

QByteArray request_bytes(const QUrl& url, const HttpRequest& request) {
    // An empty path becomes "/", and the query is appended still encoded.
    QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty()) target = "/";
    if (url.hasQuery()) target += "?" + url.query(QUrl::FullyEncoded).toUtf8();
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    // An IPv6 host gets brackets ("::1" becomes "[::1]"); a port is added only when the address
    // names one.
    if (host.contains(':')) host = "[" + host + "]";
    if (url.port() != -1) host += ":" + QByteArray::number(url.port());

    const std::string method = request.method.empty() ? "GET" : request.method;
    // "Connection: close" makes the server's close mark the end of the reply, which ended() relies
    // on; identity asks for a body that needs no decoding.
    QByteArray bytes = QByteArray::fromStdString(method) + " " + target +
                       " HTTP/1.1\r\nHost: " + host +
                       "\r\nConnection: close\r\nAccept-Encoding: identity\r\n"
                       "User-Agent: Mozilla/5.0\r\n";
    for (const auto& [name, value] : request.headers) {
        bytes += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
    }
    if (!request.content_type.empty()) {
        bytes += "Content-Type: " + QByteArray::fromStdString(request.content_type) + "\r\n";
    }
    if (carries_body(request.method)) {
        bytes += "Content-Length: " + QByteArray::number(qsizetype(request.body.size())) + "\r\n";
    }
    bytes += "\r\n";
    if (carries_body(request.method)) bytes += QByteArray::fromStdString(request.body);
    return bytes;
}

bool is_redirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request with its redirects. Its QObject, below the owner, holds the
// sockets and timers; the handlers connected to them hold the fetch, so it
// goes once they are cut off or its QObject is destroyed.
class Fetch : public std::enable_shared_from_this<Fetch> {
public:
    // home_ is a child of owner, so destroying owner destroys home_, its timers and sockets with
    // their connections, and so the fetch, without calling done.
    Fetch(QObject& owner, HttpRequest request, int silence_ms,
          std::function<void(const HttpResponse&)> done)
        : home_(new QObject(&owner)),
          silence_(new QTimer(home_)),
          request_(std::move(request)),
          max_body_(request_.max_body_bytes > 0 ? request_.max_body_bytes : kDefaultMaxBody),
          silence_ms_(silence_ms),
          done_(std::move(done)) {
        silence_->setSingleShot(true);
    }

    void start() {
        const auto self = shared_from_this();
        QObject::connect(silence_, &QTimer::timeout, home_, [self] {
            self->finish_failed("the server sent nothing for " + time_words(self->silence_ms_));
        });
        // Armed once for the whole fetch, redirects included; it is never restarted.
        if (const int ms = request_.total_timeout_ms; ms > 0) {
            auto* total = new QTimer(home_);
            total->setSingleShot(true);
            QObject::connect(total, &QTimer::timeout, home_, [self, ms] {
                self->finish_failed("no complete reply within " + time_words(ms));
            });
            total->start(ms);
        }
        // From the event loop: the caller never hears back inside its call.
        QMetaObject::invokeMethod(
            home_,
            [self] {
                self->connect_to(
                    QUrl(QString::fromStdString(self->request_.url), QUrl::TolerantMode));
            },
            Qt::QueuedConnection);
    }

private:
    // Also entered again for each redirect; failures here still reach done from the event loop,
    // since the first call is queued.
    void connect_to(const QUrl& url) {
        url_ = url;
        const QString scheme = url.scheme().toLower();
        if (scheme != "http" && scheme != "https") {
            return finish_failed("unsupported address: " + url.toString().toStdString());
        }
        if (url.host().isEmpty()) {
            return finish_failed("no host in the address " + url.toString().toStdString());
        }
        const bool secure = scheme == "https";
        if (secure && !QSslSocket::supportsSsl()) {
            return finish_failed("secure connections are not available");
        }
        // A fresh reader for each connection, with the same body limit across redirects.
        reader_.emplace(max_body_);
        QTcpSocket* socket = secure ? new QSslSocket(home_) : new QTcpSocket(home_);
        socket_ = socket;
        // Bounds what Qt buffers; read() hands it on in chunks of at most 64 KiB.
        socket->setReadBufferSize(kSocketBuffer);
        const auto self = shared_from_this();
        QObject::connect(socket, &QTcpSocket::readyRead, home_,
                         [self, socket] { self->read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, home_,
                         [self, socket] { self->ended(socket); });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, home_,
                         [self, socket](QAbstractSocket::SocketError error) {
                             // The server's close ends a reply that runs to it.
                             if (error == QAbstractSocket::RemoteHostClosedError) {
                                 return self->ended(socket);
                             }
                             // Errors from a socket that is no longer current are ignored.
                             if (socket == self->socket_) {
                                 self->finish_failed(socket->errorString().toStdString());
                             }
                         });
        const QByteArray bytes = request_bytes(url, request_);
        // The address's own port, else 443 or 80.
        const quint16 port = static_cast<quint16>(url.port(secure ? 443 : 80));
        if (secure) {
            auto* tls = static_cast<QSslSocket*>(socket);
            // The request goes out only once the handshake (or the plain connection) is up.
            QObject::connect(tls, &QSslSocket::encrypted, home_,
                             [tls, bytes] { tls->write(bytes); });
            tls->connectToHostEncrypted(url.host(), port);
        } else {
            QObject::connect(socket, &QTcpSocket::connected, home_,
                             [socket, bytes] { socket->write(bytes); });
            socket->connectToHost(url.host(), port);
        }
        // Also covers connecting and the handshake.
        if (silence_ms_ > 0) silence_->start(silence_ms_);
    }

    // Every readyRead restarts the silence timer; once the reader is Done or Failed, bytes still
    // waiting are left unread.
    void read(QTcpSocket* socket) {
        if (socket != socket_ || !reader_) return;
        if (silence_ms_ > 0) silence_->start(silence_ms_);
        while (socket->bytesAvailable() > 0 &&
               reader_->state() == HttpReplyReader::State::Reading) {
            const QByteArray bytes = socket->read(kSocketBuffer);
            reader_->feed(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        }
        settle();
    }

    // Drains what is left first; a second call, from both disconnected and the close error, finds
    // the reader reset and returns.
    void ended(QTcpSocket* socket) {
        read(socket);
        if (socket != socket_ || !reader_) return;
        reader_->end_of_input();
        settle();
    }

    void settle() {
        if (!reader_) return;
        switch (reader_->state()) {
            case HttpReplyReader::State::Reading:
                return;
            case HttpReplyReader::State::Failed:
                return finish_failed(reader_->error());
            case HttpReplyReader::State::Done:
                break;
        }
        const int status = reader_->status();
        const std::string location = reader_->header("location");
        // A 3xx without a Location is handed back as an ordinary reply.
        if (!is_redirect(status) || location.empty()) {
            return finish(HttpResponse{status, reader_->body(), std::string()});
        }
        // Five redirects are followed; the sixth fails.
        if (++redirects_ > kMaxRedirects) return finish_failed("too many redirects");
        const QUrl next = url_.resolved(QUrl(QString::fromStdString(location)));
        if (url_.scheme().toLower() == "https" && next.scheme().toLower() != "https") {
            return finish_failed("refused a redirect from a secure address to an insecure one");
        }
        // As browsers do: only 307 and 308 repeat the method and its body.
        if (status != 307 && status != 308) {
            request_.method = "GET";
            request_.body.clear();
            request_.content_type.clear();
        }
        // Must come before connect_to, which replaces socket_ and reader_.
        drop_socket();
        connect_to(next);
    }

    void drop_socket() {
        reader_.reset();
        if (QTcpSocket* socket = socket_.data()) {
            // Cutting the socket's connections first keeps abort's signals from calling back into
            // this fetch.
            socket->disconnect();
            socket->abort();
            socket->deleteLater();
        }
        socket_.clear();
    }

    // Status 0 with an empty body marks a failure.
    void finish_failed(std::string why) { finish(HttpResponse{0, std::string(), std::move(why)}); }

    void finish(const HttpResponse& response) {
        // Timers and socket can each try to finish; only the first one counts.
        if (finished_) return;
        finished_ = true;
        // Holds the fetch while the disconnects below drop the captured references.
        const auto keep = shared_from_this();
        drop_socket();
        // Cuts every handler off, which lets the fetch go once this one
        // returns, and frees the rest from the event loop.
        for (QObject* child : home_->children()) child->disconnect();
        home_->deleteLater();
        // Called last, after all cleanup, so done may start another fetch.
        if (done_) done_(response);
    }

    QObject* home_;
    QTimer* silence_;
    HttpRequest request_;
    std::size_t max_body_;
    int silence_ms_;
    std::function<void(const HttpResponse&)> done_;
    // Becomes null by itself once the socket is deleted.
    QPointer<QTcpSocket> socket_;
    std::optional<HttpReplyReader> reader_;
    QUrl url_;
    int redirects_ = 0;
    bool finished_ = false;
};

}  // namespace

void bounded_fetch(QObject& owner, const HttpRequest& request, int silence_ms,
                   std::function<void(const HttpResponse&)> done) {
    // After start returns, only the connections made by start hold the fetch.
    std::make_shared<Fetch>(owner, request, silence_ms, std::move(done))->start();
}

}  // namespace Ostrel
