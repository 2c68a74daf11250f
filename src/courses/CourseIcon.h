#pragma once
// The picture of a course on the course selector's entries and info page.
#include <string>

namespace arc {

class CourseData;
class Image;

// The course's own picture (iconUrl) when that image exists, else the picture of its scene
// ("course-icons/" + scenePath), else empty: pictures of new courses may come later than the
// courses themselves.
std::string CourseIconName(const CourseData& course);
// Shows the course's picture on the image; keeps the image's own sprite when there is none.
void ShowCourseIcon(Image* image, const CourseData& course);

}  // namespace arc
