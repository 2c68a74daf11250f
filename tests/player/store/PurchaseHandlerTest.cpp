// Granting what was bought, and what a failed purchase or a failed start leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "StoreFixture.h"

namespace arc {
namespace {

using InitFailure = Purchases::InitFailure;
using PurchaseFailure = Purchases::PurchaseFailure;

// Initialize connects PurchaseHandler to the fake store, and Buy sends a purchase through it. The
// tests then follow the result along its whole path: diamonds and tickets, the saved record, the
// analytics event, the announcement collected in events, and the store's list of confirmed
// purchases. A purchase needs Initialize first, and a failure has to be queued in the store before
// the call it should affect.
class PurchaseHandlerTest : public test::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Subscribing here, before a test buys anything, lets events count announcements from the
        // first one.
        PurchaseHandler::Instance().subscriptionService.Subscribe(events);
    }
    // Looks in the record's own list, so that IsBought can be checked against it independently.
    bool ListedAsBought(const std::string& productId) {
        const auto& bought = Data().boughtOneTimeProducts;
        return std::find(bought.begin(), bought.end(), productId) != bought.end();
    }
    test::EventLog events;
};

// Amounts are totals after the purchase, not what was added. The small pack's 35 blue and 15 green
// are 15 + 20 and 5 + 10; the large pack's 90 and 40 are 15 + 75 and 5 + 35.
struct GrantCase {
    const char* suffix;
    int diamonds;
    int blueBought;  // a new record holds 15 bought blue and 5 bought green tickets
    int greenBought;
    const char* itemId;
    int itemAmount;
    bool oneTime;
};
// GoogleTest finds this function by the argument's type and prints the suffix for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.suffix; }

class ProductGrant : public PurchaseHandlerTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(ProductGrant, ABoughtProductIsGrantedReportedAnnouncedAndConsumedFromANewRecord) {
    const GrantCase& c = GetParam();
    const std::string id = Id(c.suffix);
    Initialize();
    Buy(id);

    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), c.diamonds);
    // The free tickets stay at 5 of each colour for all products; packs add to the bought ones.
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfFreeChallengeTickets(), 5);
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfUnfreeChallengeTickets(), c.blueBought);
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfFreeCareerTickets(), 5);
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfUnfreeCareerTickets(), c.greenBought);
    // One-time products are listed in the record, while diamond packs leave no trace there and can
    // be bought again.
    EXPECT_EQ(ListedAsBought(id), c.oneTime);
    EXPECT_EQ(PurchaseHandler::IsBought(id), c.oneTime);

    const AnalyticsEvent* item = analytics->Last(AnalyticsEvent::Kind::ItemAcquired);
    // The checks below dereference the event, so the test has to stop here if there is none.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->currencyType, AnalyticsEvent::CurrencyType::Premium);
    EXPECT_EQ(item->transactionContext, "store");
    EXPECT_EQ(item->itemId, c.itemId);
    EXPECT_EQ(item->amount, c.itemAmount);

    EXPECT_EQ(events.Count(id), 1);
    // Comparing the whole list also catches a purchase that is confirmed twice.
    EXPECT_EQ(store->confirmed, std::vector<std::string>{id});

    // Whatever was granted survives a restart.
    SaveHandler::Reset();
    // The reset drops the record in memory, and the test itself never saves. What is read here was
    // therefore written to the file while the purchase was granted.
    SaveHandler::Instance().InitLoad();
    EXPECT_EQ(SaveHandler::Instance().GetSaveData().diamondsCount, c.diamonds);
    EXPECT_EQ(PurchaseHandler::IsBought(id), c.oneTime);
}

// Diamond products report their amount under the item "diamond"; a starter pack is reported as one
// item under its own name, whatever it contains.
INSTANTIATE_TEST_SUITE_P(EveryProduct, ProductGrant,
                         ::testing::Values(GrantCase{".diamonds50", 50, 15, 5, "diamond", 50, false},
                                           GrantCase{".diamonds100", 100, 15, 5, "diamond", 100, false},
                                           GrantCase{".diamonds250", 250, 15, 5, "diamond", 250, false},
                                           GrantCase{".diamonds500", 500, 15, 5, "diamond", 500, false},
                                           GrantCase{".diamonds1000", 1000, 15, 5, "diamond", 1000, false},
                                           GrantCase{".diamonds2000", 2000, 15, 5, "diamond", 2000, false},
                                           GrantCase{".starter_pack_small", 60, 35, 15, "starterPackSmall", 1, true},
                                           GrantCase{".starter_pack_large", 250, 90, 40, "starterPackLarge", 1, true}));

TEST_F(PurchaseHandlerTest, ProductIdsAreTheApplicationIdentifierFollowedByTheSuffix) {
    Initialize();
    // Reading front() or back() of an empty list is undefined, so a wrong count ends the test
    // here.
    ASSERT_EQ(store->registered.size(), 8u);
    EXPECT_EQ(store->registered.front(), "com.arcrally.game.diamonds50");
    EXPECT_EQ(store->registered.back(), "com.arcrally.game.starter_pack_large");
}

