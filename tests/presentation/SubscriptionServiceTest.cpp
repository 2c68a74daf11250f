/*
 * Checks the order of delivery and what happens when the list of listeners changes while an event
 * is being sent. Listeners write what they hear into one shared list, and some run a callback that
 * unsubscribes, subscribes or destroys something in the middle of a delivery. Comparing the whole
 * list shows order, repeats and gaps at once. The last test ties a listener's life to a world
 * object instead of a local variable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../platform/TestWorld.h"
#include "presentation/SubscriptionService.h"

namespace arc {
namespace {

// Kept outside the listeners so that it survives the ones destroyed during a test. It also
// outlives a test, which is why SetUp clears it.
std::vector<std::string> heard;

class Recorder : public ISubscriptionListener {
public:
    explicit Recorder(std::string name, std::function<void()> onEvent = {}) : name(std::move(name)), onEvent(std::move(onEvent)) {}
    void SubscriptionEventHappened(const std::string& eventIdentifier) override {
        heard.push_back(name + ":" + eventIdentifier);
        // Runs after the entry is written, so a listener's own line comes before the effects of
        // its callback.
        if (onEvent) onEvent();
    }

private:
    std::string name;
    std::function<void()> onEvent;
};

class ListeningComponent : public Component, public ISubscriptionListener {
public:
    void SubscriptionEventHappened(const std::string& eventIdentifier) override { heard.push_back("c:" + eventIdentifier); }
};

class SubscriptionServiceTest : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }
    SubscriptionService service;
};

TEST_F(SubscriptionServiceTest, ListenersHearEventsInOrderOncePerSubscriptionAndUnsubscribeRemovesTheFirst) {
    Recorder a("a"), b("b"), absent("x");
    service.Subscribe(a);
    service.Subscribe(b);
    // A second subscription is a second entry, so this listener hears an event twice.
    service.Subscribe(a);
    service.SendSubscriptionEvent(SubscriptionService::EVENT_POPUP_CLOSED);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:popupClosed", "b:popupClosed", "a:popupClosed"}));

    heard.clear();
    // Removes one entry, the earliest: a, b, a becomes b, a. Unsubscribing a listener that is not
    // in the list changes nothing.
    service.Unsubscribe(a);
    service.Unsubscribe(absent);
    service.SendSubscriptionEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"b:e", "a:e"}));
}

TEST_F(SubscriptionServiceTest, AListenerThatUnsubscribesItselfWhileNotifiedLetsTheOthersHearTheEvent) {
    Recorder a("a"), c("c");
    // The callback names b itself, which is fine because it runs only after b is built. The case
    // matters because removing b moves c into its place, where a plain walk by index would skip
    // it.
    Recorder b("b", [&] { service.Unsubscribe(b); });
    service.Subscribe(a);
    service.Subscribe(b);
    service.Subscribe(c);
    service.SendSubscriptionEvent("first");
    service.SendSubscriptionEvent("second");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:first", "b:first", "c:first", "a:second", "c:second"}));
}

TEST_F(SubscriptionServiceTest, AListenerSubscribedDuringADeliveryFirstHearsTheNextEvent) {
    Recorder late("late");
    Recorder a("a", [&] { service.Subscribe(late); });
    service.Subscribe(a);
    service.SendSubscriptionEvent("first");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:first"}));
    // Without this the second event would reach a again, and its callback would subscribe the late
    // listener once more.
    service.Unsubscribe(a);
    service.SendSubscriptionEvent("second");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:first", "late:second"}));
}

TEST_F(SubscriptionServiceTest, ADestroyedListenerIsNeverCalledAndANewOneAtItsAddressIsNotMistakenForIt) {
    // An optional keeps its value in its own storage, so the second emplace builds the new
    // listener at the old one's address.
    std::optional<Recorder> slot;
    slot.emplace("old");
    service.Subscribe(*slot);
    // Destroyed without Unsubscribe: the end of a listener's life must be enough to stop calls to
    // it.
    slot.reset();
    service.SendSubscriptionEvent("e");
    EXPECT_TRUE(heard.empty());

    // Same storage, same address: unsubscribing the new listener must remove its own entry.
    slot.emplace("new");
    service.Subscribe(*slot);
    // If the old entry were matched by address, it would be removed instead and "new:e" would be
    // heard below.
    service.Unsubscribe(*slot);
    service.SendSubscriptionEvent("e");
    EXPECT_TRUE(heard.empty());
}

TEST_F(SubscriptionServiceTest, ListenersMayDestroyOtherListenersOrTheServiceDuringADelivery) {
    auto owned = std::make_unique<SubscriptionService>();
    auto victim = std::make_unique<Recorder>("victim");
    // Subscribed first, so the victim is gone before its turn and the service is gone while its
    // own send is still running. The listener after them must hear the event all the same.
    Recorder killer("killer", [&] {
        victim.reset();
        owned.reset();
    });
    Recorder last("last");
    owned->Subscribe(killer);
    owned->Subscribe(*victim);
    owned->Subscribe(last);
    owned->SendSubscriptionEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"killer:e", "last:e"}));
}

TEST_F(SubscriptionServiceTest, AComponentListenerIsCalledUntilTheWorldFreesItsObject) {
    test::TestEngine t;
    t.world().CreateScene("S");
    GameObject* object = t.world().CreateObject("Listener");
    service.Subscribe(*object->AddComponent<ListeningComponent>());

    t.world().Destroy(object);
    // Destroy only marks the object. It is still alive here and hears the event; the frame that
    // follows frees it, and the next event finds no listener.
    service.SendSubscriptionEvent("pending");
    t.Frame();
    service.SendSubscriptionEvent("freed");
    EXPECT_EQ(heard, (std::vector<std::string>{"c:pending"}));
}

}  // namespace
}  // namespace arc
