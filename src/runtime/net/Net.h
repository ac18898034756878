#pragma once
// Fire-and-forget HTTP reports and the digest that signs them. A post returns at once
// on the main thread; the request runs beside it and its answer, or its failure, is
// dropped. Nothing here logs an address or a field: both may carry what an operator
// wants kept private.
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// RFC 3986 unreserved characters kept (and those of `alsoKept`), every other byte as %XX.
std::string percentEncode(std::string_view text, std::string_view alsoKept = {});

// "name=value" pairs joined by '&', names and values percent-encoded (RFC 3986
// unreserved characters kept, everything else as %XX).
std::string formEncode(const FormFields& fields);

// MD5 of the bytes, as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);

class HttpPoster {
public:
    virtual ~HttpPoster() = default;
    // Main thread. Sends `fields` form-encoded to `url` (http or https only) and
    // returns without waiting for the network.
    virtual void postForm(const std::string& url, const FormFields& fields) = 0;
};

// Sends on one worker thread of its own with libcurl. Each request gives up after
// `timeout` (connecting included); redirects are not followed. Destroying the poster
// abandons whatever is still in flight within a few milliseconds, never waiting for a
// peer that does not answer.
class CurlPoster : public HttpPoster {
public:
    explicit CurlPoster(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    ~CurlPoster() override;
    CurlPoster(const CurlPoster&) = delete;
    CurlPoster& operator=(const CurlPoster&) = delete;

    void postForm(const std::string& url, const FormFields& fields) override;

    // Requests that ended: with an answer (any status) or without one (refused,
    // unreachable, timed out, not an http address).
    std::size_t answered() const;
    std::size_t failed() const;
    std::size_t inFlight() const;  // queued or running

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Keeps what it is given instead of sending it (the robot; the fallback before a host
// installs a real poster). Keeps at most the last 256.
class RecordedPoster : public HttpPoster {
public:
    struct Post {
        std::string url;
        FormFields fields;
    };
    void postForm(const std::string& url, const FormFields& fields) override;
    std::vector<Post> takePosts();

private:
    std::mutex mutex_;
    std::vector<Post> posts_;
};

HttpPoster& httpPoster();  // a recorded one until an app installs another
void setHttpPoster(HttpPoster* poster);

}  // namespace rt
