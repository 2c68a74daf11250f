#pragma once
// The course catalogue, read once on first use and kept for the run.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "courses/CourseData.h"

namespace arc {

class CourseHandler {
public:
    // Created on first access by reading the "courses" resource. A bad catalogue throws
    // CatalogueError and no handler is kept, so the next access tries again.
    static CourseHandler& Instance();
    // Forgets the instance (tests), or installs one read from a given document.
    static void Reset();
    static CourseHandler& InstallFrom(const std::string& courseXml);

    const std::vector<std::shared_ptr<const CourseData>>& GetAllCourseData() const { return courseDataList; }
    // The first course of that name in catalogue order, or null.
    std::shared_ptr<const CourseData> GetCourseData(const std::string& courseName) const;
    std::shared_ptr<const CourseData> GetCurrentCourseData() const;

    // The name of the course chosen for the next challenge race; empty until one is chosen.
    std::optional<std::string> currentCourse;

private:
    explicit CourseHandler(std::vector<std::shared_ptr<const CourseData>> list) : courseDataList(std::move(list)) {}
    std::vector<std::shared_ptr<const CourseData>> courseDataList;
};

}  // namespace arc
