#pragma once
// HTTP requests sent one after another from a thread of their own (libcurl), so that the game
// thread never waits on the network. The completion runs on the worker thread: the caller hands
// it on to the game thread (OnlineGameServices does, in its pump).
//
//   worker.Send({"POST", "/v1/accounts", "{}", ""}, [](const HttpResponse& r) { ... });
//
// Status 0 means the server was not reached (no network, refused, timed out); `error` says why.
// Destroying the worker drops what has not been sent and waits for the request in flight
// (at most the timeout).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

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

class HttpWorker {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    // `baseUrl`: "http://127.0.0.1:8086". Requests time out after `timeoutSeconds`.
    HttpWorker(std::string baseUrl, long timeoutSeconds = 10);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Send(HttpRequest request, Completion done);

private:
    void Run();
    HttpResponse Perform(const HttpRequest& request);

    std::string baseUrl;
    long timeoutSeconds;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<HttpRequest, Completion>> pending;
    bool stopping = false;
    std::thread thread;
};

}  // namespace arc
