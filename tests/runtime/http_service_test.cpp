/*
 * Tests the Qt HTTP service that install_qt_http puts into an OApp. Requests go to a local
 * HttpTestServer, and their replies come back later through a callback. The fixture logs "reply"
 * from that callback, and the wait also needs an "after" entry in the shared log, so the tests can
 * check that the reply comes first. The cases cover error statuses, unreachable ports, timeouts,
 * limits on body size and total time, TLS trust and redirects, and how verbs, headers and bodies
 * are sent. The last test checks that a store destroyed while its request is pending gets no
 * reply.
 */
#include "ext/ostrel/runtime/http_service.h"

#include <QElapsedTimer>
#include <QSslConfiguration>

#include "tests/runtime/http_test_server.h"
#include "tests/runtime/service_fixture.h"

namespace runtime_test {
namespace {

using Ostrel::HttpRequest;
using Ostrel::HttpResponse;

struct HttpService : ServiceTest {
    HttpTestServer server;
    std::vector<HttpResponse> responses;

    void SetUp() override {
        ServiceTest::SetUp();
        // Every test gets the default service; a test may replace it, as the timeout test does.
        Ostrel::install_qt_http(*app);
    }

    void send(HttpRequest request) {
        app->http_request(request, [this](const HttpResponse& response) {
            responses.push_back(response);
            log.push_back("reply");
        });
    }

