/*
 * Ties the names used in scene files to member pointers, so that fields can be filled and
 * operations called by name. The strings are the contract with the scenes: renaming a C++ member
 * is harmless as long as its string stays the same.
 */
#include "race/RaceCameraComponents.h"

#include "platform/ComponentRegistry.h"
#include "race/ArrowHandler.h"
#include "race/CarFollower.h"
#include "race/HandSwipeController.h"
#include "race/NewArrowHandler.h"

namespace arc {

void RegisterRaceCameraComponents() {
    // The flag lives for the whole process and is set before the first registration, so a second
    // call leaves the registry untouched.
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<ArrowHandler>("ArrowHandler")
        .Field("numberOfParts", &ArrowHandler::numberOfParts)
        .Field("lineLength", &ArrowHandler::lineLength)
        .Operation("StartPulsingArrow", &ArrowHandler::StartPulsingArrow)
        .Operation("StopPulsingArrow", &ArrowHandler::StopPulsingArrow);
    // Its part count and length are compile-time constants, so there is nothing for a scene to
    // set.
    registry.Register<NewArrowHandler>("NewArrowHandler");
    registry.Register<HandSwipeController>("HandSwipeController")
        .Field("swipeWidth", &HandSwipeController::swipeWidth)
        .Field("swipePeriod", &HandSwipeController::swipePeriod)
        .Operation("StartSwipeAnimation", &HandSwipeController::StartSwipeAnimation)
        .Operation("StopSwipeAnimation", &HandSwipeController::StopSwipeAnimation);
    registry.Register<CarFollower>("CarFollower")
        .Field("objectToFollow", &CarFollower::objectToFollow)
        .Field("shouldFollow", &CarFollower::shouldFollow)
        .Field("minViewportBoundaries", &CarFollower::minViewportBoundaries)
        .Field("maxViewportBoundaries", &CarFollower::maxViewportBoundaries)
        .Operation("SetCameraToStartPosition", &CarFollower::SetCameraToStartPosition);
}

}  // namespace arc
