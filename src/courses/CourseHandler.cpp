/*
 * Keeps the single course catalogue in a function-local slot that is filled on first use and can
 * be emptied or replaced. Lookups go through the list by name.
 */
#include "courses/CourseHandler.h"

#include "courses/CourseXmlParser.h"
#include "platform/Resources.h"

namespace arc {

namespace {
std::unique_ptr<CourseHandler>& Slot() {
    static std::unique_ptr<CourseHandler> instance;
    return instance;
}
}  // namespace

CourseHandler& CourseHandler::Instance() {
    if (!Slot()) InstallFrom(Resources::ReadText("courses"));
    return *Slot();
}

void CourseHandler::Reset() { Slot().reset(); }

CourseHandler& CourseHandler::InstallFrom(const std::string& courseXml) {
    // Parsing finishes before the slot is touched, so a throw leaves the previous handler in
    // place. Success destroys it, and references to it become invalid.
    Slot().reset(new CourseHandler(CourseXmlParser::ParseCourseXml(courseXml)));
    return *Slot();
}

std::shared_ptr<const CourseData> CourseHandler::GetCourseData(const std::string& courseName) const {
    for (const auto& c : courseDataList)
        if (c->name && *c->name == courseName) return c;
    return nullptr;
}

std::shared_ptr<const CourseData> CourseHandler::GetCurrentCourseData() const {
    return currentCourse ? GetCourseData(*currentCourse) : nullptr;
}

}  // namespace arc
