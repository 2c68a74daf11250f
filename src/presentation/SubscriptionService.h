#pragma once
// The observer list through which holders of player state and popups announce events.
//
//   class QuitPopupWatcher : public Component, public ISubscriptionListener {
//       void SubscriptionEventHappened(const std::string& event) override {
//           if (event == SubscriptionService::EVENT_POPUP_YES_CLICKED) Quit();
//       }
//   };
//   popupEvents.Subscribe(*watcher);
//
// Event identifiers are plain strings declared as constants by the class that sends them;
// listeners compare the string.
//
// Delivery rules:
// - Listeners are called in the order they subscribed; a listener subscribed twice is called twice.
// - SendSubscriptionEvent delivers to the listeners subscribed when it starts. A listener may
//   subscribe or unsubscribe (itself or others) while it is being notified: a newly subscribed
//   listener first hears the next event, an unsubscribed one still hears this one.
// - A listener that has been destroyed is never called, even when it was destroyed during the
//   delivery of an event and without unsubscribing. (A component whose object was only marked
//   for destruction is still alive and still called; it dies at the world's next clean-up.)
// - The service holds its listeners weakly and owns none of them. It may itself be destroyed by a
//   listener during delivery; the delivery then still reaches the remaining live listeners.
#include <memory>
#include <string>
#include <vector>

namespace arc {

class ISubscriptionListener {
public:
    ISubscriptionListener() = default;
    // A copy is another listener: it is not subscribed anywhere and has its own liveness.
    ISubscriptionListener(const ISubscriptionListener&) {}
    ISubscriptionListener& operator=(const ISubscriptionListener&) { return *this; }
    virtual ~ISubscriptionListener() = default;

    virtual void SubscriptionEventHappened(const std::string& eventIdentifier) = 0;

private:
    friend class SubscriptionService;
    // Expires with the listener; services keep only weak references to it.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
};

class SubscriptionService {
public:
    static constexpr const char* EVENT_POPUP_CLOSED = "popupClosed";
    static constexpr const char* EVENT_POPUP_YES_CLICKED = "popupYesClicked";
    static constexpr const char* EVENT_OPEN_STORE_BLUE_TICKET = "openStoreBlueTicket";
    static constexpr const char* EVENT_OPEN_STORE_GREEN_TICKET = "openStoreGreenTicket";
    static constexpr const char* EVENT_OPEN_STORE_DIAMOND = "openStoreDiamond";

    // Appends the listener to the list.
    void Subscribe(ISubscriptionListener& listener);
    // Removes the listener's first occurrence; does nothing when it is not subscribed.
    void Unsubscribe(ISubscriptionListener& listener);
    // Calls SubscriptionEventHappened on every listener subscribed now, in order.
    void SendSubscriptionEvent(const std::string& eventIdentifier);

private:
    struct Entry {
        ISubscriptionListener* listener;
        std::weak_ptr<const bool> alive;
    };
    void ForgetDeadListeners();

    std::vector<Entry> listeners;
};

}  // namespace arc
