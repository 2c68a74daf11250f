#pragma once
// One driver's time in a heat: a computer driver's id or "DRIVER_PLAYER", and seconds.
#include <string>
#include <utility>

namespace arc {

class DriverResult {
public:
    DriverResult() = default;
    DriverResult(std::string driverId, float result) : driverId(std::move(driverId)), result(result) {}

    std::string driverId;
    float result = 0;

    // Results order by time, fastest first: a plain numeric comparison of `result`.
    bool operator<(const DriverResult& other) const { return result < other.result; }
};

}  // namespace arc
