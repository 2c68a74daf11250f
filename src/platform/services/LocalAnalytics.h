#pragma once
// The analytics of a machine without a remote service: every event becomes one JSON line at the
// end of the file "analytics.jsonl" in the persistent data folder, with the wall-clock time of
// the report (UTC, milliseconds):
//
//   {"time":"2026-12-23T14:05:00.123Z","event":"levelComplete","level":"Palm Island 1","data":{"clearedChallenges":2,"time":23.46}}
//   {"time":"2026-12-23T14:06:10.002Z","event":"itemAcquired","currencyType":"soft","transactionContext":"adReward","amount":2,"itemId":"blueTicket"}
//
// Level events carry "level" and "data" (an object, possibly empty); tutorial events carry only
// time and event. Decimals are written with as few digits as read back to the same float.
//
// Turned off (Options::enabled false, the player's setting "analyticsEnabled") it writes nothing
// and touches no file. A file that cannot be opened is logged once per run and the event dropped.
#include <string>

#include "platform/services/Analytics.h"

namespace arc {

class LocalAnalytics : public Analytics {
public:
    static constexpr const char* FILENAME = "analytics.jsonl";

    struct Options {
        bool enabled = true;
        std::string folder;  // empty: the persistent data folder at the time of each event
    };

    LocalAnalytics() : LocalAnalytics(Options()) {}
    explicit LocalAnalytics(Options options) : options(std::move(options)) {}

    bool Enabled() const { return options.enabled; }
    std::string FilePath() const;

    // The JSON line of an event (without the newline), stamped with `time`.
    static std::string ToJsonLine(const AnalyticsEvent& event, const std::string& time);
    // The wall-clock time now as "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string TimestampNow();

protected:
    void Record(const AnalyticsEvent& event) override;

private:
    Options options;
    bool failureLogged = false;
};

}  // namespace arc
