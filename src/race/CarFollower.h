#pragma once
// The race camera's behaviour, on the race scene's main camera (next to its Camera component).
//
// It keeps the car in view while the car drives and applies every camera move a race director
// asks for, never carrying the view across the course's camera bounds and, where asked, never
// pushing the car out of the picture. The bounds apply to the inner view rectangle (viewport
// x 0.15 to 0.85, y 0.1 to 0.9), and always come from
// RaceDirectorSwitcher::Instance().GetCourseCameraSetting(), so the follower works in every race
// type; with no setting there are no bounds.
//
// The same moves serve every director (challenge, championship, tutorial, debug): following the
// direction arrow while steering, dragging in look-around mode, the pinch step, the zoom-button
// sequences and the flyover path. The director keeps its own references (cameraXPosAtStop,
// cameraYPosAtStop, arrowPositionAtStop, shouldInterruptFlyover) and hands them in; the
// sequences that write or read them must run on the director itself:
//
//   StopSequence("ZoomOut");
//   StartSequence("ZoomIn", carFollower->ZoomIn(arrowHandler, cameraXPosAtStop, cameraYPosAtStop, arrowPositionAtStop));
//
//   Sequence RaceDirector::DoCourseFlyover() {   // the director's own sequence
//       ...
//       co_await carFollower->DoCourseFlyover(*setting, course.flyoverPoints, shouldInterruptFlyover);
//       ...
//   }
#include <optional>
#include <vector>

#include "courses/CourseData.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"

namespace arc {

class ArrowHandler;
class Camera;

class CarFollower : public Component {
public:
    // The zoom-in button is disabled at this orthographic size or less, the zoom-out button at
    // ZOOM_OUT_LIMIT or more (see CanZoomIn / CanZoomOut); a button press changes the size by
    // ZOOM_STEP at ZOOM_SPEED units per second.
    // Zoomed out to 26 a portrait view is 52 units tall and 29 wide: two bends of the road
    // ahead on every course (the largest is 100 by 59 units).
    static constexpr float ZOOM_IN_LIMIT = 8.0f;
    static constexpr float ZOOM_OUT_LIMIT = 26.0f;
    static constexpr float ZOOM_STEP = 3.0f;
    static constexpr float ZOOM_SPEED = 6.0f;
    // The pinch keeps the size within these.
    static constexpr float PINCH_MIN_SIZE = 5.0f;
    static constexpr float PINCH_MAX_SIZE = ZOOM_OUT_LIMIT;
    // Eased moves cover this share of what is left per second, as 1 - e^(-rate t): two thirds
    // in a sixth of a second, all but 5 % in half a second.
    static constexpr float EASE_RATE = 6.0f;

    // The parts of the view the race's panels cover, as viewport fractions from the bottom and
    // from the top; framing keeps what the player must see out from under them.
    struct ViewInsets {
        float bottom = 0.0f;
        float top = 0.0f;
    };
    static constexpr float FLYOVER_SPEED = 5.0f;  // world units per second
    static constexpr float FLYOVER_Z = -10.0f;

    Handle<GameObject> objectToFollow;  // the car
    bool shouldFollow = false;          // follow the car every frame; the directors set it
    Vec2 carOffset;                     // camera position minus car position, after every move
    Vec3 suggestedMinBoundaries;        // inner view rectangle for the position being tried
    Vec3 suggestedMaxBoundaries;
    Vec3 minViewportBoundaries{0.15f, 0.1f, 0.0f};
    Vec3 maxViewportBoundaries{0.85f, 0.9f, 0.0f};
    // The size the player chose (zoom buttons, pinch); framing may zoom out beyond it while the
    // car stands, and the view eases back to it when the car drives.
    float preferredSize = 0.0f;
    ViewInsets insets;

    // Camera at the course's camera start (z kept, rotation none); carOffset from the car's start.
    // Runs when the camera is made; the tutorial calls it again for each new run.
    void SetCameraToStartPosition();

    // Moves the camera towards (newX, newY), each axis on its own: an axis whose move would
    // carry the inner view rectangle further across a bound, or (when shouldRespectCarBoundary)
    // push the car further out of the inner band (x 0.15..0.85, y 0.2..0.8 of the view), keeps
    // its old value entirely. A move back towards the inside is never refused. Then z is kept,
    // the rotation reset and carOffset updated.
    void ChangeCameraPosition(float newX, float newY, bool shouldRespectCarBoundary);
    // The coordinate to use on one axis; expects UpdateSuggestedBoundaries for the same try.
    float GetXWithinBoundaries(float suggestedX, const std::optional<CameraSetting>& setting,
                               bool shouldRespectCarBoundary) const;
    float GetYWithinBoundaries(float suggestedY, const std::optional<CameraSetting>& setting,
                               bool shouldRespectCarBoundary) const;
    // The inner view rectangle's corners as they would be with the camera at the tried position.
    void UpdateSuggestedBoundaries(float suggestedX, float suggestedY);

