#pragma once
// The browser's HttpTransport: the page's fetch, one request after another. It never blocks
// the frame: a request starts at once and its reply arrives on the page's own thread between
// frames, as a completion (OnlineGameServices runs it at its next pump). The page may call only
// a server that answers CORS for the page's origin (arcrally-server --allow-origin); a reply it
// may not read arrives as status 0, like a server that does not answer.
#include <deque>
#include <string>

#include "platform/services/HttpTransport.h"

namespace arc {

class FetchTransport : public HttpTransport {
public:
    FetchTransport(std::string baseUrl, long timeoutSeconds);
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    void Send(HttpRequest request, Completion done) override;

    // From the page: the reply to request `id` of this page's transports.
    static char* ReserveReply(int id, size_t bytes);
    static void Finish(int id, long status);

private:
    struct Job {
        HttpRequest request;
        Completion done;
    };
    void StartNext();

    std::string baseUrl;
    long timeoutSeconds;
    std::deque<Job> pending;
    int inFlight = 0;  // the id of the request under way, 0 for none
    std::string reply;
};

}  // namespace arc
