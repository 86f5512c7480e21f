/*
 * Tests HttpReplyReader, which takes the raw bytes of an HTTP reply in pieces of any size and ends
 * in Reading, Done or Failed with a status, a body and an error text. read_reply feeds a reply
 * either whole or one byte at a time and takes a snapshot; each table case has to give the same
 * snapshot both ways, so no split across a boundary may change the outcome. Further tests check
 * that a header that never ends fails close to kMaxHeaderBytes, and check the size and time
 * wording that the error texts use.
 */
#include "ext/ostrel/runtime/http_reply_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ostrel::HttpReplyReader;
using State = HttpReplyReader::State;

// A snapshot of the reader's four results, compared as one value.
struct Outcome {
    State state;
    int status;
    std::string body;
    std::string error;
};

// Lets EXPECT_EQ compare whole outcomes.
bool operator==(const Outcome& a, const Outcome& b) {
    return a.state == b.state && a.status == b.status && a.body == b.body && a.error == b.error;
}

// Lets gtest print an outcome that does not match, with the state shown as its number.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "state " << int(o.state) << ", " << o.status << ", '" << o.body << "', '"
               << o.error << "'";
}

// Feeds the bytes in pieces of `piece` bytes, then, when `closed`, the end.
Outcome read_reply(const std::string& bytes, std::size_t max_body, std::size_t piece, bool closed) {
    HttpReplyReader reader(max_body);
    // substr clamps the last piece, so a piece larger than the input feeds it all in one call, and
    // an empty input feeds nothing.
    for (std::size_t at = 0; at < bytes.size(); at += piece) reader.feed(bytes.substr(at, piece));
    // Without the end, a reply whose body runs until the close stays in Reading with the body read
    // so far.
    if (closed) reader.end_of_input();
    return {reader.state(), reader.status(), reader.body(), reader.error()};
}

// Each reply, whole and one byte at a time, gives the same outcome.
TEST(HttpReplyReader, ReadsEachReplyAlikeInAnyPieces) {
    struct Case {
        std::string name;
        std::string bytes;
        bool closed;  // the connection ends after the bytes
        Outcome expected;
    };
    const std::string larger = "the reply is larger than 10 bytes";
    const std::string cut = "the server closed the connection before the reply was complete";
    const std::vector<Case> cases = {
        {"length",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
         false,
         {State::Done, 200, "hello", ""}},
        {"bytes past the length are not body",
         "HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nhello",
         false,
         {State::Done, 200, "he", ""}},
        {"bare line ends",
         "HTTP/1.0 404 Not Found\nContent-Length: 4\n\ngone",
         false,
         {State::Done, 404, "gone", ""}},
        {"to the close", "HTTP/1.0 200 OK\r\n\r\nthe end", true, {State::Done, 200, "the end", ""}},
        {"to the close, not yet closed",
         "HTTP/1.0 200 OK\r\n\r\nso far",
         false,
         {State::Reading, 200, "so far", ""}},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "4;ext=1\r\nhell\r\n1\r\no\r\n0\r\nTrailer: x\r\n\r\n",
         false,
         {State::Done, 200, "hello", ""}},
        {"interim reply first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n",
         false,
         {State::Done, 204, "", ""}},
        {"no reply at all",
         "",
         true,
         {State::Failed, 0, "", "the server closed the connection without a reply"}},
        {"cut short",
         "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
         true,
         {State::Failed, 200, "", cut}},
        {"chunks cut short",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab",
         true,
         {State::Failed, 200, "", cut}},
        {"body at the limit",
         "HTTP/1.1 200 OK\r\n\r\n0123456789",
         true,
         {State::Done, 200, "0123456789", ""}},
        {"body past the limit",
         "HTTP/1.1 200 OK\r\n\r\n0123456789x",
         false,
         {State::Failed, 200, "", larger}},
        {"length past the limit",
         "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n",
         false,
         {State::Failed, 200, "", larger}},
        {"chunks past the limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n012345\r\n6\r\n",
         false,
         {State::Failed, 200, "", larger}},
        {"not HTTP",
         "SSH-2.0-OpenSSH\r\n\r\n",
         false,
         {State::Failed, 0, "", "the server's reply is not HTTP"}},
        {"bad length",
         "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello",
         false,
         {State::Failed, 200, "", "the reply's length is not a number"}},
        {"bad chunk size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         false,
         {State::Failed, 200, "", "the reply's chunk size is not a number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A body limit of 10 is set: exactly 10 bytes are Done, 11 fail. A Content-Length of 11,
        // or a second chunk of 6 after a first of 6 (12 in all), fails as soon as its size is
        // read. In every failed case that read a status line, the status is kept and the body is
        // emptied.
        EXPECT_EQ(read_reply(c.bytes, 10, c.bytes.size() + 1, c.closed), c.expected);
        EXPECT_EQ(read_reply(c.bytes, 10, 1, c.closed), c.expected);
    }
}

// Header lines without end fail at the header's limit, so what is held
// stays within it, however the bytes come.
TEST(HttpReplyReader, AHeaderWithoutEndFailsAtItsLimit) {
    // One complete header line of 102 bytes that repeats, and 4096 bytes with no line end at all,
    // so both the number of lines and one overlong line are covered.
    for (const std::string& line :
         {std::string("X-Filler: ") + std::string(90, 'x') + "\r\n", std::string(4096, 'x')}) {
        // A 1 MiB body limit keeps the header limit as the only one that can be reached.
        HttpReplyReader reader(1 << 20);
        reader.feed("HTTP/1.1 200 OK\r\n");
        std::size_t fed = 0;
        // The cap of ten times the limit ends the loop even if the reader never fails.
        while (reader.state() == State::Reading && fed < 10 * HttpReplyReader::kMaxHeaderBytes) {
            reader.feed(line);
            fed += line.size();
        }
        EXPECT_EQ(reader.state(), State::Failed);
        EXPECT_EQ(reader.error(), "the reply's header is larger than 64 KiB");
        // Failing within one more line of the limit shows the reader stops growing its buffer at
        // the limit.
        EXPECT_LE(fed, HttpReplyReader::kMaxHeaderBytes + line.size());
    }
}

TEST(HttpReplyReader, LimitsAsErrorsNameThem) {
    // Whole MiB and KiB values get those units; 1500 bytes is not a whole KiB, so it stays in
    // bytes. From 10000 ms upward the time is given in seconds.
    EXPECT_EQ(Ostrel::size_words(1 << 20), "1 MiB");
    EXPECT_EQ(Ostrel::size_words(65536), "64 KiB");
    EXPECT_EQ(Ostrel::size_words(1500), "1500 bytes");
    EXPECT_EQ(Ostrel::time_words(10000), "10 s");
    EXPECT_EQ(Ostrel::time_words(250), "250 ms");
}

}  // namespace
