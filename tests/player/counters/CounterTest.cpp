// The top-bar counters: they follow their handlers' events, and their plus buttons ask for the
// store on the right tab.
#include <gtest/gtest.h>

#include <vector>

#include "CountersFixture.h"
#include "platform/ui/Button.h"
#include "player/BlueTicketAmountUpdater.h"
#include "player/CurrencyIconController.h"
#include "player/DiamondPopupController.h"

namespace arc {
namespace {

// Keeps the events in order and with repeats, so comparing with a list of one also proves that
// nothing was sent twice.
struct StoreListener : ISubscriptionListener {
    std::vector<std::string> heard;
    void SubscriptionEventHappened(const std::string& eventIdentifier) override { heard.push_back(eventIdentifier); }
};

class CounterTest : public test::CountersTest {
protected:
    static std::string Count(GameObject& counter) { return Label(counter, "Count"); }
    // The button must exist under `root`; neither lookup is checked.
    static void Press(GameObject& root, const char* button) {
        root.FindInSubtree(button)->GetComponent<Button>()->Press();
    }
};

TEST_F(CounterTest, CountersShowANewRecordAndFollowEveryChangeOfTheirCurrency) {
    GameObject* blue = Open("templates/BlueTicketCounter");
    GameObject* green = Open("templates/GreenTicketCounter");
    GameObject* diamonds = Open("templates/DiamondCounter");
    GameObject* amount = UiObject("BlueAmount", canvas);
    amount->AddComponent<Text>();
    amount->AddComponent<BlueTicketAmountUpdater>();
    // The labels are read only after a frame has let the new components start.
    Frame();
    EXPECT_EQ(Count(*blue), "5+15");
    EXPECT_EQ(Count(*green), "5+5");
    EXPECT_EQ(Count(*diamonds), "0");
    EXPECT_EQ(amount->GetComponent<Text>()->text, "5+15");

    TicketHandler& tickets = TicketHandler::Instance();
    // Using a blue ticket lowers the first number from 5 to 4, and the 3 added green tickets raise
    // the second from 5 to 8. No frame runs before the checks, so the labels must change inside
    // the handlers' events.
    tickets.UseChallengeTicket();
    tickets.IncreaseCareerTickets(3, false);
    DiamondHandler::Instance().IncreaseDiamonds(30);
    EXPECT_EQ(Count(*blue), "4+15");
    EXPECT_EQ(amount->GetComponent<Text>()->text, "4+15");
    EXPECT_EQ(Count(*green), "5+8");
    EXPECT_EQ(Count(*diamonds), "30");
    // Takes 31 from 30 diamonds: the counter must stop at 0 and not show -1.
    DiamondHandler::Instance().ConsumeDiamonds(31);
    EXPECT_EQ(Count(*diamonds), "0");
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CounterTest, PlusButtonsClickAndAskForTheStoreOnTheirTab) {
    StoreListener store;
    // The requests go through one service reached from the class, not from a counter, so this
    // single subscription hears all three counters.
    CurrencyIconController::StoreRequests().Subscribe(store);
    const struct {
        const char* counter;
        const char* request;
    } cases[] = {
        {"templates/BlueTicketCounter", SubscriptionService::EVENT_OPEN_STORE_BLUE_TICKET},
        {"templates/GreenTicketCounter", SubscriptionService::EVENT_OPEN_STORE_GREEN_TICKET},
        {"templates/DiamondCounter", SubscriptionService::EVENT_OPEN_STORE_DIAMOND},
    };
    for (const auto& c : cases) {
        GameObject* counter = Open(c.counter);
        Frame();
        // Both recordings are emptied after the counter has opened, so what they hold below comes
        // from the press alone.
        store.heard.clear();
        audio.calls.clear();
        Press(*counter, "PlusButton");
        EXPECT_EQ(store.heard, std::vector<std::string>{c.request}) << c.counter;
        ASSERT_EQ(audio.CallsOf(AudioCall::Kind::Play).size(), 1u) << c.counter;
        EXPECT_EQ(audio.CallsOf(AudioCall::Kind::Play)[0].clip, "button-click") << c.counter;
    }
    CurrencyIconController::StoreRequests().Unsubscribe(store);
}

TEST_F(CounterTest, TappingATicketOpensTheTicketPopupOfItsColour) {
    GameObject* green = Open("templates/GreenTicketCounter");
    Frame();
    Press(*green, "Icon");
    // The popup is looked up after a frame, and as a direct child of the canvas rather than of the
    // counter that opened it.
    Frame();
    GameObject* popup = canvas->FindChild("TicketPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Label(*popup, "Headline"), "Green tickets");
}

TEST_F(CounterTest, DiamondPopupTellsItsOpenerWhichButtonWasPressedAndCloses) {
    const struct {
        const char* button;
        const char* event;
        const char* clip;
    } cases[] = {
        {"YesButton", SubscriptionService::EVENT_OPEN_STORE_DIAMOND, "button-click"},
        {"NoButton", SubscriptionService::EVENT_POPUP_CLOSED, "button-back"},
    };
    for (const auto& c : cases) {
        // The popup destroys itself after the press, which would leave a plain pointer dangling.
        // The handle turns false instead, and the check below relies on that.
        Handle<GameObject> popup(Open("templates/DiamondPopup"));
        // A new listener for each popup, so the second case starts with an empty list.
        StoreListener opener;
        popup->GetComponent<DiamondPopupController>()->subscriptionService.Subscribe(opener);
        Frame();
        audio.calls.clear();
        Press(*popup, c.button);
        // Lets the popup finish closing; the handle is tested only after this frame.
        Frame();
        EXPECT_EQ(opener.heard, std::vector<std::string>{c.event}) << c.button;
        EXPECT_FALSE(popup) << c.button;
        ASSERT_EQ(audio.CallsOf(AudioCall::Kind::Play).size(), 1u) << c.button;
        EXPECT_EQ(audio.CallsOf(AudioCall::Kind::Play)[0].clip, c.clip) << c.button;
    }
}

}  // namespace
}  // namespace arc
