#pragma once
// A challenge of a course: an identifier and the conditions a finished lap must all meet.
// Cleared challenges are the game's trophies.
#include <memory>
#include <string>
#include <vector>

#include "player/save/CourseLapStatistics.h"

namespace arc {

class ICourseClearCondition {
public:
    virtual ~ICourseClearCondition() = default;
    // The value alone, as shown next to the condition's icon.
    virtual std::string GetConditionValueAsText() const = 0;
    // A short English label with the value ("Time: 45.00").
    virtual std::string GetConditionUiText() const = 0;
    virtual bool HasClearedCondition(const CourseLapStatistics& stats) const = 0;
    virtual std::string GetImageUrl() const = 0;
    // The condition as a sentence in the current language.
    virtual std::string GetTextDescription() const = 0;
};

class CourseTimeCondition : public ICourseClearCondition {
public:
    explicit CourseTimeCondition(float time) : maxTime(time) {}
    std::string GetConditionValueAsText() const override;
    std::string GetConditionUiText() const override;
    bool HasClearedCondition(const CourseLapStatistics& stats) const override { return stats.lapTime <= maxTime; }
    std::string GetImageUrl() const override { return "timer-icon-thick-transparent"; }
    std::string GetTextDescription() const override;
    const float maxTime;
};

class CourseTurnsCondition : public ICourseClearCondition {
public:
    explicit CourseTurnsCondition(int turns) : maxTurns(turns) {}
    std::string GetConditionValueAsText() const override { return std::to_string(maxTurns); }
    std::string GetConditionUiText() const override { return "Turns: " + std::to_string(maxTurns); }
    bool HasClearedCondition(const CourseLapStatistics& stats) const override { return stats.turnsUsed <= maxTurns; }
    std::string GetImageUrl() const override { return "steering-wheel-icon-light-2"; }
    std::string GetTextDescription() const override;
    const int maxTurns;
};

class CourseFlagCondition : public ICourseClearCondition {
public:
    explicit CourseFlagCondition(int numberOfFlags) : requiredFlagCount(numberOfFlags) {}
    std::string GetConditionValueAsText() const override { return std::to_string(requiredFlagCount); }
    std::string GetConditionUiText() const override { return "Flags: " + std::to_string(requiredFlagCount); }
    bool HasClearedCondition(const CourseLapStatistics& stats) const override {
        return stats.flagsCollected >= requiredFlagCount;
    }
    std::string GetImageUrl() const override { return "flag-icon-no-shadow"; }
    std::string GetTextDescription() const override;
    const int requiredFlagCount;
};

class CourseChallenge {
public:
    explicit CourseChallenge(std::string id) : challengeId(std::move(id)) {}

    void AddCondition(std::shared_ptr<const ICourseClearCondition> condition) { clearConditions.push_back(std::move(condition)); }
    // True when the lap meets every condition; a challenge without conditions is cleared by any lap.
    bool IsChallengeCleared(const CourseLapStatistics& courseResults) const;
    // The sentences of all conditions, joined with nothing between them.
    std::string GetDescription() const;
    const std::string& GetId() const { return challengeId; }
    const std::vector<std::shared_ptr<const ICourseClearCondition>>& GetClearConditions() const { return clearConditions; }

    std::vector<std::shared_ptr<const ICourseClearCondition>> clearConditions;
    std::string challengeId;
};

// Seconds as "00.00": at least two integer digits, exactly two decimals, rounded.
std::string FormatSeconds(float seconds);

}  // namespace arc
