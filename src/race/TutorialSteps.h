#pragma once
// What each guided step of the tutorial shows besides its text: the controls its pointer marks
// (the union of the named objects' rectangles; none for steps that name no control), which side
// of them the pointer sits, where the text panel stands, and whether a player without touch
// reads a text of its own ("TUTORIAL_TEXT_<n>_DESKTOP", where the touch gesture and the keys or
// mouse differ).
#include <string>
#include <vector>

#include "race/TutorialCanvas.h"

namespace arc {

struct TutorialStep {
    std::vector<std::string> pointAt;
    TutorialCanvas::PointerSide side = TutorialCanvas::PointerSide::Above;
    TutorialCanvas::Place place = TutorialCanvas::Place::Low;
    bool hasDesktopText = false;

    // Steps 1 to 14; any other step names nothing.
    static const TutorialStep& Of(int step);
    // The phrase key of the step's text on this device.
    static std::string TextId(int step, bool touch);
};

}  // namespace arc
