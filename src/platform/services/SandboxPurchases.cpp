/*
 * Imitates a store connection and purchases locally, working from a parsed price list. Initialize
 * records the ids and posts a reply that runs Connect, whose result decides whether anything is
 * offered. Purchase then checks the state and hands the product to the presenter, whose answer
 * comes back through Decided. Every outcome travels through the reply queue, so callbacks run in a
 * later pump. The pending id blocks further purchases from a successful decision until
 * ConfirmPurchase names it.
 */
#include "platform/services/SandboxPurchases.h"

#include "platform/XmlReader.h"

namespace arc {

namespace {
bool EndsWith(const std::string& text, const std::string& end) {
    // The size test must come before the subtraction, which would wrap for a shorter text. For
    // "com.arcrally.game.diamonds50" and ".diamonds50" the comparison starts at 28 - 11 = 17. An
    // empty suffix matches nothing rather than every id.
    return !end.empty() && text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Required(const XmlReader& reader, const char* attribute) {
    std::optional<std::string> value = reader.Attribute(attribute);
    // Fail must not return here, because the value is dereferenced next without another test.
    if (!value) reader.Fail(std::string("expected attribute '") + attribute + "' on <" + reader.Name() + ">");
    return *value;
}
}  // namespace

std::vector<ProductPrice> SandboxPurchases::ReadPriceList(std::string_view xml, const std::string& documentName) {
    std::vector<ProductPrice> prices;
    XmlReader reader(xml, documentName);
    while (reader.Read()) {
        if (reader.Kind() != XmlReader::NodeKind::Element) continue;
        const std::string name = reader.Name();
        if (name == "product") {
            prices.push_back(ProductPrice{Required(reader, "suffix"), {}});
        } else if (name == "price") {
            // back() below needs a product to exist; a price joins the last one read.
            if (prices.empty()) reader.Fail("expected <price> inside a <product>");
            prices.back().texts.push_back({Required(reader, "language"), Required(reader, "text"), Required(reader, "title")});
        } else if (name != "storePrices") {
            reader.Fail("expected <storePrices>, <product> or <price>, found <" + name + ">");
        }
    }
    for (const ProductPrice& p : prices)
        if (p.texts.empty()) throw XmlError(documentName + ": product '" + p.suffix + "' has no price");
    return prices;
}

const ProductPrice* SandboxPurchases::PriceOf(const std::string& productId) const {
    // List order decides: with both "50" and ".diamonds50" listed, the earlier entry prices the
    // id. The result points into options.prices, so it holds only while that vector is unchanged.
    for (const ProductPrice& p : options.prices)
        if (EndsWith(productId, p.suffix)) return &p;
    return nullptr;
}

bool SandboxPurchases::IsOffered(const std::string& productId) const {
    if (!initialized || !PriceOf(productId)) return false;
    for (const std::string& id : registered)
        if (id == productId) return true;
    return false;
}

Purchases::Product SandboxPurchases::Describe(const std::string& productId) const {
    // An unpriced id still comes back as a product with empty texts, so Purchase can name it in a
    // failure.
    Product product{productId, "", ""};
    const ProductPrice* price = PriceOf(productId);
    if (!price || price->texts.empty()) return product;
    const std::string language = options.language ? options.language() : std::string();
    const ProductPrice::Text* text = &price->texts.front();
    // There is no early exit: if a language occurs twice, its last entry wins.
    for (const ProductPrice::Text& t : price->texts)
        if (t.language == language) text = &t;
    product.priceText = text->price;
    product.title = text->title;
    return product;
}

std::vector<Purchases::Product> SandboxPurchases::Products() const {
    std::vector<Product> products;
    for (const std::string& id : registered)
        if (IsOffered(id)) products.push_back(Describe(id));
    return products;
}

Purchases::InitResult SandboxPurchases::Connect() const {
    bool ownsOne = options.applicationId.empty();
    bool pricedOne = false;
    for (const std::string& id : registered) {
        // The added dot keeps "com.arcrally.game2.gems" from counting as an id of
        // "com.arcrally.game".
        ownsOne = ownsOne || id.rfind(options.applicationId + ".", 0) == 0;
        pricedOne = pricedOne || PriceOf(id) != nullptr;
    }
    if (!ownsOne) return InitResult{false, InitFailure::AppNotKnown};
    if (!pricedOne) return InitResult{false, InitFailure::NoProductsAvailable};
    return InitResult{true, InitFailure::PurchasingUnavailable};
}

void SandboxPurchases::Initialize(const std::vector<std::string>& consumableIds, InitCallback done) {
    if (!initialized) registered = consumableIds;
    replies.Post(initialized ? 1 : options.connectPumps, [this, done = std::move(done)] {
        // Tested again when the reply runs, since an earlier queued Initialize may have succeeded
        // meanwhile. On success the failure value is only a filler.
        const InitResult result = initialized ? InitResult{true, InitFailure::PurchasingUnavailable} : Connect();
        initialized = result.success;
        if (done) done(result);
    });
}

void SandboxPurchases::Purchase(const std::string& productId, PurchaseCallback done) {
    Product product = Describe(productId);
    if (!initialized) return Fail(product, PurchaseFailure::PurchasingUnavailable, std::move(done));
    if (!pending.empty()) return Fail(product, PurchaseFailure::ExistingPurchasePending, std::move(done));
    if (!IsOffered(productId)) return Fail(product, PurchaseFailure::ProductUnavailable, std::move(done));
    // The dialog may answer after this service was replaced; the answer then goes nowhere.
    std::weak_ptr<bool> living = alive;
    // Copies of decide share this flag, so an answer through one copy silences the others.
    auto decided = std::make_shared<bool>(false);
    Decide decide = [this, living, decided, product, done](bool buy) {
        if (*decided || living.expired()) return;
        *decided = true;
        Decided(product, buy, done);
    };
    if (!presenter || !presenter(product, decide)) Fail(product, PurchaseFailure::PurchasingUnavailable, std::move(done));
}

void SandboxPurchases::Decided(const Product& product, bool buy, const PurchaseCallback& done) {
    if (!buy) return Fail(product, PurchaseFailure::UserCancelled, done);
    if (options.declinePayments) return Fail(product, PurchaseFailure::PaymentDeclined, done);
    // Set at the decision, not at delivery, so a Purchase made before the reply runs already meets
    // the pending product.
    pending = product.id;
    replies.Post(1, [product, done] {
        if (done) done(PurchaseResult{true, product, PurchaseFailure::Unknown});
    });
}

void SandboxPurchases::Fail(Product product, PurchaseFailure failure, PurchaseCallback done) {
    replies.Post(1, [product = std::move(product), failure, done = std::move(done)] {
        if (done) done(PurchaseResult{false, product, failure});
    });
}

void SandboxPurchases::ConfirmPurchase(const std::string& productId) {
    if (productId == pending) pending.clear();
}

}  // namespace arc
