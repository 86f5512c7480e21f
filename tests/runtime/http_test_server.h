#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the network service tests. It runs
// on the test's own event loop, records each request and answers with the
// configured status and body, never answers when silent, or answers without
// end when endless.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/runtime/tls_identity.h"

namespace runtime_test {

struct ReceivedRequest {
    std::string method;
    std::string target;
    QMap<QByteArray, QByteArray> headers;  // lower-case names; a repeated name keeps all values
    std::string body;
    std::string trailing;  // bytes after the request that no header announced
};

class HttpTestServer {
public:
    // A secure server proves itself with tls_identity.h's certificate.
    explicit HttpTestServer(bool secure = false)
        : secure_(secure), server_(secure ? new QSslServer : new QTcpServer) {
        if (secure) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setLocalCertificate(test_certificate());
            tls.setPrivateKey(QSslKey(kTestKeyPem, QSsl::Ec));
            static_cast<QSslServer&>(*server_).setSslConfiguration(tls);
        }
        server_->listen(QHostAddress::LocalHost, 0);
        QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(),
                         [this] { accept(); });
        // A secure connection is pending only once its handshake is done.
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(),
                         [this] { accept(); });
    }

    std::string url(const std::string& path = "/") const {
        return std::string(secure_ ? "https" : "http") +
               "://127.0.0.1:" + std::to_string(server_->serverPort()) + path;
    }

    int status = 200;
    std::string reason = "OK";
    std::string reply_body;
    bool silent = false;
    // A 200 whose chunked body goes on for ever, fast or a chunk every
    // 20 ms, or header lines that do.
    enum class Endless { No, Body, SlowBody, Headers };
    Endless endless = Endless::No;
    // Answers written as they are for these request targets.
    std::map<std::string, std::string> raw_replies;
    std::vector<ReceivedRequest> requests;

    // A port on which nothing listens: taken and released at once.
    static int closed_port() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int port = probe.serverPort();
        probe.close();
        return port;
    }

private:
    void accept() {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                parse(socket, *buffer);
            });
        }
    }

    void parse(QTcpSocket* socket, QByteArray& buffer) {
        const qsizetype head_end = buffer.indexOf("\r\n\r\n");
        if (head_end < 0) return;
        ReceivedRequest request;
        const QList<QByteArray> lines = buffer.left(head_end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0).toStdString();
        request.target = first.value(1).toStdString();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.insert(
                name, request.headers.contains(name) ? request.headers[name] + "|" + value : value);
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < head_end + 4 + length) return;
        request.body = buffer.mid(head_end + 4, length).toStdString();
        request.trailing = buffer.mid(head_end + 4 + length).toStdString();
        buffer.clear();
        requests.push_back(request);
        if (silent) return;
        if (const auto raw = raw_replies.find(request.target); raw != raw_replies.end()) {
            socket->write(QByteArray::fromStdString(raw->second));
            socket->disconnectFromHost();
            return;
        }
        if (endless != Endless::No) return stream_for_ever(socket);
        const QByteArray answer =
            "HTTP/1.1 " + QByteArray::number(status) + " " + QByteArray::fromStdString(reason) +
            "\r\nContent-Length: " + QByteArray::number(qsizetype(reply_body.size())) +
            "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(reply_body);
        socket->write(answer);
        socket->disconnectFromHost();
    }

    // Keeps a few blocks queued until the client goes away.
    void stream_for_ever(QTcpSocket* socket) {
        if (endless == Endless::SlowBody) {
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
            auto* every = new QTimer(socket);
            QObject::connect(every, &QTimer::timeout, socket, [socket] {
                if (socket->state() == QAbstractSocket::ConnectedState) socket->write("1\r\nx\r\n");
            });
            every->start(20);
            return;
        }
        const bool body = endless == Endless::Body;
        socket->write(body ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                           : "HTTP/1.1 200 OK\r\n");
        const QByteArray block =
            body ? "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n"
                 : QByteArray("X-Filler: " + QByteArray(90, 'x') + "\r\n").repeated(600);
        const auto top_up = [socket, block] {
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 4 * block.size()) {
                socket->write(block);
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, top_up);
        top_up();
    }

    bool secure_;
    std::unique_ptr<QTcpServer> server_;
};

}  // namespace runtime_test