    // --- camera moves the race directors trigger ---

    // After every steering step: shifts the view from (cameraXPosAtStop, cameraYPosAtStop) by as
    // much as arrow part 8 has moved since arrowPositionAtStop, respecting the car.
    void FollowDirectionArrowWithCamera(const ArrowHandler& arrow, float cameraXPosAtStop, float cameraYPosAtStop,
                                        Vec3 arrowPositionAtStop);
    // Takes the references for following the arrow: the camera's x and y, and the x and y of
    // arrow part 8 (arrowPositionAtStop.z is left as it was). Zoom steps and leaving look-around
    // mode do this; a null arrow leaves arrowPositionAtStop alone.
    void RememberCameraAndArrowPosition(const ArrowHandler* arrow, float& cameraXPosAtStop, float& cameraYPosAtStop,
                                        Vec3& arrowPositionAtStop) const;
    // Look-around drag: the world follows the first finger like a map (the point under the
    // finger stays under it), limited by the bounds only. The overload takes the finger's (or
    // the mouse's) movement since its previous report, canvas units.
    void MoveCameraWithFinger();
    void MoveCameraWithFinger(Vec2 fingerDelta);
    // Two-finger pinch and pan, for an event in which two fingers touch and one has moved:
    // spreading by 200 pixels makes the size 1 smaller, kept within PINCH_MIN_SIZE ..
    // PINCH_MAX_SIZE; the view pans 0.01 units per pixel of the fingers' mean movement,
    // respecting the car. The overload takes the two touches.
    void PinchStep();
    void PinchStep(const Touch& first, const Touch& second);

    // While the car stands: eases the view, and if need be its size (from preferredSize up to
    // ZOOM_OUT_LIMIT), until every point with a margin lies in the free part of the view (within
    // the insets), moving no further than that needs; the view's centre stays within the course
    // bounds. Called with the car, the arrow and the road past its tip after every steering step.
    void FrameWorldPoints(const std::vector<Vec2>& points);
    // Eases the view to the course's camera start at the preferred size (leaving look-around
    // mode before the first start).
    void EaseToStart();
    // The player takes the view (a drag, a pinch, a zoom button): no eased move goes on.
    void StopEasing() { easing = false; }
    bool IsEasing() const { return easing; }

    // Whether the zoom buttons should be enabled at the camera's current size.
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    // The zoom-button sequences, to run on the director ("ZoomIn" / "ZoomOut"; one stops the
    // other). Each frame, from the frame of the press: the size changes by ZOOM_SPEED x frame
    // time, the camera moves to hold the car at its place on the screen (respecting the car),
    // and the director's references are taken as in RememberCameraAndArrowPosition. They end
    // after a change of ZOOM_STEP or at the button limit (passing it by at most one frame's
    // change). The references must outlive the sequence (fields of the director that runs it).
    Sequence ZoomIn(const ArrowHandler* arrow, float& cameraXPosAtStop, float& cameraYPosAtStop, Vec3& arrowPositionAtStop);
    Sequence ZoomOut(const ArrowHandler* arrow, float& cameraXPosAtStop, float& cameraYPosAtStop, Vec3& arrowPositionAtStop);

    // The flyover path, to await inside a director's own flyover sequence. Moves the camera
    // directly (no bounds, carOffset untouched) at FLYOVER_SPEED: wait 1 s; from the camera
    // start through each flyover point in turn (moving on within 0.5 units of it); wait 1 s;
    // back to the start (until within 0.1 units); camera exactly at the start; wait one frame.
    // Once shouldInterruptFlyover is true the remaining movement is skipped but not the waits.
    // The flag must outlive the sequence (a field of the director that runs it).
    Sequence DoCourseFlyover(CameraSetting setting, std::vector<Vec3> flyoverPoints, const bool& shouldInterruptFlyover);

    // The Camera on the same object, or null.
    Camera* GetCamera() const;

protected:
    // Places the camera at the start at once; a director that registers with the switcher after
    // the camera is made gets the placement before the first frame instead.
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool PlaceAtStart();
    Sequence Zoom(float direction, Handle<ArrowHandler> arrow, float& cameraXPosAtStop, float& cameraYPosAtStop,
                  Vec3& arrowPositionAtStop);
    void ZoomStep(Camera& camera, float sizeChange);
    Sequence FlyTowards(Vec3& current, Vec3 target, float closeEnough, const bool& shouldInterruptFlyover);
    void EaseStep();
    bool placedAtStart = false;
    bool easing = false;
    Vec2 easeTarget;
    float easeSize = 0.0f;
};

}  // namespace arc
