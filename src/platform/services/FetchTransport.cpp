#include "platform/services/FetchTransport.h"

#include <emscripten.h>

#include <map>

namespace arc {

namespace {
// The transports by the id of their request under way: a reply finds its way back, and a reply
// to a transport that is gone finds none.
std::map<int, FetchTransport*>& InFlight() {
    static std::map<int, FetchTransport*> byId;
    return byId;
}
int nextId = 1;

// clang-format off
// No cookies (the credential is the Authorization header) and no cache. The reply's bytes go
// into the buffer the game reserves; a failure (no server, refused by CORS, timed out) is
// status 0 with the browser's reason as the body.
EM_JS(void, JsFetch, (int id, const char* method, const char* url, const char* authorization, const char* body,
                      int bodyLength, int timeoutMs), {
  var init = { method: UTF8ToString(method), headers: { "Content-Type": "application/json" },
               credentials: "omit", cache: "no-store", redirect: "error" };
  var auth = UTF8ToString(authorization);
  if (auth) init.headers["Authorization"] = auth;
  if (init.method !== "GET") init.body = HEAPU8.slice(body, body + bodyLength);
  var controller = new AbortController();
  init.signal = controller.signal;
  var timer = setTimeout(function () { controller.abort(); }, timeoutMs);
  function finish(status, bytes) {
    clearTimeout(timer);
    var target = _ArcWebFetchReserve(id, bytes.length);
    if (target) HEAPU8.set(bytes, target);
    _ArcWebFetchFinish(id, target ? status : 0);
  }
  fetch(UTF8ToString(url), init)
    .then(function (response) {
      return response.arrayBuffer().then(function (buffer) { finish(response.status, new Uint8Array(buffer)); });
    })
    .catch(function (error) {
      var reason = controller.signal.aborted ? "timed out" : String((error && error.message) || error);
      finish(0, new TextEncoder().encode(reason));
    });
});
// clang-format on
}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport(std::string baseUrl, long timeoutSeconds) {
    return std::make_unique<FetchTransport>(std::move(baseUrl), timeoutSeconds);
}

FetchTransport::FetchTransport(std::string baseUrl, long timeoutSeconds)
    : baseUrl(std::move(baseUrl)), timeoutSeconds(timeoutSeconds) {
    while (!this->baseUrl.empty() && this->baseUrl.back() == '/') this->baseUrl.pop_back();
}

FetchTransport::~FetchTransport() {
    // The request under way still ends in the page; its reply then finds no one.
    if (inFlight) InFlight().erase(inFlight);
}

void FetchTransport::Send(HttpRequest request, Completion done) {
    pending.push_back({std::move(request), std::move(done)});
    if (!inFlight) StartNext();
}

void FetchTransport::StartNext() {
    if (pending.empty()) return;
    inFlight = nextId++;
    InFlight()[inFlight] = this;
    reply.clear();
    const HttpRequest& r = pending.front().request;
    const std::string url = baseUrl + r.path;
    JsFetch(inFlight, r.method.c_str(), url.c_str(), r.authorization.c_str(), r.body.data(),
            static_cast<int>(r.body.size()), static_cast<int>(timeoutSeconds * 1000));
}

char* FetchTransport::ReserveReply(int id, size_t bytes) {
    const auto it = InFlight().find(id);
    if (it == InFlight().end() || bytes > MAX_REPLY_BYTES) return nullptr;
    std::string& reply = it->second->reply;
    // One byte more: a zero-length reply still gets a place to point at.
    reply.assign(bytes + 1, '\0');
    return reply.data();
}

void FetchTransport::Finish(int id, long status) {
    const auto it = InFlight().find(id);
    if (it == InFlight().end()) return;
    FetchTransport& t = *it->second;
    InFlight().erase(it);
    t.inFlight = 0;
    Job job = std::move(t.pending.front());
    t.pending.pop_front();
    HttpResponse response;
    response.status = status;
    if (!t.reply.empty()) t.reply.pop_back();
    if (status == 0) response.error = t.reply.empty() ? "the reply was too large" : t.reply;
    else response.body = std::move(t.reply);
    // The next request starts before this completion runs: a completion may send another.
    t.StartNext();
    if (job.done) job.done(response);
}

}  // namespace arc

extern "C" EMSCRIPTEN_KEEPALIVE char* ArcWebFetchReserve(int id, int bytes) {
    return bytes < 0 ? nullptr : arc::FetchTransport::ReserveReply(id, static_cast<size_t>(bytes));
}

extern "C" EMSCRIPTEN_KEEPALIVE void ArcWebFetchFinish(int id, int status) { arc::FetchTransport::Finish(id, status); }
