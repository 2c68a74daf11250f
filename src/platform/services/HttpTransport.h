#pragma once
// How the online services reach arcrally-server: one request after another, in the order sent,
// never waiting on the game thread. The desktop sends them from a thread of its own (HttpWorker,
// libcurl), the browser through the page's fetch (FetchTransport). A completion may run on
// another thread than the game's: the caller hands it on to the game thread (OnlineGameServices
// does, in its pump).
//
//   transport->Send({"POST", "/v1/accounts", "{}", ""}, [](const HttpResponse& r) { ... });
//
// Status 0 means the server was not reached (no network, refused, timed out, or in the browser
// a reply the page may not read); `error` says why. Destroying the transport drops what has not
// been sent; no completion runs after that.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace arc {

struct HttpRequest {
    std::string method;
    std::string path;  // from the server's address on: "/v1/me"
    std::string body;
    std::string authorization;  // the header's value, or empty
};

struct HttpResponse {
    long status = 0;
    std::string body;
    std::string error;
};

class HttpTransport {
public:
    using Completion = std::function<void(const HttpResponse&)>;
    virtual ~HttpTransport() = default;
    virtual void Send(HttpRequest request, Completion done) = 0;

    // Replies larger than this are a failure: no server reply of ours is.
    static constexpr size_t MAX_REPLY_BYTES = 1024 * 1024;
};

// This build's transport to `baseUrl` ("http://127.0.0.1:8086"), requests timing out after
// `timeoutSeconds`.
std::unique_ptr<HttpTransport> MakeHttpTransport(std::string baseUrl, long timeoutSeconds);

}  // namespace arc
