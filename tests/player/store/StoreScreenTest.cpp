// The store screen on the game's own scene: tabs, ticket bundles for diamonds, real-money buttons,
// bought packs and the popups of failures.
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "platform/RectTransform.h"
#include "platform/services/SandboxPurchases.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/AdRewardController.h"
#include "player/DeviceClock.h"
#include "player/RewardedAdHandler.h"
#include "player/SaveHandler.h"
#include "player/StoreCanvasController.h"
#include "presentation/Language.h"

namespace arc {
namespace {

// Opens the Store template under a canvas and works it through its buttons and controller. What
// the screen reads when it opens, such as diamonds, bought packs or the state of the connection,
// has to be set up before OpenStore. The other helpers use the object that OpenStore keeps, so
// they need that call first.
class StoreScreenTest : public test::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        canvas = UiObject("Canvas");
        canvas->rectTransform()->sizeDelta = {1080.0f, 1920.0f};
    }
    GameObject& OpenStore() {
        storeObject = world().Instantiate(world().Library().LoadTemplate("templates/Store"), canvas);
        // One frame lets the new screen's components start before the test reads or presses
        // anything.
        Frame();
        return *storeObject;
    }
    StoreCanvasController& Controller() { return *storeObject->GetComponent<StoreCanvasController>(); }
    // Asks for activity in the whole hierarchy, so a container under an inactive parent does not
    // count as shown.
    bool Shown(const char* name) { return storeObject->FindInSubtree(name)->ActiveInHierarchy(); }
    // The popup of that name, created under the store (not its inactive template).
    GameObject* OpenPopup(const char* name) {
        for (size_t i = 0; i < storeObject->ChildCount(); ++i) {
            GameObject* child = storeObject->Child(i);
            // A popup closed in this frame may still be a child until it is freed, so those
            // waiting for destruction are passed over.
            if (child->Name() == name && child->ActiveSelf() && !child->IsDestroyPending()) return child;
        }
        return nullptr;
    }
    void ClickBundle(const char* tab, const char* bundle) {
        // Searches inside the tab's container because the blue and the green tab both have a
        // Bundle1.
        Press(*storeObject->FindInSubtree(tab), bundle);
        Frame();
    }

    GameObject* canvas = nullptr;
    GameObject* storeObject = nullptr;
};

TEST_F(StoreScreenTest, EachTabShowsOnlyItsContainerAndLooksSelected) {
    OpenStore();
    const char* containers[] = {"TabContainerBlueTicket", "TabContainerGreenTicket", "TabContainerDiamond", "TabContainerMisc"};
    const char* tabs[] = {"TabBlueTicket", "TabGreenTicket", "TabDiamond", "TabMisc"};
    for (int open = 0; open < 4; ++open) {
        Press(*storeObject, tabs[open]);
        // Checks all four tabs after each press, so a container left open by the tab before would
        // be noticed.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Shown(containers[i]), i == open) << tabs[open] << " shows " << containers[i];
            GameObject* tab = storeObject->FindInSubtree(tabs[i]);
            EXPECT_EQ(tab->rectTransform()->sizeDelta, i == open ? Vec2(160.0f, 140.0f) : Vec2(150.0f, 128.0f));
            EXPECT_EQ(tab->GetComponent<Image>()->color, i == open ? Controller().selectedTabColor : Controller().unselectedTabColor);
        }
    }
    // The loop ends on the misc tab, so the green container can be visible only if this call
    // switched to it.
    Controller().OpenGrandPrixTicketTab();
    EXPECT_TRUE(Shown("TabContainerGreenTicket"));
    EXPECT_EQ(StoreCanvasController::Instance(), &Controller());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoreScreenTest, EachTicketTabOffersAVideoForItsTicketsAndTellsTheDaysQuota) {
    SaveHandler::Instance().GetSaveData().rewardedAdsBlueTicketPerDay[DeviceClock::Today()] = 1;
    OpenStore();
    const struct {
        const char* tabButton;
        const char* tab;
        RewardedAdHandler::RewardType type;
        const char* quota;
    } tabs[] = {{"TabBlueTicket", "TabContainerBlueTicket", RewardedAdHandler::RewardType::BlueTicket, " (1/3)"},
                {"TabGreenTicket", "TabContainerGreenTicket", RewardedAdHandler::RewardType::GreenTicket, " (0/2)"}};
    for (const auto& t : tabs) {
        Press(*storeObject, t.tabButton);
        Frame();
        GameObject* container = storeObject->FindInSubtree(t.tab);
        GameObject* button = container->FindInSubtree("WatchVideoButton");
        ASSERT_NE(button, nullptr) << t.tab;
        ASSERT_NE(button->GetComponent<AdRewardController>(), nullptr) << t.tab;
        EXPECT_EQ(button->GetComponent<AdRewardController>()->rewardType, static_cast<int>(t.type)) << t.tab;
        const std::string limit = std::to_string(RewardedAdHandler::GetDailyLimit(t.type));
        EXPECT_EQ(container->FindInSubtree("VideosLeftText")->GetComponent<Text>()->text,
                  Language::Instance().GetPhrase("AD_QUOTA_TEXT", limit) + t.quota)
            << t.tab;
    }
}

