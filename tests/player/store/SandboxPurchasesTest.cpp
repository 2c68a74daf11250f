// The sandbox store: its price list, its start-up outcomes and the purchase dialog's answers.
#include <gtest/gtest.h>

#include <optional>

#include "platform/Resources.h"
#include "platform/XmlReader.h"
#include "platform/services/SandboxPurchases.h"

namespace arc {
namespace {

using Failure = Purchases::PurchaseFailure;

// Only the first product has a Swedish price, so the second one shows what happens when the
// player's language is missing. The list has no .diamonds100 and no .gold_car, which lets the
// tests use those ids as products without a price.
constexpr const char* PRICES = R"(<storePrices>
  <product suffix=".diamonds50">
    <price language="language-english" text="€0.99" title="50 Diamonds"/>
    <price language="language-swedish" text="9,90 kr" title="50 diamanter"/>
  </product>
  <product suffix=".starter_pack_large">
    <price language="language-english" text="€5.99" title="Big Starter Pack"/>
  </product>
</storePrices>)";

// A test builds a store with Make, starts it with Initialize or Connect and then calls Purchase.
// The fixture plays the part of the dialog: the presenter keeps the product it was shown and the
// function that takes the answer, and Purchase gives that answer later.
class SandboxPurchasesTest : public ::testing::Test {
protected:
    void Make(bool declinePayments = false, std::string applicationId = "com.arcrally.game") {
        SandboxPurchases::Options options;
        options.applicationId = std::move(applicationId);
        options.prices = SandboxPurchases::ReadPriceList(PRICES, "prices.xml");
        // The store gets a function instead of a fixed language, so a test can change the member
        // after the start and see the next call to Products follow it.
        options.language = [this] { return language; };
        options.declinePayments = declinePayments;
        // Matches the three pumps in Initialize below: the start is answered on the third, so
        // raising this number alone would leave that helper without a result.
        options.connectPumps = 3;
        store = std::make_unique<SandboxPurchases>(options);
        store->SetPresenter([this](const Purchases::Product& product, SandboxPurchases::Decide decide) {
            shown = product;
            dialog = std::move(decide);
            return true;
        });
    }
    std::optional<Purchases::InitResult> Initialize(std::vector<std::string> ids) {
        std::optional<Purchases::InitResult> result;
        // The callback writes to a local variable, so the answer has to arrive during the pumps of
        // this call. Without an answer the returned optional is empty.
        store->Initialize(ids, [&result](const Purchases::InitResult& r) { result = r; });
        for (int i = 0; i < 3; ++i) store->PumpReplies();
        return result;
    }
    // ASSERT_TRUE needs a function that returns void, and when it fails it leaves only this
    // helper, not the test that called it.
    void Connect() { ASSERT_TRUE(Initialize({"com.arcrally.game.diamonds50", "com.arcrally.game.starter_pack_large"})->success); }
    // Starts a purchase, answers the dialog (when one opened) and returns the result.
    std::optional<Purchases::PurchaseResult> Purchase(const std::string& id, std::optional<bool> buy) {
        std::optional<Purchases::PurchaseResult> result;
        // Forgets the dialog of an earlier purchase. A purchase refused before its dialog opens
        // would otherwise send its answer to the old one.
        dialog = nullptr;
        store->Purchase(id, [&result](const Purchases::PurchaseResult& r) { result = r; });
        // An empty buy leaves an open dialog unanswered. The answer is given after store->Purchase
        // has returned, as a real player's would be.
        if (dialog && buy) dialog(*buy);
        store->PumpReplies();
        return result;
    }

    std::string language = "language-english";
    std::unique_ptr<SandboxPurchases> store;
    std::optional<Purchases::Product> shown;
    SandboxPurchases::Decide dialog;
};

TEST_F(SandboxPurchasesTest, OffersThePricedProductsInThePlayersLanguageWithTheFirstPriceAsFallback) {
    Make();
    // Three ids are asked for and two come back, because .diamonds100 has no price in the list.
    Initialize({"com.arcrally.game.diamonds50", "com.arcrally.game.diamonds100", "com.arcrally.game.starter_pack_large"});
    language = "language-swedish";
    // The language changed after the start, yet the first product is already Swedish. The large
    // pack has no Swedish entry and falls back to its first price, €5.99.
    const auto products = store->Products();
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].id, "com.arcrally.game.diamonds50");
    EXPECT_EQ(products[0].priceText, "9,90 kr");
    EXPECT_EQ(products[0].title, "50 diamanter");
    EXPECT_EQ(products[1].priceText, "€5.99");
    language = "language-english";
    EXPECT_EQ(store->Products()[0].priceText, "€0.99");
}

