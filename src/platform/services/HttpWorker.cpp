#include "platform/services/HttpWorker.h"

#include <curl/curl.h>

namespace arc {

namespace {
size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// A reply larger than MAX_REPLY_BYTES is cut off, and the request fails.
size_t CollectBounded(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::string*>(target);
    if (body->size() + size * count > HttpTransport::MAX_REPLY_BYTES) return 0;
    return Collect(data, size, count, target);
}

void InitCurlOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}
}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport(std::string baseUrl, long timeoutSeconds) {
    return std::make_unique<HttpWorker>(std::move(baseUrl), timeoutSeconds);
}

HttpWorker::HttpWorker(std::string baseUrl, long timeoutSeconds)
    : baseUrl(std::move(baseUrl)), timeoutSeconds(timeoutSeconds) {
    while (!this->baseUrl.empty() && this->baseUrl.back() == '/') this->baseUrl.pop_back();
    InitCurlOnce();
    thread = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        pending.clear();
    }
    wake.notify_all();
    thread.join();
}

void HttpWorker::Send(HttpRequest request, Completion done) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending.emplace_back(std::move(request), std::move(done));
    }
    wake.notify_one();
}

void HttpWorker::Run() {
    for (;;) {
        std::pair<HttpRequest, Completion> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !pending.empty(); });
            if (stopping) return;
            job = std::move(pending.front());
            pending.pop_front();
        }
        const HttpResponse response = Perform(job.first);
        if (job.second) job.second(response);
    }
}

HttpResponse HttpWorker::Perform(const HttpRequest& request) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a request";
        return response;
    }
    const std::string url = baseUrl + request.path;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // The credential goes only into this header, never into a URL or a log line.
    const std::string auth = "Authorization: " + request.authorization;
    if (!request.authorization.empty()) headers = curl_slist_append(headers, auth.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBounded);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.status = 0;
        response.body.clear();
        response.error = curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace arc
