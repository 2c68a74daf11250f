#pragma once
// The desktop's HttpTransport: requests sent one after another from a thread of their own
// (libcurl). The completion runs on the worker thread. Destroying the worker drops what has not
// been sent and waits for the request in flight (at most the timeout).
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/HttpTransport.h"

namespace arc {

class HttpWorker : public HttpTransport {
public:
    // `baseUrl`: "http://127.0.0.1:8086". Requests time out after `timeoutSeconds`.
    HttpWorker(std::string baseUrl, long timeoutSeconds = 10);
    ~HttpWorker() override;
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Send(HttpRequest request, Completion done) override;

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
