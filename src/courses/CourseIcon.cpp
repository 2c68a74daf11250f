/*
 * Picks a sprite name for a course and puts that sprite on an image. Each candidate name is
 * checked with HasSprite before it is returned, so an empty name means that neither picture
 * exists.
 */
#include "courses/CourseIcon.h"

#include "courses/CourseData.h"
#include "platform/Resources.h"
#include "platform/ui/Image.h"

namespace arc {

std::string CourseIconName(const CourseData& course) {
    if (course.iconUrl && !course.iconUrl->empty() && Resources::HasSprite(*course.iconUrl)) return *course.iconUrl;
    if (course.scenePath && !course.scenePath->empty()) {
        const std::string sceneIcon = "course-icons/" + *course.scenePath;
        if (Resources::HasSprite(sceneIcon)) return sceneIcon;
    }
    return {};
}

void ShowCourseIcon(Image* image, const CourseData& course) {
    if (!image) return;
    const std::string name = CourseIconName(course);
    if (name.empty()) return;
    // Assigned only when non-null, so the image never loses the sprite it has.
    if (const Sprite* sprite = Resources::GetSprite(name)) image->sprite = sprite;
}

}  // namespace arc
