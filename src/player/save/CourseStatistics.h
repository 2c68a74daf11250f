#pragma once
// The player's records on one course. Each record list is empty or holds exactly one lap; one
// lap object may sit in both lists, and the save file keeps that sharing.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "player/save/CourseLapStatistics.h"

namespace arc {

class CourseStatistics {
public:
    CourseStatistics() = default;
    // Records of a course not raced yet: no laps, no cleared challenges, not paid open.
    explicit CourseStatistics(std::string name) : courseName(std::move(name)) {}

    std::string courseName;  // the course's catalogue name; the key
    std::vector<std::shared_ptr<CourseLapStatistics>> fewestTurns;
    std::vector<std::shared_ptr<CourseLapStatistics>> fastestTime;
    // Challenge identifiers in the order they were first cleared, without duplicates.
    std::vector<std::string> clearedChallenges;
    bool hasPaidToUnlock = false;
};

}  // namespace arc
