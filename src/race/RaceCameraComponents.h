#pragma once
// Registers the direction arrow, the swipe hint and the race camera's follower for scene files
// (once; later calls do nothing):
//   ArrowHandler        numberOfParts, lineLength; StartPulsingArrow, StopPulsingArrow
//   NewArrowHandler     (no fields)
//   HandSwipeController swipeWidth, swipePeriod; StartSwipeAnimation, StopSwipeAnimation
//   CarFollower         objectToFollow (object name), shouldFollow, minViewportBoundaries,
//                       maxViewportBoundaries; SetCameraToStartPosition

namespace arc {

void RegisterRaceCameraComponents();

}  // namespace arc
