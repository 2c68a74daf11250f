#pragma once
// One challenge course of the catalogue, and the small records it is made of. Read once from
// the "courses" resource and never changed afterwards; shared by reference with every reader.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "courses/CourseChallenge.h"
#include "platform/Math.h"

namespace arc {

// The car's start pose and speed; speed 0 keeps the car's own default speed.
struct CourseCarSetting {
    float speed = 0.0f;
    float startX = 0.0f;
    float startY = 0.0f;
    float startRotation = 0.0f;  // degrees about the axis out of the screen

    CourseCarSetting() = default;
    CourseCarSetting(const std::optional<std::string>& speedText, float x, float y, float rotation);
    // 0 for a missing or empty text, else the text as a number.
    void SetSpeed(const std::optional<std::string>& speedText);
};

// The race camera's start position and the bounds it keeps to.
struct CameraSetting {
    float startX, startY, minX, minY, maxX, maxY;
    CameraSetting(float startX_, float startY_, float minX_, float minY_, float maxX_, float maxY_)
        : startX(startX_), startY(startY_), minX(minX_), minY(minY_), maxX(maxX_), maxY(maxY_) {}
};

class CameraAdjustmentPoint {
public:
    CameraAdjustmentPoint(float xPos, float yPos, float xAdj, float yAdj)
        : adjustmentPosition{xPos, yPos}, xAdjustment(xAdj), yAdjustment(yAdj) {}

    float GetDistanceFrom(float xPos, float yPos) const { return Vec2::Distance(adjustmentPosition, {xPos, yPos}); }
    float GetDistance() const { return distance; }
    void SetDistance(float someDistance) { distance = someDistance; }
    float GetXAdjustment() const { return xAdjustment; }
    float GetYAdjustment() const { return yAdjustment; }
    // -1 when this point is nearer than the other, else 1 (never 0): sorting orders by distance.
    int CompareTo(const CameraAdjustmentPoint& other) const { return distance < other.distance ? -1 : 1; }

    Vec2 adjustmentPosition;
    float xAdjustment;
    float yAdjustment;
    float distance = 0.0f;
};

class CourseData {
public:
    std::optional<std::string> name;
    std::optional<std::string> number;
    std::optional<std::string> scenePath;
    std::optional<std::string> subIndex;
    std::optional<std::string> iconUrl;
    int maxTurns = 0;
    std::vector<CourseChallenge> challenges;
    std::vector<Vec3> flyoverPoints;
    std::vector<CameraAdjustmentPoint> cameraAdjustmentPoints;
    std::optional<CameraSetting> cameraSetting;
    CourseCarSetting carSetting;
    int unlockTrophyAmount = 0;
    std::optional<std::string> flagObjectName;
    std::optional<std::string> finishlineObjectName;
    // The child of the course scene's "MidwayPoints" group that a lap must pass before the finish
    // line counts (attribute `midwayPoint` of `gameObjects`, as in the championship catalogue).
    // Absent: the first crossing of the finish line ends the lap. On a closed circuit whose car
    // starts just past the line, that would let a U-turn at the start finish the lap.
    std::optional<std::string> midwayPointObjectName;
    std::string leaderboardId;

    // The display name in the current language, or "course ???" for an unknown scene.
    std::string GetTranslatedCourseName() const;
    // The sub-index text, or the last character of the name ("Palm Island 1" gives "1").
    std::string GetCourseSubIndex() const;
    bool HasLeaderboard() const { return !leaderboardId.empty(); }
    // The course number as an integer (0 when it is not a number).
    int NumberValue() const;
    // The phrase key of a course scene's name, or null for a scene not in the table.
    static const char* TranslatedNameKey(const std::string& scenePath);
};

}  // namespace arc
