#pragma once

// An HTTP request whose reply may hold no more than its limits, whatever the
// server sends. It reads the reply itself (http_reply_reader.h) over a TCP or
// TLS socket: Qt's own reply keeps header lines without bound, one byte at a
// time, and goes on reading them on its worker thread even once aborted.

#include <functional>

#include "ext/ostrel/runtime/services.h"

class QObject;

namespace Ostrel {

// Sends `request` and hands its response to `done` exactly once, unless
// `owner` is destroyed first (then never). Follows up to five redirects, none
// from https to http. A reply past request.max_body_bytes (at most 1 MiB
// when 0), past request.total_timeout_ms (none when 0) or silent for
// silence_ms comes back as status 0 with an error naming the limit.
void bounded_fetch(QObject& owner, const HttpRequest& request, int silence_ms,
                   std::function<void(const HttpResponse&)> done);

}  // namespace Ostrel