TEST_F(PurchaseHandlerTest, AnUnknownProductGrantsNothingButClearsTheErrorAndIsAnnounced) {
    Initialize();
    // The declined purchase leaves an error key behind, which gives the unknown product something
    // to clear.
    store->AnswerNext(PurchaseFailure::PaymentDeclined);
    Buy(Id(".diamonds50"));
    ASSERT_FALSE(PurchaseHandler::Instance().GetPurchaseError().empty());

    Buy("com.arcrally.game.gold_car");
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 0);
    // 5 free and 15 bought blue tickets, as in a new record.
    EXPECT_EQ(TicketHandler::Instance().GetNumberOfChallengeTickets(), 20);
    EXPECT_TRUE(Data().boughtOneTimeProducts.empty());
    EXPECT_EQ(PurchaseHandler::Instance().GetPurchaseError(), "");
    EXPECT_EQ(events.Count("com.arcrally.game.gold_car"), 1);
    EXPECT_EQ(analytics->Count(AnalyticsEvent::Kind::ItemAcquired), 0);
    // An unknown product is confirmed although it grants nothing. The declined purchase before it
    // is not in the list.
    EXPECT_EQ(store->confirmed, std::vector<std::string>{"com.arcrally.game.gold_car"});
}

struct FailureCase {
    PurchaseFailure failure;
    const char* key;  // null: the key stored before stays
    bool announced;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << Purchases::FailureName(c.failure); }

class PurchaseFailed : public PurchaseHandlerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PurchaseFailed, StoresTheReasonsKeyAndTellsTheStoreUnlessThePlayerCancelled) {
    const FailureCase& c = GetParam();
    Initialize();
    // With a key already stored, the rows with a null key can tell "left alone" from "cleared",
    // which an empty start would not show.
    store->AnswerNext(PurchaseFailure::SignatureInvalid);  // an earlier failure's key
    Buy(Id(".diamonds100"));
    // The earlier failure was announced as well; without this the count below would include it.
    events.counts.clear();

    store->AnswerNext(c.failure);
    Buy(Id(".diamonds100"));
    EXPECT_EQ(PurchaseHandler::Instance().GetPurchaseError(), c.key ? c.key : "STORE_PURCHASE_ERROR_SIGNATUREINVALID");
    EXPECT_EQ(events.Count(PurchaseHandler::EVENT_PURCHASE_FAILED), c.announced ? 1 : 0);
    EXPECT_EQ(DiamondHandler::Instance().GetNumberOfDiamonds(), 0);
    // Neither the earlier failure nor this one may be confirmed to the store.
    EXPECT_TRUE(store->confirmed.empty());
}

// Most keys are a fixed prefix followed by the reason in capitals, but PurchasingUnavailable
// shares its key with the failed start. The last two rows both keep the old key and differ in the
// announcement: a cancelled purchase is silent, a duplicate one is not.
INSTANTIATE_TEST_SUITE_P(
    EveryReason, PurchaseFailed,
    ::testing::Values(FailureCase{PurchaseFailure::PurchasingUnavailable, "STORE_ERROR_PURCHASINGUNAVAILABLE", true},
                      FailureCase{PurchaseFailure::ExistingPurchasePending, "STORE_PURCHASE_ERROR_EXISTINGPURCHASEPENDING", true},
                      FailureCase{PurchaseFailure::ProductUnavailable, "STORE_PURCHASE_ERROR_PRODUCTUNAVAILABLE", true},
                      FailureCase{PurchaseFailure::SignatureInvalid, "STORE_PURCHASE_ERROR_SIGNATUREINVALID", true},
                      FailureCase{PurchaseFailure::PaymentDeclined, "STORE_PURCHASE_ERROR_PAYMENTDECLINED", true},
                      FailureCase{PurchaseFailure::Unknown, "STORE_PURCHASE_ERROR_UNKNOWN", true},
                      FailureCase{PurchaseFailure::UserCancelled, nullptr, false},
                      FailureCase{PurchaseFailure::DuplicateTransaction, nullptr, true}));

struct InitCase {
    InitFailure failure;
    const char* key;
};
void PrintTo(const InitCase& c, std::ostream* os) { *os << Purchases::FailureName(c.failure); }

class InitializationFailed : public PurchaseHandlerTest, public ::testing::WithParamInterface<InitCase> {};

// A failed start must not be final. The same handler first reports the reason and offers no
// products, then connects on a later call, which has to clear the error and fill the product list.
TEST_P(InitializationFailed, LeavesTheStoreUnconnectedWithTheReasonsKeyUntilALaterStartSucceeds) {
    // Set before Initialize, since that call is the one that has to fail.
    store->FailInitialization(GetParam().failure);
    Initialize();
    PurchaseHandler& handler = PurchaseHandler::Instance();
    EXPECT_FALSE(handler.IsInitialized());
    EXPECT_EQ(handler.GetInitError(), GetParam().key);
    EXPECT_TRUE(handler.GetAllProducts().empty());

    // The new fake starts with a call count of its own, so the count at the end covers just the
    // successful start and the call after it.
    store = std::make_shared<FakePurchases>();  // the next main-menu visit reaches the store
    Purchases::SetInstance(store);
    Initialize();
    EXPECT_TRUE(handler.IsInitialized());
    EXPECT_EQ(handler.GetInitError(), "");
    EXPECT_EQ(handler.GetAllProducts().size(), 8u);
    handler.InitializePurchaseModule();  // connected: nothing more is asked
    // The second call returned without reaching the store; otherwise the count would be 2.
    EXPECT_EQ(store->initializeCalls, 1);
}

// The keys are not simply the reason in capitals: AppNotKnown becomes APPUNKNOWN.
INSTANTIATE_TEST_SUITE_P(EveryReason, InitializationFailed,
                         ::testing::Values(InitCase{InitFailure::PurchasingUnavailable, "STORE_ERROR_PURCHASINGUNAVAILABLE"},
                                           InitCase{InitFailure::AppNotKnown, "STORE_ERROR_APPUNKNOWN"},
                                           InitCase{InitFailure::NoProductsAvailable, "STORE_ERROR_NOPRODUCTSAVAILABLE"}));

}  // namespace
}  // namespace arc
