#pragma once
// Replies of a platform service waiting to be delivered on the game thread.
//
// A service answers a request by posting its reply here; the reply runs inside a later Pump,
// never inside the call that made the request, so callers see every result "later" exactly as
// they would from a remote service. Replies due in the same pump run in the order they were
// posted; a reply posted while the queue is pumping waits for a later pump.
#include <cstddef>
#include <functional>
#include <vector>

namespace arc {

class ServiceReplyQueue {
public:
    // Runs `reply` in the `pumps`-th pump from now (1: the next one; anything below 1 counts
    // as 1).
    void Post(int pumps, std::function<void()> reply);
    // Counts one pump down for every waiting reply and runs the ones that are due.
    void Pump();
    size_t Pending() const { return waiting.size(); }
    void Clear() { waiting.clear(); }

private:
    struct Entry {
        int pumpsLeft;
        std::function<void()> reply;
    };
    std::vector<Entry> waiting;
};

}  // namespace arc
