/*
 * Searches the recorded events by kind, scanning the list on each call.
 */
#include "platform/services/FakeAnalytics.h"

namespace arc {

int FakeAnalytics::Count(Kind kind) const {
    int count = 0;
    for (const AnalyticsEvent& e : events) count += e.kind == kind ? 1 : 0;
    return count;
}

// The pointer leads into `events`, so a later report can invalidate it.
const AnalyticsEvent* FakeAnalytics::Last(Kind kind) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

}  // namespace arc
