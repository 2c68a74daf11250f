#pragma once
// Requests per client, as token buckets: each key (an account, or a network address before an
// account is known) gets `perMinute` requests a minute with bursts of up to `burst`. The buckets
// live in this process only: several processes each give a client its allowance, which the
// deployment sizes for (a client's requests stick to one process behind the balancer). At
// most MAX_KEYS keys are held; the fullest buckets go first when more arrive.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace arc::server {

class RateLimiter {
public:
    static constexpr size_t MAX_KEYS = 100000;
    RateLimiter(double perMinute, double burst) : perSecond(perMinute / 60.0), burst(burst) {}
    // Takes one request from the key's bucket; false when it is empty.
    bool Allow(const std::string& key);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    void Forget(std::chrono::steady_clock::time_point now);

    double perSecond;
    double burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

}  // namespace arc::server
