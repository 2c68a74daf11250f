#pragma once
// A driver's championship points, computed from the completed events; never stored.
#include <cstdint>
#include <string>
#include <utility>

namespace arc {

class DriverStanding {
public:
    DriverStanding(std::string driverId, int32_t points = 0) : driverId(std::move(driverId)), points(points) {}

    std::string driverId;
    int32_t points = 0;

    // Standings order by points: a plain numeric comparison.
    bool operator<(const DriverStanding& other) const { return points < other.points; }
};

}  // namespace arc
