/*
 * Parses one HTTP/1.x reply incrementally as a state machine. feed appends the bytes to pending_,
 * then calls the reader for the current part until one needs more bytes or the state leaves
 * Reading. Each reader consumes bytes by advancing offset_, and feed then erases the consumed
 * prefix. read_head chooses the body mode: chunked (ChunkSize, ChunkData, ChunkEnd, then Trailers
 * after a zero chunk), a Content-Length body, or a body that runs until end_of_input. After fail
 * or done, later calls to feed and end_of_input only return the state.
 */
#include "ext/ostrel/runtime/http_reply_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Ostrel {
namespace {

// Longest chunk-size line that is held while its newline has not arrived.
constexpr std::size_t kMaxChunkLine = 1024;

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Trims spaces and tabs at both ends, and CR only at the end, so a CRLF line loses its '\r'.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Where the blank line that ends a header starts, and its length.
std::pair<std::size_t, std::size_t> blank_line(std::string_view text) {
    // The first terminator wins: in "a\n\nb\r\n\r\n" the LF pair at index 1 is chosen, with length
    // 2.
    const std::size_t crlf = text.find("\r\n\r\n");
    const std::size_t lf = text.find("\n\n");
    if (crlf == std::string_view::npos && lf == std::string_view::npos) return {text.npos, 0};
    if (lf < crlf) return {lf, 2};
    return {crlf, 4};
}

}  // namespace

