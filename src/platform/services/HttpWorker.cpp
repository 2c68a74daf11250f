#include "platform/services/HttpWorker.h"

#include <curl/curl.h>
#include <dlfcn.h>

#ifndef ARC_CURL_LIBRARY
#define ARC_CURL_LIBRARY "libcurl.so.4"
#endif

namespace arc {

namespace {
// libcurl is opened the first time the game goes online, not when the game starts: its chain of
// TLS, compression and name-service libraries would otherwise be loaded by every run, the
// headless tools' too.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    std::string error;  // why it cannot be used, or empty

    Curl() {
        void* lib = ::dlopen(ARC_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = ::dlerror();
            error = std::string("cannot load ") + ARC_CURL_LIBRARY + (why ? std::string(": ") + why : std::string());
            return;
        }
        const bool found = Find(lib, globalInit, "curl_global_init") && Find(lib, easyInit, "curl_easy_init") &&
                           Find(lib, easySetopt, "curl_easy_setopt") && Find(lib, easyPerform, "curl_easy_perform") &&
                           Find(lib, easyGetinfo, "curl_easy_getinfo") && Find(lib, easyStrerror, "curl_easy_strerror") &&
                           Find(lib, easyCleanup, "curl_easy_cleanup") && Find(lib, slistAppend, "curl_slist_append") &&
                           Find(lib, slistFreeAll, "curl_slist_free_all");
        if (!found) error = std::string(ARC_CURL_LIBRARY) + " lacks a function the game needs";
        else if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) error = "libcurl could not start";
        // The library stays loaded for the rest of the process: requests may still be in flight.
    }

    template <typename F>
    static bool Find(void* lib, F& function, const char* name) {
        function = reinterpret_cast<F>(::dlsym(lib, name));
        return function != nullptr;
    }

    // The one loaded library, opened on first use (thread-safe).
    static const Curl& Get() {
        static const Curl curl;
        return curl;
    }
};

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

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport(std::string baseUrl, long timeoutSeconds) {
    return std::make_unique<HttpWorker>(std::move(baseUrl), timeoutSeconds);
}

HttpWorker::HttpWorker(std::string baseUrl, long timeoutSeconds)
    : baseUrl(std::move(baseUrl)), timeoutSeconds(timeoutSeconds) {
    while (!this->baseUrl.empty() && this->baseUrl.back() == '/') this->baseUrl.pop_back();
    (void)Curl::Get();  // on the game thread, before any request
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
    const Curl& lib = Curl::Get();
    if (!lib.error.empty()) {
        response.error = lib.error;
        return response;
    }
    CURL* curl = lib.easyInit();
    if (!curl) {
        response.error = "cannot start a request";
        return response;
    }
    const std::string url = baseUrl + request.path;
    curl_slist* headers = lib.slistAppend(nullptr, "Content-Type: application/json");
    // The credential goes only into this header, never into a URL or a log line.
    const std::string auth = "Authorization: " + request.authorization;
    if (!request.authorization.empty()) headers = lib.slistAppend(headers, auth.c_str());
    lib.easySetopt(curl, CURLOPT_URL, url.c_str());
    lib.easySetopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    lib.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT, 3L);
    lib.easySetopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    if (request.method != "GET") {
        lib.easySetopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        lib.easySetopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, CollectBounded);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &response.body);
    const CURLcode rc = lib.easyPerform(curl);
    if (rc == CURLE_OK) {
        lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.status = 0;
        response.body.clear();
        response.error = lib.easyStrerror(rc);
    }
    lib.slistFreeAll(headers);
    lib.easyCleanup(curl);
    return response;
}

}  // namespace arc
