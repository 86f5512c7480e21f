#pragma once

// Reads one HTTP/1.x reply from the bytes of a connection as they come, and
// holds at most a fixed amount of them: a header of at most 64 KiB and a
// body of at most the given size, chunked or not. Qt-free.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel {

class HttpReplyReader {
public:
    enum class State { Reading, Done, Failed };

    static constexpr std::size_t kMaxHeaderBytes = std::size_t{64} << 10;

    explicit HttpReplyReader(std::size_t max_body_bytes) : max_body_(max_body_bytes) {}

    // Takes the next bytes of the connection.
    State feed(std::string_view bytes);
    // The connection has ended: a body that runs to its end is complete.
    State end_of_input();

    State state() const { return state_; }
    int status() const { return status_; }
    const std::string& body() const { return body_; }
    const std::string& error() const { return error_; }
    // The first value of a header, by its name in any case; empty if none.
    std::string header(std::string_view name) const;

private:
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailers };

    State fail(std::string why);
    State done();
    bool read_head();  // false while more bytes are needed
    bool read_body();
    bool read_chunk_size();
    bool read_chunk_data();
    bool read_chunk_end();
    bool read_trailers();
    bool take_body(std::size_t count);
    std::size_t unread() const { return pending_.size() - offset_; }

    std::size_t max_body_;
    State state_ = State::Reading;
    Part part_ = Part::Head;
    std::string pending_;  // bytes not yet read, from offset_ on
    std::size_t offset_ = 0;
    int status_ = 0;
    std::vector<std::pair<std::string, std::string>> headers_;  // lower-case names
    bool has_length_ = false;
    std::size_t length_ = 0;  // the body's, or the current chunk's rest
    std::string body_;
    std::string error_;
};

// "1 MiB", "64 KiB", "1500 bytes"; "10 s", "250 ms": as errors name limits.
std::string size_words(std::size_t bytes);
std::string time_words(int ms);

}  // namespace Ostrel