TEST_F(StoreScreenTest, ABundlePricedAtExactlyThePlayersDiamondsIsSoldAndLeavesNone) {
    Data().diamondsCount = 30;  // the blue tab's first bundle: 10 tickets for 30 diamonds
    OpenStore();
    ClickBundle("TabContainerBlueTicket", "Bundle1");
    GameObject* confirm = OpenPopup("PurchaseConfirmPopup");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(Label(*confirm, "PurchaseItemDescription"), "10 blue tickets");
    EXPECT_EQ(Label(*confirm, "PriceAmountText"), "x 30");

    Press(*confirm, "YesButton");
    Frame();
    // The price equals the balance, 30 - 30 = 0. A check that asked for more diamonds than the
    // price would refuse this sale.
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 0);
    // The ten tickets bought come on top of the 15 that a fresh save holds.
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfUnfreeChallengeTickets(), 25);
    EXPECT_EQ(OpenPopup("PurchaseConfirmPopup"), nullptr);
    EXPECT_EQ(Label(*storeObject, "StoreDiamondCount"), "0");
    // Tickets are paid for with diamonds, so the event is expected with the soft currency and the
    // number of tickets, not the price.
    const AnalyticsEvent* item = analytics->Last(AnalyticsEvent::Kind::ItemAcquired);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->currencyType, AnalyticsEvent::CurrencyType::Soft);
    EXPECT_EQ(item->itemId, "blueTicket");
    EXPECT_EQ(item->amount, 10);
}

TEST_F(StoreScreenTest, OneDiamondShortAsksToGetMoreDiamondsAndYesOpensTheDiamondTab) {
    Data().diamondsCount = 59;  // the green tab's first bundle costs 60
    OpenStore();
    Controller().OpenGrandPrixTicketTab();
    ClickBundle("TabContainerGreenTicket", "Bundle1");
    // With 59 diamonds against a price of 60 the confirmation is skipped and the other popup takes
    // its place.
    EXPECT_EQ(OpenPopup("PurchaseConfirmPopup"), nullptr);
    GameObject* tooFew = OpenPopup("TooFewDiamondsPopup");
    ASSERT_NE(tooFew, nullptr);

    Press(*tooFew, "YesButton");
    Frame();
    EXPECT_EQ(OpenPopup("TooFewDiamondsPopup"), nullptr);
    EXPECT_TRUE(Shown("TabContainerDiamond"));
    // Yes only leads to the diamond tab: the balance and the five green tickets of a fresh save
    // stay as they were.
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 59);
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfUnfreeCareerTickets(), 5);
}

TEST_F(StoreScreenTest, APackBoughtEarlierIsShownAsBoughtAndOneBoughtNowShowsAtOnce) {
    // Stands for a purchase from an earlier session, so it goes into the save before the handler
    // and the screen start.
    Data().boughtOneTimeProducts.push_back(Id(PurchaseHandler::STARTER_PACK_LARGE));
    Initialize();
    OpenStore();
    // ActiveSelf reads the container's own switch, so the result does not depend on which tab is
    // open.
    EXPECT_TRUE(storeObject->FindInSubtree("BoughtLargePackContainer")->ActiveSelf());
    EXPECT_FALSE(storeObject->FindInSubtree("BoughtSmallPackContainer")->ActiveSelf());

    Controller().OpenMiscTab();

    Press(*storeObject->FindInSubtree("SmallStarterPackContainer"), "BuyButton");
    Frame();
    EXPECT_TRUE(storeObject->FindInSubtree("BoughtSmallPackContainer")->ActiveSelf());
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 60);
}

