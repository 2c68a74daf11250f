#include "race/TutorialSteps.h"

namespace arc {

namespace {
using Side = TutorialCanvas::PointerSide;
using Place = TutorialCanvas::Place;

const std::vector<TutorialStep>& Steps() {
    static const std::vector<TutorialStep> steps = {
        {},                                                                      // (no step 0)
        {{}, Side::Above, Place::Low, false},                                    // 1 welcome
        {{"ZoomOutButton", "ZoomInButton"}, Side::Above, Place::Low, true},      // 2 zoom
        {{"LookAroundButton"}, Side::Above, Place::Low, true},                   // 3 look around
        {{"StopStartButton"}, Side::Above, Place::Low, false},                   // 4 start button
        {{"BackButton"}, Side::Above, Place::Low, true},                         // 5 back
        {{"TurnsLeftText"}, Side::Below, Place::Low, false},                     // 6 turns left
        {{"StopStartButton"}, Side::Above, Place::High, false},                  // 7 the drive
        {{}, Side::Above, Place::Bottom, false},                                 // 8 the crash
        {{}, Side::Above, Place::Bottom, false},                                 // 9 stop, aim, drive
        {{"StopStartButton"}, Side::AboveRight, Place::High, true},              // 10 stop (the car stands above it)
        {{}, Side::Above, Place::High, true},                                    // 11 aim
        {{"StopStartButton"}, Side::Above, Place::High, true},                   // 12 drive on
        {{"TurnsLeftText"}, Side::Below, Place::Low, false},                     // 13 turns and flags
        {{}, Side::Above, Place::Low, false},                                    // 14 off you go
    };
    return steps;
}
}  // namespace

const TutorialStep& TutorialStep::Of(int step) {
    const auto& steps = Steps();
    return step > 0 && step < static_cast<int>(steps.size()) ? steps[step] : steps[0];
}

std::string TutorialStep::TextId(int step, bool touch) {
    std::string id = "TUTORIAL_TEXT_" + std::to_string(step);
    if (!touch && Of(step).hasDesktopText) id += "_DESKTOP";
    return id;
}

}  // namespace arc