// Uses the largest unit that divides exactly, so 1536 gives "1536 bytes" because 1536 % 1024 is
// 512.
std::string size_words(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024;
    if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0) {
        return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
    }
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string time_words(int ms) {
    // Whole seconds only: 2000 gives "2 s", but 1500 stays "1500 ms".
    if (ms >= 1000 && ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

std::string HttpReplyReader::header(std::string_view name) const {
    const std::string key = lower(name);
    // Linear search by the lowered name; when a name repeats, the first stored entry wins.
    for (const auto& [n, value] : headers_) {
        if (n == key) return value;
    }
    return std::string();
}

HttpReplyReader::State HttpReplyReader::fail(std::string why) {
    // A failed reader drops the body and the held bytes; only error_ keeps the reason.
    state_ = State::Failed;
    error_ = std::move(why);
    body_.clear();
    pending_.clear();
    offset_ = 0;
    return state_;
}

HttpReplyReader::State HttpReplyReader::done() {
    state_ = State::Done;
    // body_ and the headers stay for the caller; any bytes left after the reply's end are
    // discarded.
    pending_.clear();
    offset_ = 0;
    return state_;
}

HttpReplyReader::State HttpReplyReader::feed(std::string_view bytes) {
    if (state_ != State::Reading) return state_;
    pending_.append(bytes);
    for (;;) {
        bool went_on = false;
        switch (part_) {
            case Part::Head:
                went_on = read_head();
                break;
            case Part::Body:
                went_on = read_body();
                break;
            case Part::ChunkSize:
                went_on = read_chunk_size();
                break;
            case Part::ChunkData:
                went_on = read_chunk_data();
                break;
            case Part::ChunkEnd:
                went_on = read_chunk_end();
                break;
            case Part::Trailers:
                went_on = read_trailers();
                break;
        }
        // A true return means the part changed, and the bytes for the next part may already be
        // held, so the loop goes on.
        if (state_ != State::Reading || !went_on) break;
    }
    // What was read goes, so the bytes held stay within the limits.
    if (state_ == State::Reading && offset_ > 0) {
        pending_.erase(0, offset_);
        offset_ = 0;
    }
    return state_;
}

HttpReplyReader::State HttpReplyReader::end_of_input() {
    if (state_ != State::Reading) return state_;
    // With neither Content-Length nor chunking, the end of the connection delimits the body, so
    // closing here means success.
    if (part_ == Part::Body && !has_length_) return done();
    // pending_ is also empty after a complete interim 1xx reply, because status_ is set only for a
    // final reply.
    if (part_ == Part::Head && pending_.empty() && status_ == 0) {
        return fail("the server closed the connection without a reply");
    }
    return fail("the server closed the connection before the reply was complete");
}

bool HttpReplyReader::read_head() {
    // Only the unread part is searched, again on every feed until the header is complete.
    const std::string_view text(pending_.data() + offset_, unread());
    const auto [at, blank] = blank_line(text);
    if (at == std::string_view::npos) {
        if (text.size() > kMaxHeaderBytes) {
            fail("the reply's header is larger than " + size_words(kMaxHeaderBytes));
        }
        return false;
    }
    // A header that is terminated but still too long fails too, even when it arrived in a single
    // feed.
    if (at > kMaxHeaderBytes) {
        fail("the reply's header is larger than " + size_words(kMaxHeaderBytes));
        return false;
    }
    const std::string_view head = text.substr(0, at);
    // Consumes the header and its blank line before parsing, so the body starts at offset_.
    offset_ += at + blank;

    const std::size_t first_end = std::min(head.find('\n'), head.size());
    const std::string_view status_line = trim(head.substr(0, first_end));
    int status = 0;
    const std::size_t space = status_line.find(' ');
    if (status_line.substr(0, 5) != "HTTP/" || space == std::string_view::npos) {
        fail("the server's reply is not HTTP");
        return false;
    }
    // The three characters after the first space are the code: "HTTP/1.1 200 OK" gives 200, while
    // "HTTP/1.1 2x0" or "099" fail.
    const std::string_view code = status_line.substr(space + 1, 3);
    if (code.size() != 3 ||
        std::from_chars(code.data(), code.data() + 3, status).ptr != code.data() + 3 ||
        status < 100) {
        fail("the server's reply is not HTTP");
        return false;
    }
    // Replaces the headers of any earlier interim reply.
    headers_.clear();
    std::string_view rest = first_end < head.size() ? head.substr(first_end + 1) : "";
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest = end < rest.size() ? rest.substr(end + 1) : "";
        const std::size_t colon = line.find(':');
        // A line without a colon is skipped rather than failing the reply.
        if (colon == std::string_view::npos) continue;
        headers_.emplace_back(lower(trim(line.substr(0, colon))),
                              std::string(trim(line.substr(colon + 1))));
    }
    // An interim reply: the real one follows.
    if (status < 200) return true;
    // Only final replies reach this line, so status() never reports a 1xx code.
    status_ = status;

    // Per HTTP, 204 and 304 carry no body, whatever their headers say.
    if (status == 204 || status == 304) {
        done();
        return false;
    }
    // Chunked takes precedence over Content-Length and is matched as a substring of the lowered
    // value, e.g. "gzip, Chunked".
    if (lower(header("transfer-encoding")).find("chunked") != std::string::npos) {
        part_ = Part::ChunkSize;
        return true;
    }
    const std::string length = header("content-length");
    if (!length.empty()) {
        const auto [end, error] =
            std::from_chars(length.data(), length.data() + length.size(), length_);
        if (error != std::errc() || end != length.data() + length.size()) {
            fail("the reply's length is not a number");
            return false;
        }
        // A body declared too large fails before any of its bytes are read.
        if (length_ > max_body_) {
            fail("the reply is larger than " + size_words(max_body_));
            return false;
        }
        has_length_ = true;
        if (length_ == 0) {
            done();
            return false;
        }
    }
    // Without a length, the body runs until end_of_input.
    part_ = Part::Body;
    return true;
}

bool HttpReplyReader::take_body(std::size_t count) {
    // One limit check shared by both body kinds; it appends count bytes from offset_ and consumes
    // them.
    if (body_.size() + count > max_body_) {
        fail("the reply is larger than " + size_words(max_body_));
        return false;
    }
    body_.append(pending_, offset_, count);
    offset_ += count;
    return true;
}

bool HttpReplyReader::read_body() {
    // Never takes more than the declared length; bytes after the body stay in pending_ until done
    // discards them.
    const std::size_t count = has_length_ ? std::min(unread(), length_ - body_.size()) : unread();
    if (!take_body(count)) return false;
    if (has_length_ && body_.size() == length_) done();
    // Always false: either every unread byte was taken or the reply has ended.
    return false;
}

bool HttpReplyReader::read_chunk_size() {
    const std::string_view text(pending_.data() + offset_, unread());
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        if (text.size() > kMaxChunkLine) fail("the reply's chunk line is too long");
        return false;
    }
    // Extensions after ";" are ignored.
    const std::string_view digits = trim(text.substr(0, std::min(text.find(';'), end)));
    std::size_t size = 0;
    const auto [stop, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
    if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size()) {
        fail("the reply's chunk size is not a number");
        return false;
    }
    offset_ += end + 1;
    // A zero-size chunk ends the data; trailer lines follow.
    if (size == 0) {
        part_ = Part::Trailers;
        return true;
    }
    // Compares against the remaining room, so body_.size() + size cannot overflow.
    if (size > max_body_ - body_.size()) {
        fail("the reply is larger than " + size_words(max_body_));
        return false;
    }
    // length_ now counts what remains of this chunk.
    length_ = size;
    part_ = Part::ChunkData;
    return true;
}

bool HttpReplyReader::read_chunk_data() {
    const std::size_t count = std::min(unread(), length_);
    if (!take_body(count)) return false;
    length_ -= count;
    if (length_ > 0) return false;
    part_ = Part::ChunkEnd;
    return true;
}

bool HttpReplyReader::read_chunk_end() {
    // The data of each chunk must be followed by LF or CRLF; a lone CR waits for one more byte.
    const std::string_view text(pending_.data() + offset_, unread());
    if (text.empty()) return false;
    if (text.front() == '\n') {
        offset_ += 1;
    } else if (text.size() < 2) {
        return false;
    } else if (text.substr(0, 2) == "\r\n") {
        offset_ += 2;
    } else {
        fail("the reply's chunks are malformed");
        return false;
    }
    part_ = Part::ChunkSize;
    return true;
}

// Reads one trailer line per call and returns true to move on to the next line.
bool HttpReplyReader::read_trailers() {
    const std::string_view text(pending_.data() + offset_, unread());
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        if (text.size() > kMaxHeaderBytes) {
            fail("the reply's header is larger than " + size_words(kMaxHeaderBytes));
        }
        return false;
    }
    offset_ += end + 1;
    // Trailer lines are skipped; the blank one ends the reply.
    if (trim(text.substr(0, end)).empty()) {
        done();
        return false;
    }
    return true;
}

}  // namespace Ostrel