TEST_F(StoreScreenTest, ConnectedTheDiamondTabShowsPricesAndItsButtonsBuy) {
    // A price of the test's own proves that the button's label comes from the service and not from
    // the template.
    store->SetPrice(Id(".diamonds250"), "€4.49");
    Initialize();
    OpenStore();
    Controller().OpenDiamondTab();
    GameObject& diamondTab = *storeObject->FindInSubtree("TabContainerDiamond");
    EXPECT_EQ(Label(*storeObject, "DiamondInformationText"), Language::Instance().GetPhrase("DIAMOND_INFO"));
    // The offers are picked by position because their buttons share one name. Child 4 is the offer
    // of 250 diamonds, as the id bought below confirms.
    EXPECT_EQ(Label(*diamondTab.Child(4), "BuyButton"), "€4.49");
    Press(*diamondTab.Child(4), "BuyButton");
    Frame();
    // Comparing the whole list also rules out a second request from the same press.
    EXPECT_EQ(store->purchases, std::vector<std::string>{Id(".diamonds250")});
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 250);
    EXPECT_EQ(Label(*storeObject, "StoreDiamondCount"), "250");
}

TEST_F(StoreScreenTest, UnconnectedTheDiamondTabSaysWhyAndItsButtonsDoNothing) {
    // Nothing has called Initialize yet, so the tab shows the waiting phrase and not an error.
    OpenStore();
    EXPECT_EQ(Label(*storeObject, "DiamondInformationText"), Language::Instance().GetPhrase("STORE_INIT_WAITING"));
    storeObject = nullptr;

    // The failure is set before Initialize asks for it, and a second screen is opened afterwards
    // so that it starts with the failed state.
    store->FailInitialization(Purchases::InitFailure::AppNotKnown);
    Initialize();
    OpenStore();
    EXPECT_EQ(Label(*storeObject, "DiamondInformationText"), Language::Instance().GetPhrase("STORE_ERROR_APPUNKNOWN"));
    Controller().OpenDiamondTab();
    Press(*storeObject->FindInSubtree("TabContainerDiamond")->Child(2), "BuyButton");
    Frame();
    // The press must stop in the game: the service may not even see a request.
    EXPECT_TRUE(store->purchases.empty());
}

TEST_F(StoreScreenTest, ADeclinedPaymentShowsItsMessageAndACancelShowsNothing) {
    Initialize();
    OpenStore();
    // Scripts the answer to the next purchase, so it has to come before Buy.
    store->AnswerNext(Purchases::PurchaseFailure::UserCancelled);
    Buy(Id(".diamonds50"));
    // Buy has already run one frame. The extra one gives a popup time to appear, so its absence is
    // more than a delay.
    Frame();
    EXPECT_EQ(OpenPopup("PopupMessage"), nullptr);

    store->AnswerNext(Purchases::PurchaseFailure::PaymentDeclined);
    Buy(Id(".diamonds50"));
    Frame();
    GameObject* message = OpenPopup("PopupMessage");
    ASSERT_NE(message, nullptr);
    const Language& language = Language::Instance();
    EXPECT_EQ(Label(*message, "Headline"), language.GetPhrase("STORE_PURCHASE_ERROR_HEADLINE"));
    EXPECT_EQ(Label(*message, "Message"), language.GetPhrase("STORE_PURCHASE_ERROR_PAYMENTDECLINED"));
}

TEST_F(StoreScreenTest, TheSandboxDialogBuysWhatTheStoresButtonAsksFor) {
    // Takes the place of the double set in SetUp. The fixture's store member sees none of this
    // purchase, so the results are read from the handler and the world.
    InstallStore(*engine);  // the game's own sandbox, priced from its list, with its dialog
    Initialize();
    // The sandbox needs several frames to connect, unlike the double. The loop stops as soon as it
    // has, and after 30 frames at the latest.
    for (int i = 0; i < 30 && !PurchaseHandler::Instance().IsInitialized(); ++i) Frame();
    OpenStore();
    Controller().OpenDiamondTab();
    Press(*storeObject->FindInSubtree("TabContainerDiamond")->Child(3), "BuyButton");
    Frame();
    // The dialog is looked up in the whole world, not among the children of the store screen.
    GameObject* dialog = world().Find("PurchaseDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Label(*dialog, "ProductTitleText"), "100 Diamonds");
    EXPECT_EQ(Label(*dialog, "ProductPriceText"), "€1.99");
    Press(*dialog, "BuyButton");
    Frame();
    Frame();
    // The diamonds arrive only after the dialog's own button was pressed. The store's button alone
    // just opened the dialog.
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 100);
    EXPECT_EQ(world().Find("PurchaseDialog"), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace arc
