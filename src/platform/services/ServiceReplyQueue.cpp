#include "platform/services/ServiceReplyQueue.h"

#include <utility>

namespace arc {

void ServiceReplyQueue::Post(int pumps, std::function<void()> reply) {
    waiting.push_back(Entry{pumps < 1 ? 1 : pumps, std::move(reply)});
}

void ServiceReplyQueue::Pump() {
    // Sort the due replies out before running any: a reply may post new requests, and those
    // must neither run in this pump nor get ahead of the older replies still waiting.
    std::vector<Entry> current;
    current.swap(waiting);
    std::vector<std::function<void()>> due;
    for (Entry& e : current) {
        if (--e.pumpsLeft <= 0) due.push_back(std::move(e.reply));
        else waiting.push_back(std::move(e));
    }
    for (auto& reply : due) reply();
}

}  // namespace arc
