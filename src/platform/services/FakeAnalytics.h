#pragma once
// An analytics double for tests: keeps every reported event, in order.
//
//   auto analytics = std::make_shared<FakeAnalytics>();
//   Analytics::SetInstance(analytics);
//   ... play ...
//   EXPECT_EQ(analytics->Count(AnalyticsEvent::Kind::ItemAcquired), 1);
#include <vector>

#include "platform/services/Analytics.h"

namespace arc {

class FakeAnalytics : public Analytics {
public:
    std::vector<AnalyticsEvent> events;

    int Count(Kind kind) const;
    // The last event of that kind; null when there was none.
    const AnalyticsEvent* Last(Kind kind) const;

protected:
    void Record(const AnalyticsEvent& event) override { events.push_back(event); }
};

}  // namespace arc
