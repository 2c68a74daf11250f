#pragma once
// The in-app store of a machine without a real one: products priced from a price list, and a
// purchase dialog of the game's own in place of the store's payment sheet.
//
// Initialize answers after `connectPumps` pumps: AppNotKnown when an application identifier is
// set and no registered id belongs to it, NoProductsAvailable when the price list prices none of
// the registered ids, else success. A registered id is priced by the list entry whose suffix it
// ends with (".diamonds50" prices "com.arcrally.game.diamonds50"); unpriced ids are not offered.
// Prices and titles follow the language the `language` function names at the time they are read
// ("language-english", "language-swedish"), falling back to the entry's first price.
//
// Purchase fails (next pump) with PurchasingUnavailable when not initialized or no dialog can be
// shown, ExistingPurchasePending while a bought product waits for ConfirmPurchase, and
// ProductUnavailable for an id that is not offered. Otherwise the presenter shows the dialog and
// gets a `decide` function to call once: true for Buy, false for Cancel (later calls are
// ignored). Cancel ends in UserCancelled; Buy in PaymentDeclined when `declinePayments` is set
// (a test switch), else in success, and the product is pending until confirmed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Purchases.h"

namespace arc {

// One product of the price list: its id suffix and, per language, the price and title shown.
struct ProductPrice {
    struct Text {
        std::string language;
        std::string price;
        std::string title;
    };
    std::string suffix;
    std::vector<Text> texts;  // the first is the fallback
};

class SandboxPurchases : public Purchases {
public:
    struct Options {
        std::string applicationId;  // empty: any id belongs to the app
        std::vector<ProductPrice> prices;
        std::function<std::string()> language;  // empty: always the first price
        bool declinePayments = false;
        int connectPumps = 20;
    };
    using Decide = std::function<void(bool buy)>;
    // Puts the purchase dialog for the product on screen; false when it cannot.
    using Presenter = std::function<bool(const Product& product, Decide decide)>;

    SandboxPurchases() : SandboxPurchases(Options()) {}
    explicit SandboxPurchases(Options options) : options(std::move(options)) {}

    // Reads a price list:
    //   <storePrices>
    //     <product suffix=".diamonds50">
    //       <price language="language-english" text="€0.99" title="50 diamonds"/>
    //     </product>
    //   </storePrices>
    // Throws XmlError naming the document and line for a malformed list.
    static std::vector<ProductPrice> ReadPriceList(std::string_view xml, const std::string& documentName);

    void SetPresenter(Presenter p) { presenter = std::move(p); }
    const Options& GetOptions() const { return options; }

    void Initialize(const std::vector<std::string>& consumableIds, InitCallback done) override;
    bool IsInitialized() const override { return initialized; }
    std::vector<Product> Products() const override;
    void Purchase(const std::string& productId, PurchaseCallback done) override;
    void ConfirmPurchase(const std::string& productId) override;

private:
    InitResult Connect() const;
    const ProductPrice* PriceOf(const std::string& productId) const;
    Product Describe(const std::string& productId) const;
    bool IsOffered(const std::string& productId) const;
    void Fail(Product product, PurchaseFailure failure, PurchaseCallback done);
    void Decided(const Product& product, bool buy, const PurchaseCallback& done);

    Options options;
    Presenter presenter;
    std::vector<std::string> registered;
    bool initialized = false;
    std::string pending;  // bought and not yet confirmed
    // Lets a dialog that outlives the service see that it is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace arc
