#include "presentation/SubscriptionService.h"

#include <algorithm>

namespace arc {

void SubscriptionService::ForgetDeadListeners() {
    // Dead entries go first, so that a new listener at a dead one's address is never mistaken
    // for it.
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](const Entry& e) { return e.alive.expired(); }),
                    listeners.end());
}

void SubscriptionService::Subscribe(ISubscriptionListener& listener) {
    ForgetDeadListeners();
    listeners.push_back(Entry{&listener, listener.alive});
}

void SubscriptionService::Unsubscribe(ISubscriptionListener& listener) {
    ForgetDeadListeners();
    auto it = std::find_if(listeners.begin(), listeners.end(), [&](const Entry& e) { return e.listener == &listener; });
    if (it != listeners.end()) listeners.erase(it);
}

void SubscriptionService::SendSubscriptionEvent(const std::string& eventIdentifier) {
    // The copy lets listeners change the list (or destroy this service) during the delivery;
    // nothing of `this` is touched once the loop runs.
    const std::vector<Entry> receivers = listeners;
    const std::string event = eventIdentifier;  // the caller's string may die with a listener
    for (const Entry& e : receivers)
        if (!e.alive.expired()) e.listener->SubscriptionEventHappened(event);
}

}  // namespace arc
