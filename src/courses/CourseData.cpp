/*
 * Derives usable values from the optional texts of a course record: speed, display name, sub-index
 * and number. A missing or empty text leads to a fallback value instead of an error, so callers
 * need no checks of their own.
 */
#include "courses/CourseData.h"

#include <cstdlib>
#include <cstring>

#include "presentation/Language.h"

namespace arc {

CourseCarSetting::CourseCarSetting(const std::optional<std::string>& speedText, float x, float y, float rotation)
    : startX(x), startY(y), startRotation(rotation) {
    SetSpeed(speedText);
}

void CourseCarSetting::SetSpeed(const std::optional<std::string>& speedText) {
    // strtof reads the leading number and ignores the rest; text that does not start with a number
    // gives 0, the same as no text.
    speed = (!speedText || speedText->empty()) ? 0.0f : std::strtof(speedText->c_str(), nullptr);
}

const char* CourseData::TranslatedNameKey(const std::string& scenePath) {
    struct Row {
        const char* scene;
        const char* key;
    };
    static const Row rows[] = {
        {"palm-island", "COURSE_PALM_ISLAND"},       {"river-park", "COURSE_RIVER_PARK"},
        {"tooth-valley", "COURSE_TOOTH_VALLEY"},     {"zigzag-desert", "COURSE_ZIGZAG_DESERT"},
        {"test-course", "COURSE_TEST"},              {"boulder-bowl", "COURSE_BOULDER_BOWL"},
        {"deepwood", "COURSE_DEEPWOOD"},             {"lagoon", "COURSE_EMERALD_LAGOON"},
        {"misty-mountains", "COURSE_MISTY_MOUNTAINS"}, {"flower-fields", "COURSE_FLOWER_FIELDS"},
        {"glacier", "COURSE_GLITTERING_GLACIER"},    {"october-oval", "COURSE_OCTOBER_OVAL"},
        {"marsh", "COURSE_MARSH"},
    };
    // The match is exact and case-sensitive, so a new course scene needs its own row to get a
    // translated name.
    for (const Row& r : rows)
        if (scenePath == r.scene) return r.key;
    return nullptr;
}

std::string CourseData::GetTranslatedCourseName() const {
    const char* key = scenePath ? TranslatedNameKey(*scenePath) : nullptr;
    if (!key) return "course ???";
    return Language::Instance().GetPhrase(key);
}

std::string CourseData::GetCourseSubIndex() const {
    if (subIndex && !subIndex->empty()) return *subIndex;
    if (!name || name->empty()) return "";
    // The last character, not the last byte: a name may end in å, ä or ö.
    size_t start = name->size() - 1;
    while (start > 0 && (static_cast<unsigned char>((*name)[start]) & 0xC0) == 0x80) --start;
    // For a name ending in å (bytes C3 A5), start has stepped back from A5 to C3, so both bytes
    // are returned.
    return name->substr(start);
}

int CourseData::NumberValue() const {
    if (!number) return 0;
    return static_cast<int>(std::strtol(number->c_str(), nullptr, 10));
}

}  // namespace arc
