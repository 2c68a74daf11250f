/*
 * Turns taps on the selector's small buttons into calls: an icon and an arrow go to
 * CourseSelectorHandler, if there is one, and the start button goes straight to the race. The
 * arrow also sways by adding small steps to its own position, so Awake notes the resting place
 * first and StopAnimation returns to it.
 */
#include "courses/CourseSelectorButtons.h"

#include <cmath>

#include "courses/CourseHandler.h"
#include "courses/CourseSelectorHandler.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "player/TicketHandler.h"
#include "shell/SceneSwitcher.h"

namespace arc {

void CourseIconClicker::OnIconClicked() {
    if (CourseSelectorHandler* selector = CourseSelectorHandler::Instance()) selector->OnCourseIconClicked(courseName);
}

void CourseSelectClicker::OnSelectClicked() {
    TicketHandler::Instance().UseChallengeTicket();
    CourseHandler::Instance().currentCourse = courseName;
    SceneSwitcher::Instance().SwitchToCourse(courseName);
}

void CourseNavigationArrowController::Awake() {
    // Taken when the arrow is made: the info page may be shown (and the arrow animated) before
    // the arrow's first frame.
    if (RectTransform* rect = gameObject().rectTransform()) {
        originalX = rect->anchoredPosition.x;
        originalY = rect->anchoredPosition.y;
    } else {
        const Vec3 p = transform().LocalPosition();
        originalX = p.x;
        originalY = p.y;
    }
    placeTaken = true;
}

void CourseNavigationArrowController::OnArrowClicked() {
    CourseSelectorHandler* selector = CourseSelectorHandler::Instance();
    if (!selector) return;
    if (isPointingLeft)
        selector->OnSwipeLeft();
    else
        selector->OnSwipeRight();
}

void CourseNavigationArrowController::StartAnimation() {
    // One loop at a time: two would add their steps and double the sway.
    StopSequence("AnimateArrow");
    StartSequence("AnimateArrow", AnimateArrow());
}

void CourseNavigationArrowController::StopAnimation() {
    StopSequence("AnimateArrow");
    // Before Awake originalX and originalY are still 0, and restoring them would throw the arrow
    // off its place.
    if (!placeTaken) return;
    if (RectTransform* rect = gameObject().rectTransform())
        rect->anchoredPosition = {originalX, originalY};
    else
        transform().SetLocalPosition({originalX, originalY, 0.0f});
}

void CourseNavigationArrowController::MoveAlongOwnAxis(float distance) {
    // Degrees to radians. An arrow turned by 180 degrees has cosine -1, so a distance of 2 moves
    // it by -2 in x, mirroring an unturned arrow.
    const float radians = transform().LocalRotation() * 3.14159265f / 180.0f;
    const Vec2 step{std::cos(radians) * distance, std::sin(radians) * distance};
    if (RectTransform* rect = gameObject().rectTransform()) {
        rect->anchoredPosition = rect->anchoredPosition + step;
    } else {
        const Vec3 p = transform().LocalPosition();
        transform().SetLocalPosition({p.x + step.x, p.y + step.y, p.z});
    }
}

Sequence CourseNavigationArrowController::AnimateArrow() {
    const float s = Screen::CANVAS_WIDTH * 2.0f / 1080.0f;
    for (;;) {
        for (int i = 0; i < SWAY_FRAMES; ++i) {
            MoveAlongOwnAxis(s);
            co_await NextFrame();
        }
        // As many steps back as out, so each round ends where it began; at a width of 1080 the
        // arrow swings 15 * 2 = 30 units.
        for (int i = 0; i < SWAY_FRAMES; ++i) {
            MoveAlongOwnAxis(-s);
            co_await NextFrame();
        }
    }
}

}  // namespace arc
