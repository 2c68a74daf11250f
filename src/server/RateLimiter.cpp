#include "server/RateLimiter.h"

#include <algorithm>

namespace arc::server {

bool RateLimiter::Allow(const std::string& key) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex);
    if (buckets.size() >= MAX_KEYS && !buckets.count(key)) Forget(now);
    auto [it, fresh] = buckets.try_emplace(key, Bucket{burst, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(burst, b.tokens + elapsed * perSecond);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

void RateLimiter::Forget(std::chrono::steady_clock::time_point now) {
    // A bucket that has refilled is the same as no bucket.
    for (auto it = buckets.begin(); it != buckets.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.last).count();
        if (it->second.tokens + elapsed * perSecond >= burst) it = buckets.erase(it);
        else ++it;
    }
    if (buckets.size() >= MAX_KEYS) buckets.clear();
}

}  // namespace arc::server