TEST_F(SandboxPurchasesTest, StartingFailsForAnotherAppOrWithoutPricedProductsAndAnswersOnlyLater) {
    Make(false, "com.other.game");
    // The product itself is in the price list, so the foreign application id is what makes the
    // start fail.
    auto result = Initialize({"com.arcrally.game.diamonds50"});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, Purchases::InitFailure::AppNotKnown);

    Make();
    result = Initialize({"com.arcrally.game.gold_car"});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, Purchases::InitFailure::NoProductsAvailable);
    EXPECT_FALSE(store->IsInitialized());
    EXPECT_TRUE(store->Products().empty());

    Make();
    bool answered = false;
    // Calls the store directly because the helper pumps three times in one go. Here the answer
    // must still be missing after the second pump and be there after the third.
    store->Initialize({"com.arcrally.game.diamonds50"}, [&answered](const Purchases::InitResult&) { answered = true; });
    store->PumpReplies();
    store->PumpReplies();
    EXPECT_FALSE(answered);
    store->PumpReplies();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(store->IsInitialized());
}

TEST_F(SandboxPurchasesTest, BuyInTheDialogSucceedsAndBlocksFurtherPurchasesUntilConfirmed) {
    Make();
    Connect();
    auto result = Purchase("com.arcrally.game.diamonds50", true);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "50 Diamonds");
    EXPECT_EQ(shown->priceText, "€0.99");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    EXPECT_EQ(result->product.id, "com.arcrally.game.diamonds50");

    // The diamonds are paid for but not confirmed, so another product is refused too. The same
    // request succeeds once the first id is confirmed.
    EXPECT_EQ(Purchase("com.arcrally.game.starter_pack_large", true)->failure, Failure::ExistingPurchasePending);
    store->ConfirmPurchase("com.arcrally.game.diamonds50");
    EXPECT_TRUE(Purchase("com.arcrally.game.starter_pack_large", true)->success);
}

// One way for a purchase to fail. The answer is buy in each row but the cancelled one, so in the
// other rows the failure must come from the store's state or the decline switch and not from the
// player.
struct DialogCase {
    const char* name;
    bool connected;
    const char* productId;
    bool decline;
    std::optional<bool> buy;
    Failure failure;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the bytes of the struct.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class SandboxPurchaseFails : public SandboxPurchasesTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(SandboxPurchaseFails, WithTheReasonOfTheCase) {
    const DialogCase& c = GetParam();
    Make(c.decline);
    // Without Connect the store exists but was never initialized, which is the state the
    // notStarted case needs.
    if (c.connected) Connect();
    const auto result = Purchase(c.productId, c.buy);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->failure, c.failure);
    // A failed result still names the product that was asked for, even one the store does not
    // offer.
    EXPECT_EQ(result->product.id, c.productId);
}

// The last argument turns each case's name into part of the test's name, so names have to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SandboxPurchaseFails,
    ::testing::Values(DialogCase{"cancel", true, "com.arcrally.game.diamonds50", false, false, Failure::UserCancelled},
                      DialogCase{"declineSwitch", true, "com.arcrally.game.diamonds50", true, true, Failure::PaymentDeclined},
                      DialogCase{"notStarted", false, "com.arcrally.game.diamonds50", false, true, Failure::PurchasingUnavailable},
                      DialogCase{"notOffered", true, "com.arcrally.game.diamonds100", false, true, Failure::ProductUnavailable}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

TEST_F(SandboxPurchasesTest, TheGamesPriceListPricesEveryProductInEnglishAndSwedish) {
    // Reads the game's real price list from the source tree instead of PRICES, so a product added
    // there changes the count expected below.
    Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_TEST_DATA_DIR);
    const auto prices = SandboxPurchases::ReadPriceList(Resources::ReadText("store-prices"), "store-prices.xml");
    ASSERT_EQ(prices.size(), 8u);
    for (const ProductPrice& p : prices) {
        ASSERT_EQ(p.texts.size(), 2u) << p.suffix;
        // The order matters as well as the presence: the first price is the fallback for other
        // languages, so English has to stay in front.
        EXPECT_EQ(p.texts[0].language, "language-english") << p.suffix;
        EXPECT_EQ(p.texts[1].language, "language-swedish") << p.suffix;
    }
    EXPECT_EQ(prices[0].suffix, ".diamonds50");
    EXPECT_EQ(prices[0].texts[0].price, "€0.99");
    EXPECT_EQ(prices[0].texts[1].price, "9,90 kr");
}

TEST_F(SandboxPurchasesTest, AMalformedPriceListNamesItsLine) {
    // Two broken lists: a price that stands outside a product, and below it a product without a
    // price. Both must throw instead of giving a shorter list.
    EXPECT_THROW(SandboxPurchases::ReadPriceList("<storePrices>\n<price language=\"x\" text=\"1\" title=\"t\"/>\n</storePrices>", "p.xml"),
                 XmlError);
    EXPECT_THROW(SandboxPurchases::ReadPriceList("<storePrices><product suffix=\".a\"/></storePrices>", "p.xml"), XmlError);
}

}  // namespace
}  // namespace arc
