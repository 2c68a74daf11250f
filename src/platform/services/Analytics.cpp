/*
 * Holds the one active analytics implementation and turns each kind of report into an
 * AnalyticsEvent for it. The public report methods fill in only the fields their kind uses, leave
 * the rest at their defaults, and end in the virtual Record.
 */
#include "platform/services/Analytics.h"

#include "platform/services/LocalAnalytics.h"

namespace arc {

namespace {
// A static inside a function is made on first use, so it is ready even for calls during static
// initialisation.
std::shared_ptr<Analytics>& Slot() {
    static std::shared_ptr<Analytics> analytics;
    return analytics;
}
}  // namespace

const char* AnalyticsEvent::KindName(Kind kind) {
    switch (kind) {
        case Kind::LevelStart: return "levelStart";
        case Kind::LevelComplete: return "levelComplete";
        case Kind::LevelFail: return "levelFail";
        case Kind::LevelQuit: return "levelQuit";
        case Kind::TutorialStart: return "tutorialStart";
        case Kind::TutorialSkip: return "tutorialSkip";
        case Kind::TutorialComplete: return "tutorialComplete";
        case Kind::ItemAcquired: return "itemAcquired";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

const char* AnalyticsEvent::CurrencyName(CurrencyType type) { return type == CurrencyType::Premium ? "premium" : "soft"; }

// The reference stays good only while the slot or another owner holds the object, so don't keep it
// across SetInstance.
Analytics& Analytics::Instance() {
    std::shared_ptr<Analytics>& slot = Slot();
    if (!slot) slot = std::make_shared<LocalAnalytics>();
    return *slot;
}

void Analytics::SetInstance(std::shared_ptr<Analytics> analytics) { Slot() = std::move(analytics); }

// Unlike Instance, makes nothing: null when no implementation is in place.
std::shared_ptr<Analytics> Analytics::Existing() { return Slot(); }

void Analytics::ItemAcquired(CurrencyType currencyType, const std::string& transactionContext, int amount,
                             const std::string& itemId) {
    AnalyticsEvent event;
    event.kind = Kind::ItemAcquired;
    event.currencyType = currencyType;
    event.transactionContext = transactionContext;
    event.amount = amount;
    event.itemId = itemId;
    Record(event);
}

void Analytics::Level(Kind kind, const std::string& level, AnalyticsData data) {
    AnalyticsEvent event;
    event.kind = kind;
    event.level = level;
    event.data = std::move(data);
    Record(event);
}

void Analytics::Plain(Kind kind) {
    AnalyticsEvent event;
    event.kind = kind;
    Record(event);
}

}  // namespace arc
