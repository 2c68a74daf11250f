/*
 * Holds the texts of the clear conditions and the test of a lap against them. A CourseChallenge
 * asks each condition in turn, both for the verdict and for its sentence, and the sentences come
 * from Language, so they follow the player's language.
 */
#include "courses/CourseChallenge.h"

#include <cstdio>

#include "presentation/Language.h"

namespace arc {

// The width of 5 counts the point and decimals: 9.5 gives "09.50" and 125.3 gives "125.30", as
// minutes are never split off.
std::string FormatSeconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%05.2f", static_cast<double>(seconds));
    return text;
}

std::string CourseTimeCondition::GetConditionValueAsText() const { return FormatSeconds(maxTime); }
std::string CourseTimeCondition::GetConditionUiText() const { return "Time: " + GetConditionValueAsText(); }
std::string CourseTimeCondition::GetTextDescription() const {
    return Language::Instance().GetPhrase("CONDITION_TIME", GetConditionValueAsText());
}

std::string CourseTurnsCondition::GetTextDescription() const {
    // One turn has a phrase of its own, which takes no number.
    if (maxTurns == 1) return Language::Instance().GetPhrase("CONDITION_ONE_TURN");
    return Language::Instance().GetPhrase("CONDITION_TURNS", std::to_string(maxTurns));
}

std::string CourseFlagCondition::GetTextDescription() const {
    if (requiredFlagCount == 1) return Language::Instance().GetPhrase("CONDITION_ONE_FLAG");
    return Language::Instance().GetPhrase("CONDITION_FLAGS", std::to_string(requiredFlagCount));
}

bool CourseChallenge::IsChallengeCleared(const CourseLapStatistics& courseResults) const {
    bool cleared = true;
    // The call stands before the &&, so every condition is evaluated even after one has failed.
    for (const auto& c : clearConditions) cleared = c->HasClearedCondition(courseResults) && cleared;
    return cleared;
}

std::string CourseChallenge::GetDescription() const {
    std::string text;
    for (const auto& c : clearConditions) text += c->GetTextDescription();
    return text;
}

}  // namespace arc