    // Both a reply and an "after" entry must be present, so the log order can be checked at the
    // end.
    bool wait_reply() {
        return wait_for([this] { return !responses.empty() && count("after") > 0; });
    }
};

TEST_F(HttpService, ErrorStatusComesWithBodyAndNoErrorTextThenTheAfterCallback) {
    server.status = 404;
    server.reason = "Not Found";
    server.reply_body = "no such page";
    send({"GET", server.url("/missing"), {}, "", ""});
    ASSERT_TRUE(wait_reply());
    EXPECT_EQ(responses[0].status, 404);
    EXPECT_EQ(responses[0].body, "no such page");
    EXPECT_EQ(responses[0].error, "");
    // Even for a 404, the reply callback runs before the after callback.
    EXPECT_EQ(log, (Strings{"reply", "after"}));
    EXPECT_EQ(server.requests.at(0).target, "/missing");
}

TEST_F(HttpService, UnreachablePortGivesStatusZeroAndAnError) {
    const std::string url =
        "http://127.0.0.1:" + std::to_string(HttpTestServer::closed_port()) + "/";
    send({"GET", url, {}, "", ""});
    ASSERT_TRUE(wait_reply());
    EXPECT_EQ(responses[0].status, 0);
    EXPECT_EQ(responses[0].body, "");
    EXPECT_NE(responses[0].error, "");
    EXPECT_EQ(log, (Strings{"reply", "after"}));
}

TEST_F(HttpService, SilentServerTimesOut) {
    // Replaces the installed service with one that gives up after 300 ms.
    Ostrel::install_qt_http_with_timeout(*app, 300);
    server.silent = true;
    QElapsedTimer clock;
    clock.start();
    send({"GET", server.url(), {}, "", ""});
    ASSERT_TRUE(wait_reply());
    // 250 rather than 300 allows for timer slack, while still proving the request waited rather
    // than failing at once.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(responses[0].status, 0);
    EXPECT_NE(responses[0].error, "");
}

TEST_F(HttpService, TheDefaultTimeOutIsThirtySeconds) {
    // The default is a constant the test can check directly, so no slow test is needed.
    EXPECT_EQ(Ostrel::kHttpTimeoutMs, 30000);
}

// A request with limits: the reply comes whole within them, and past one
// ends as a failed one, however much the server would still send.
TEST_F(HttpService, ARequestWithLimitsHoldsToThem) {
    using Endless = HttpTestServer::Endless;
    struct Case {
        std::string name;
        Endless endless;
        std::string raw;  // the answer to "/", when not endless
        std::size_t max_bytes;
        int total_ms;
        HttpResponse expected;
    };
    // The raw reply goes only to "/", so the redirect to /moved is answered with the ordinary
    // reply_body "moved here".
    const std::string found = "HTTP/1.1 302 Found\r\nLocation: /moved\r\nContent-Length: 0\r\n\r\n";
    // With max_bytes 0 the body limit is still 1 MiB, as the "time limit only" error shows. The
    // failures report status 0 even after a status line was read, unlike the reader itself.
    const std::vector<Case> cases = {
        {"within",
         Endless::No,
         "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nfine",
         4,
         60000,
         {200, "fine", ""}},
        {"error status",
         Endless::No,
         "HTTP/1.1 404 Not Found\r\n\r\nno such page",
         1000,
         0,
         {404, "no such page", ""}},
        {"chunked",
         Endless::No,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         10,
         0,
         {200, "abc", ""}},
        {"redirected", Endless::No, found, 1000, 60000, {200, "moved here", ""}},
        {"endless body", Endless::Body, "", 65536, 0, {0, "", "the reply is larger than 64 KiB"}},
        {"endless body, time limit only",
         Endless::Body,
         "",
         0,
         60000,
         {0, "", "the reply is larger than 1 MiB"}},
        {"endless headers",
         Endless::Headers,
         "",
         65536,
         60000,
         {0, "", "the reply's header is larger than 64 KiB"}},
        // Bytes keep coming, so no silence would ever end it.
        {"endless trickle",
         Endless::SlowBody,
         "",
         65536,
         300,
         {0, "", "no complete reply within 300 ms"}},
        {"cut short",
         Endless::No,
         "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
         1000,
         0,
         {0, "", "the server closed the connection before the reply was complete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responses.clear();
        log.clear();
        server.endless = c.endless;
        server.raw_replies.clear();
        // An empty raw reply means the server's ordinary reply, or its endless mode.
        if (!c.raw.empty()) server.raw_replies["/"] = c.raw;
        server.reply_body = "moved here";
        HttpRequest request{"GET", server.url(), {}, "", ""};
        request.max_body_bytes = c.max_bytes;
        request.total_timeout_ms = c.total_ms;
        send(request);
        // The callback comes from the event loop later, never from inside http_request.
        EXPECT_TRUE(responses.empty());  // never inside the call
        ASSERT_TRUE(wait_reply());
        EXPECT_EQ(responses[0].status, c.expected.status);
        EXPECT_EQ(responses[0].body, c.expected.body);
        EXPECT_EQ(responses[0].error, c.expected.error);
        EXPECT_EQ(log, (Strings{"reply", "after"}));
    }
}

// Over TLS: a server is trusted only by its certificate, and a secure
// address never hands the request on to an insecure one.
TEST_F(HttpService, ARequestWithLimitsOverTls) {
    // A second server, speaking TLS; the plain one stays up only to catch a redirected request.
    HttpTestServer secure(true);
    secure.reply_body = "secret";
    // Saved so each case starts from it and the process default is put back at the end.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    struct Case {
        std::string name;
        bool trusted;
        std::string raw;        // the answer to "/", else the body
        HttpResponse expected;  // an error that is not empty stands for any
    };
    const std::vector<Case> cases = {
        {"untrusted", false, "", {0, "", "any"}},
        {"trusted", true, "", {200, "secret", ""}},
        {"redirect to http",
         true,
         "HTTP/1.1 301 Moved\r\nLocation: " + server.url("/plain") + "\r\n\r\n",
         {0, "", "refused a redirect from a secure address to an insecure one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responses.clear();
        log.clear();
        QSslConfiguration tls = before;
        // Trust comes only from adding the test certificate to a copy of the saved configuration,
        // so the untrusted case gets none of it.
        if (c.trusted) tls.addCaCertificate(test_certificate());
        QSslConfiguration::setDefaultConfiguration(tls);
        secure.raw_replies.clear();
        if (!c.raw.empty()) secure.raw_replies["/"] = c.raw;
        HttpRequest request{"GET", secure.url(), {}, "", ""};
        request.max_body_bytes = 1000;
        send(request);
        ASSERT_TRUE(wait_reply());
        EXPECT_EQ(responses[0].status, c.expected.status);
        EXPECT_EQ(responses[0].body, c.expected.body);
        // The text for an untrusted certificate is not fixed here, so any non-empty error passes.
        if (c.expected.error == "any") {
            EXPECT_NE(responses[0].error, "");
        } else {
            EXPECT_EQ(responses[0].error, c.expected.error);
        }
    }
    QSslConfiguration::setDefaultConfiguration(before);
    // The redirect to the plain server was refused without sending a request there.
    EXPECT_TRUE(server.requests.empty());
}

// The request goes out as the unbounded one does.
TEST_F(HttpService, ARequestWithLimitsSendsItsVerbHeadersAndBody) {
    HttpRequest request{"POST", server.url("/p?q=1"), {{"X-Token", "t"}}, "data", "text/plain"};
    request.max_body_bytes = 1000;
    send(request);
    ASSERT_TRUE(wait_reply());
    const ReceivedRequest& got = server.requests.at(0);
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.target, "/p?q=1");
    EXPECT_EQ(got.body, "data");
    EXPECT_EQ(got.headers.value("x-token"), "t");
    EXPECT_EQ(got.headers.value("content-type"), "text/plain");
    const std::string url = server.url();  // "http://" host ":" port "/"
    EXPECT_EQ(got.headers.value("host").toStdString(), url.substr(7, url.size() - 8));
    EXPECT_EQ(responses[0].status, 200);
}

// Verbs compare exactly; only POST and custom verbs carry the body.
TEST_F(HttpService, VerbsAndBodies) {
    struct Case {
        std::string method;
        std::string sent_method;
        std::string sent_body;
    };
    // An empty verb is sent as GET. Case is kept as given, and "Get" counts as a custom verb, so
    // it carries the body. GET and DELETE drop the body, and PUT carries it.
    const std::vector<Case> cases = {
        {"", "GET", ""},          {"GET", "GET", ""},       {"DELETE", "DELETE", ""},
        {"POST", "POST", "data"}, {"post", "post", "data"}, {"Get", "Get", "data"},
        {"PUT", "PUT", "data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("method '" + c.method + "'");
        server.requests.clear();
        responses.clear();
        log.clear();
        send({c.method, server.url("/verb"), {}, "data", ""});
        ASSERT_TRUE(wait_reply());
        ASSERT_EQ(server.requests.size(), 1u);
        const ReceivedRequest& got = server.requests[0];
        EXPECT_EQ(got.method, c.sent_method);
        EXPECT_EQ(got.body, c.sent_body);
        // Nothing follows the body, so no body bytes leaked into the connection for the verbs that
        // drop it.
        EXPECT_EQ(got.trailing, "");
        if (c.sent_body.empty()) {
            // A request without a body has either no Content-Length or a Content-Length of 0.
            EXPECT_EQ(got.headers.value("content-length", "0"), "0");
        }
        EXPECT_EQ(responses[0].status, 200);
    }
}

TEST_F(HttpService, HeadersAndContentType) {
    // X-Token is given twice; the later value is the one the server receives.
    send({"POST",
          server.url(),
          {{"X-Token", "first"}, {"X-Other", "kept"}, {"X-Token", "second"}},
          "{}",
          "application/json"});
    ASSERT_TRUE(wait_reply());
    const ReceivedRequest& got = server.requests.at(0);
    EXPECT_EQ(got.headers.value("x-token"), "second");
    EXPECT_EQ(got.headers.value("x-other"), "kept");
    EXPECT_EQ(got.headers.value("content-type"), "application/json");
}

TEST_F(HttpService, NothingReachesADestroyedStore) {
    server.silent = true;
    // Both the unbounded path (0) and the bounded path must drop the reply.
    for (const std::size_t max_bytes : {std::size_t{0}, std::size_t{1000}}) {
        SCOPED_TRACE(max_bytes == 0 ? "unbounded" : "bounded");
        // The first case reset the store, so the second makes a new one and runs SetUp again to
        // install the service on it.
        if (!app) {
            app = std::make_unique<Ostrel::OApp>();
            SetUp();
        }
        server.requests.clear();
        bool called = false;
        HttpRequest request{"GET", server.url(), {}, "", ""};
        request.max_body_bytes = max_bytes;
        app->http_request(request, [&called](const HttpResponse&) { called = true; });
        // Waiting until the server has the request makes sure the reply is still pending when the
        // store goes.
        ASSERT_TRUE(wait_for([this] { return !server.requests.empty(); }));
        app.reset();  // aborts the pending reply without delivering it
        // Running deferred deletions and then pending events gives any queued delivery its chance
        // to run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_FALSE(called);
        // Neither "reply" nor "after" was logged for the destroyed store.
        EXPECT_EQ(log, Strings{});
    }
}

}  // namespace
}  // namespace runtime_test
