/*
 * Implements the Qt HTTP service. install_qt_http_with_timeout creates a ServiceAnchor and a
 * network manager tied to it, then stores a closure in OApp::http_service. Each request goes
 * through qt_http_send: it fails at once when the anchor's object or the manager is gone, hands
 * size- or time-limited requests to bounded_fetch, and otherwise builds a QNetworkRequest and lets
 * deliver_when_finished report the reply. http_response_from turns a finished QNetworkReply into
 * an HttpResponse.
 */
#include "ext/ostrel/runtime/http_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>
#include <utility>

#include "ext/ostrel/runtime/bounded_fetch.h"
#include "ext/ostrel/runtime/network_reply.h"

namespace Ostrel {
namespace {

QNetworkReply* send_request(QNetworkAccessManager& manager, const QNetworkRequest& request,
                            const HttpRequest& http) {
    const QByteArray body = QByteArray::fromStdString(http.body);
    // Verbs compare exactly: "post" or "Get" go out as custom verbs with the body.
    if (http.method == "POST") return manager.post(request, body);
    // DELETE goes out without the body.
    if (http.method == "DELETE") return manager.deleteResource(request);
    // An empty method means GET.
    if (http.method.empty() || http.method == "GET") return manager.get(request);
    return manager.sendCustomRequest(request, QByteArray::fromStdString(http.method), body);
}

void qt_http_send(OApp& app, const std::shared_ptr<ServiceAnchor>& anchor,
                  QNetworkAccessManager* manager, int timeout_ms, const HttpRequest& http,
                  HttpCallback done) {
    if (!anchor->object() || !manager) {
        // The callback still runs, with status 0 and an error text, so a caller is not left
        // waiting.
        if (done) done(HttpResponse{0, std::string(), "application is shutting down"});
        return;
    }
    if (http.max_body_bytes > 0 || http.total_timeout_ms > 0) {
        bounded_fetch(
            *anchor->object(), http, timeout_ms,
            [&app, life = AnchorRef(anchor), done = std::move(done)](const HttpResponse& response) {
                // The callback holds only an AnchorRef; when lock yields nothing, neither done nor
                // run_after_callback runs.
                const auto alive = life.lock();
                if (!alive) return;
                if (done) done(response);
                run_after_callback(app);
            });
        return;
    }
    QNetworkRequest request(QUrl(QString::fromStdString(http.url), QUrl::TolerantMode));
    // Qt's transfer timeout aborts the request when no data moves for timeout_ms.
    request.setTransferTimeout(timeout_ms);
    if (!http.content_type.empty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QString::fromStdString(http.content_type));
    }
    for (const auto& [name, value] : http.headers) {
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    deliver_when_finished(app, anchor, send_request(*manager, request, http), std::move(done));
}

}  // namespace

HttpResponse http_response_from(QNetworkReply& reply) {
    HttpResponse response;
    response.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted or timed-out reply is closed and has no body.
    if (reply.isOpen()) response.body = reply.readAll().toStdString();
    if (reply.error() != QNetworkReply::NoError && response.status == 0) {
        response.error = reply.errorString().toStdString();
    }
    return response;
}

void install_qt_http_with_timeout(OApp& app, int timeout_ms) {
    auto anchor = std::make_shared<ServiceAnchor>();
    // The manager lives on the anchor, so it goes with the service.
    const QPointer<QNetworkAccessManager> manager = make_network_manager(*anchor);
    // The closure keeps the anchor alive and holds the manager through a QPointer, so a destroyed
    // manager arrives as null and is refused in qt_http_send.
    app.http_service = [&app, anchor, manager, timeout_ms](const HttpRequest& request,
                                                           HttpCallback done) {
        qt_http_send(app, anchor, manager.data(), timeout_ms, request, std::move(done));
    };
}

void install_qt_http(OApp& app) {
    install_qt_http_with_timeout(app, kHttpTimeoutMs);
}

}  // namespace Ostrel
