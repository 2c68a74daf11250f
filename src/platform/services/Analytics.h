#pragma once
// The usage-analytics service: what the player plays and what they get, as a stream of events.
//
//   Analytics::Instance().LevelComplete("Palm Island 1", {{"clearedChallenges", 2}, {"time", 23.46f}});
//   Analytics::Instance().ItemAcquired(Analytics::CurrencyType::Soft, "adReward", 2, "blueTicket");
//
// Reporting never fails and never answers: an implementation that cannot record an event logs
// why (once) and carries on. Event data is a list of named whole or decimal values, kept in the
// order given.
//
// Instance() is the active implementation: a LocalAnalytics with default options (a file in
// the persistent data folder) unless something else was installed with SetInstance, as the game
// does at start-up (with the player's setting) and tests do with a FakeAnalytics.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace arc {

// A value of an event's data: a whole number or a decimal.
using AnalyticsValue = std::variant<int, float>;
using AnalyticsData = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    enum class Kind { LevelStart, LevelComplete, LevelFail, LevelQuit, TutorialStart, TutorialSkip, TutorialComplete, ItemAcquired };
    enum class CurrencyType { Soft, Premium };

    Kind kind = Kind::LevelStart;
    std::string level;  // level events: the course name or id
    AnalyticsData data;
    // ItemAcquired only.
    CurrencyType currencyType = CurrencyType::Soft;
    std::string transactionContext;  // "adReward", "store", "dailyReward", ...
    int amount = 0;
    std::string itemId;  // "diamond", "blueTicket", ...

    // The event's name in records: "levelStart", ..., "itemAcquired".
    static const char* KindName(Kind kind);
    static const char* CurrencyName(CurrencyType type);  // "soft", "premium"
};

class Analytics {
public:
    using CurrencyType = AnalyticsEvent::CurrencyType;
    using Kind = AnalyticsEvent::Kind;

    virtual ~Analytics() = default;

    // The active implementation; made on first use (a LocalAnalytics with default options).
    static Analytics& Instance();
    // Installs an implementation. Null: the next Instance() makes the default again.
    static void SetInstance(std::shared_ptr<Analytics> analytics);
    static void Reset() { SetInstance(nullptr); }
    static std::shared_ptr<Analytics> Existing();

    void LevelStart(const std::string& level, AnalyticsData data = {}) { Level(Kind::LevelStart, level, std::move(data)); }
    void LevelComplete(const std::string& level, AnalyticsData data = {}) { Level(Kind::LevelComplete, level, std::move(data)); }
    void LevelFail(const std::string& level, AnalyticsData data = {}) { Level(Kind::LevelFail, level, std::move(data)); }
    void LevelQuit(const std::string& level, AnalyticsData data = {}) { Level(Kind::LevelQuit, level, std::move(data)); }
    void TutorialStart() { Plain(Kind::TutorialStart); }
    void TutorialSkip() { Plain(Kind::TutorialSkip); }
    void TutorialComplete() { Plain(Kind::TutorialComplete); }
    void ItemAcquired(CurrencyType currencyType, const std::string& transactionContext, int amount, const std::string& itemId);

protected:
    // Records one event; called on the game thread, once per report.
    virtual void Record(const AnalyticsEvent& event) = 0;

private:
    void Level(Kind kind, const std::string& level, AnalyticsData data);
    void Plain(Kind kind);
};

}  // namespace arc
