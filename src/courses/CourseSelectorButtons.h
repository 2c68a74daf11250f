#pragma once
// The small buttons of the course selector.
//
//   CourseIconClicker   on each course entry of the list: a tap (OnIconClicked, the entry's
//                       button) opens the info page of the entry's course
//   CourseSelectClicker a direct start button: a tap takes one blue ticket, makes the course
//                       current and switches to its race (it does not look at the ticket count)
//   CourseNavigationArrowController  the two arrows of the info page: a tap pages to the
//                       previous course (isPointingLeft) or the next one; while the page is
//                       shown the arrow sways along its own horizontal axis (AnimateArrow:
//                       15 frames by +s, 15 frames by -s, s = 2 canvas units at the 1080-wide
//                       canvas), and StopAnimation puts it back where it was before its first frame
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace arc {

class CourseIconClicker : public Component {
public:
    std::string courseName;

    void SetCourseName(const std::string& name) { courseName = name; }
    void OnIconClicked();
};

class CourseSelectClicker : public Component {
public:
    std::string courseName;

    void SetCourseName(const std::string& name) { courseName = name; }
    void OnSelectClicked();
};

class CourseNavigationArrowController : public Component {
public:
    static constexpr int SWAY_FRAMES = 15;

    bool isPointingLeft = false;
    float originalX = 0.0f;
    float originalY = 0.0f;

    void OnArrowClicked();
    void StartAnimation();
    void StopAnimation();

protected:
    void Awake() override;

private:
    Sequence AnimateArrow();
    void MoveAlongOwnAxis(float distance);
    bool placeTaken = false;
};

}  // namespace arc
