#include "race/CarFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "race/ArrowHandler.h"
#include "race/RaceDirectorSwitcher.h"

namespace arc {

namespace {
// The car may come no nearer to the view's edges than these viewport fractions while the view
// moves the wrong way.
constexpr float CAR_MIN_VIEWPORT_X = 0.15f;
constexpr float CAR_MAX_VIEWPORT_X = 0.85f;
constexpr float CAR_MIN_VIEWPORT_Y = 0.2f;
constexpr float CAR_MAX_VIEWPORT_Y = 0.8f;
// Negative because a smaller orthographic size shows a larger picture: spreading the fingers must
// reduce it.
constexpr float PINCH_SIZE_PER_PIXEL = -0.005f;
constexpr float PINCH_PAN_PER_PIXEL = 0.01f;
constexpr float FLYOVER_PAUSE = 1.0f;
constexpr float FLYOVER_POINT_REACHED = 0.5f;
constexpr float FLYOVER_START_REACHED = 0.1f;

// Whether a move from `current` to `suggested` on one axis must be refused.
bool RefusedMove(float current, float suggested, float carViewport, float carMin, float carMax, bool respectCar,
                 float suggestedMin, float suggestedMax, float boundMin, float boundMax, bool hasBounds) {
    // With equal values neither flag is set, so an axis that does not move is never refused.
    const bool up = current < suggested;
    const bool down = suggested < current;
    // A camera moving up its axis shifts the car down in the view. With the car at 0.1 and a
    // minimum of 0.15 that is refused, while the opposite move, which brings it back, is allowed.
    if (respectCar && carViewport < carMin && up) return true;
    if (respectCar && carViewport > carMax && down) return true;
    // Only the outward direction is refused: with a bound of 20 and a tried edge at 21, moving up
    // stops but moving down is still possible, so a view already outside can return.
    if (hasBounds && suggestedMax > boundMax && up) return true;
    return hasBounds && suggestedMin < boundMin && down;
}
}  // namespace

Camera* CarFollower::GetCamera() const { return GetComponent<Camera>(); }

void CarFollower::Awake() { placedAtStart = PlaceAtStart(); }

void CarFollower::Start() {
    if (!placedAtStart) placedAtStart = PlaceAtStart();
    if (const Camera* camera = GetCamera(); camera && preferredSize <= 0.0f) preferredSize = camera->orthographicSize;
}

void CarFollower::Update() {
    const GameObject* car = objectToFollow.Get();
    if (!shouldFollow || !car) {
        if (easing) EaseStep();
        return;
    }
    // Driving: a view zoomed out for the preview eases back to the player's size.
    Camera* camera = GetCamera();
    if (camera && preferredSize > 0.0f && camera->orthographicSize > preferredSize) {
        const float share = 1.0f - std::exp(-EASE_RATE * Time::DeltaTime());
        camera->orthographicSize += (preferredSize - camera->orthographicSize) * share;
        if (camera->orthographicSize - preferredSize < 0.01f) camera->orthographicSize = preferredSize;
    }
    const Vec2 target = car->transform().Position().XY() + carOffset;
    ChangeCameraPosition(target.x, target.y, true);
}

void CarFollower::EaseStep() {
    Camera* camera = GetCamera();
    if (!camera) return;
    const float share = 1.0f - std::exp(-EASE_RATE * Time::DeltaTime());
    const Vec3 eye = transform().Position();
    const Vec2 now{eye.x, eye.y};
    const Vec2 next = now + (easeTarget - now) * share;
    camera->orthographicSize += (easeSize - camera->orthographicSize) * share;
    transform().SetPosition({next.x, next.y, eye.z});
    if (const GameObject* car = objectToFollow.Get()) carOffset = next - car->transform().Position().XY();
    if (Vec2::Distance(next, easeTarget) < 0.005f && std::fabs(camera->orthographicSize - easeSize) < 0.005f) {
        transform().SetPosition({easeTarget.x, easeTarget.y, eye.z});
        camera->orthographicSize = easeSize;
        easing = false;
    }
}

void CarFollower::FrameWorldPoints(const std::vector<Vec2>& points) {
    const Camera* camera = GetCamera();
    if (!camera || points.empty()) return;
    constexpr float MARGIN = 1.0f;       // world units around the points
    constexpr float EDGE = 0.03f;        // viewport share kept free at the free part's edges
    Vec2 lo = points.front(), hi = points.front();
    for (const Vec2& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    lo = lo - Vec2{MARGIN, MARGIN};
    hi = hi + Vec2{MARGIN, MARGIN};
    // The free part of the view, in viewport fractions.
    const float bottom = insets.bottom + EDGE, top = 1.0f - insets.top - EDGE;
    const float left = EDGE, right = 1.0f - EDGE;
    const float aspect = camera->Aspect();
    const float chosen = preferredSize > 0.0f ? preferredSize : camera->orthographicSize;
    const float fit = std::max((hi.y - lo.y) / (2.0f * (top - bottom)), (hi.x - lo.x) / (2.0f * aspect * (right - left)));
    easeSize = mathf::Clamp(std::max(chosen, fit), PINCH_MIN_SIZE, ZOOM_OUT_LIMIT);
    const float height = 2.0f * easeSize, width = height * aspect;
    // The least move that brings the box into the free part (centred where it cannot fit).
    auto axis = [](float eye, float boxLo, float boxHi, float viewLo, float viewHi) {
        if (boxHi - boxLo > viewHi - viewLo) return eye + (boxLo + boxHi) / 2.0f - (viewLo + viewHi) / 2.0f;
        if (boxLo < viewLo) return eye + boxLo - viewLo;
        if (boxHi > viewHi) return eye + boxHi - viewHi;
        return eye;
    };
    const Vec3 eye = transform().Position();
    float x = axis(eye.x, lo.x, hi.x, eye.x + (left - 0.5f) * width, eye.x + (right - 0.5f) * width);
    float y = axis(eye.y, lo.y, hi.y, eye.y + (bottom - 0.5f) * height, eye.y + (top - 0.5f) * height);
    if (const std::optional<CameraSetting> setting = RaceDirectorSwitcher::Instance().GetCourseCameraSetting()) {
        x = mathf::Clamp(x, setting->minX, setting->maxX);
        y = mathf::Clamp(y, setting->minY, setting->maxY);
    }
    easeTarget = {x, y};
    easing = true;
}

void CarFollower::EaseToStart() {
    const std::optional<CameraSetting> setting = RaceDirectorSwitcher::Instance().GetCourseCameraSetting();
    const Camera* camera = GetCamera();
    if (!setting || !camera) return;
    easeTarget = {setting->startX, setting->startY};
    easeSize = preferredSize > 0.0f ? preferredSize : camera->orthographicSize;
    easing = true;
}

void CarFollower::SetCameraToStartPosition() { PlaceAtStart(); }

bool CarFollower::PlaceAtStart() {
    const std::optional<CameraSetting> setting = RaceDirectorSwitcher::Instance().GetCourseCameraSetting();
    // Without a setting nothing is touched, and the false result lets Start try again.
    if (!setting) return false;
    const CourseCarSetting car = RaceDirectorSwitcher::Instance().GetCourseCarSetting();
    transform().SetPosition({setting->startX, setting->startY, transform().Position().z});
    transform().SetRotation(0.0f);
    // Taken from the two settings and not from the transforms, so it is right whether or not
    // CarBehaviour::Start has placed the car yet.
    carOffset = {setting->startX - car.startX, setting->startY - car.startY};
    return true;
}

void CarFollower::UpdateSuggestedBoundaries(float suggestedX, float suggestedY) {
    const Camera* camera = GetCamera();
    if (!camera) return;
    const Vec3 eye = transform().Position();
    const Vec3 a = camera->ViewportToWorldPoint(minViewportBoundaries);
    const Vec3 b = camera->ViewportToWorldPoint(maxViewportBoundaries);
    // The present corner shifted by the planned move: eye 10, corner 4 and a tried 11 give 5. The
    // corners depend on the current orthographic size, so a zoom has to change the size before it
    // asks for a move.
    suggestedMinBoundaries = {suggestedX - eye.x + a.x, suggestedY - eye.y + a.y, a.z};
    suggestedMaxBoundaries = {suggestedX - eye.x + b.x, suggestedY - eye.y + b.y, b.z};
}

float CarFollower::GetXWithinBoundaries(float suggestedX, const std::optional<CameraSetting>& setting,
                                        bool shouldRespectCarBoundary) const {
    const Camera* camera = GetCamera();
    const GameObject* car = objectToFollow.Get();
    const float current = transform().Position().x;
    const bool respectCar = shouldRespectCarBoundary && camera && car;
    // The 0.5 is only a filler; RefusedMove ignores it when respectCar is false, just as it
    // ignores the zero bounds when there is no setting.
    const float v = respectCar ? camera->WorldToViewportPoint(car->transform().Position()).x : 0.5f;
    const bool refused = RefusedMove(current, suggestedX, v, CAR_MIN_VIEWPORT_X, CAR_MAX_VIEWPORT_X, respectCar,
                                     suggestedMinBoundaries.x, suggestedMaxBoundaries.x, setting ? setting->minX : 0.0f,
                                     setting ? setting->maxX : 0.0f, setting.has_value());
    // A refused axis stays where it is and is not clipped to the bound, so a large step may stop
    // short of it.
    return refused ? current : suggestedX;
}

float CarFollower::GetYWithinBoundaries(float suggestedY, const std::optional<CameraSetting>& setting,
                                        bool shouldRespectCarBoundary) const {
    const Camera* camera = GetCamera();
    const GameObject* car = objectToFollow.Get();
    const float current = transform().Position().y;
    const bool respectCar = shouldRespectCarBoundary && camera && car;
    const float v = respectCar ? camera->WorldToViewportPoint(car->transform().Position()).y : 0.5f;
    const bool refused = RefusedMove(current, suggestedY, v, CAR_MIN_VIEWPORT_Y, CAR_MAX_VIEWPORT_Y, respectCar,
                                     suggestedMinBoundaries.y, suggestedMaxBoundaries.y, setting ? setting->minY : 0.0f,
                                     setting ? setting->maxY : 0.0f, setting.has_value());
    return refused ? current : suggestedY;
}

void CarFollower::ChangeCameraPosition(float newX, float newY, bool shouldRespectCarBoundary) {
    if (!GetCamera()) return;
    const std::optional<CameraSetting> setting = RaceDirectorSwitcher::Instance().GetCourseCameraSetting();
    // Has to come first, since both axis checks read the rectangle stored here.
    UpdateSuggestedBoundaries(newX, newY);
    const float x = GetXWithinBoundaries(newX, setting, shouldRespectCarBoundary);
    const float y = GetYWithinBoundaries(newY, setting, shouldRespectCarBoundary);
    // Written only after both axes are decided, because each check compares with the old position.
    transform().SetPosition({x, y, transform().Position().z});
    transform().SetRotation(0.0f);
    // Uses the accepted coordinates, not the wanted ones, so Update does not keep pulling towards
    // a refused place.
    if (const GameObject* car = objectToFollow.Get()) carOffset = Vec2{x, y} - car->transform().Position().XY();
}

void CarFollower::FollowDirectionArrowWithCamera(const ArrowHandler& arrow, float cameraXPosAtStop,
                                                 float cameraYPosAtStop, Vec3 arrowPositionAtStop) {
    const Vec3 p = arrow.GetArrowPosition(ArrowHandler::ARROW_INDEX_FOR_CAMERA_ADJUSTMENT);
    // Measured from the fixed references and not from the present camera, so repeated calls do not
    // add up: camera 3 and an arrow gone from 5 to 6 give 4 each time. A move refused now can
    // still be made by a later call.
    ChangeCameraPosition(cameraXPosAtStop + p.x - arrowPositionAtStop.x, cameraYPosAtStop + p.y - arrowPositionAtStop.y,
                         true);
}

void CarFollower::RememberCameraAndArrowPosition(const ArrowHandler* arrow, float& cameraXPosAtStop,
                                                 float& cameraYPosAtStop, Vec3& arrowPositionAtStop) const {
    const Vec3 eye = transform().Position();
    cameraXPosAtStop = eye.x;
    cameraYPosAtStop = eye.y;
    if (!arrow) return;
    const Vec3 p = arrow->GetArrowPosition(ArrowHandler::ARROW_INDEX_FOR_CAMERA_ADJUSTMENT);
    arrowPositionAtStop.x = p.x;
    arrowPositionAtStop.y = p.y;
}

void CarFollower::MoveCameraWithFinger() {
    if (Input::TouchCount() < 1) return;
    MoveCameraWithFinger(Input::GetTouch(0).deltaPosition);
}

void CarFollower::MoveCameraWithFinger(Vec2 fingerDelta) {
    const Camera* camera = GetCamera();
    if (!camera) return;
    easing = false;
    // World units per canvas unit: the view's height over the canvas's.
    const float perUnit = 2.0f * camera->orthographicSize / Screen::CANVAS_HEIGHT;
    const Vec3 eye = transform().Position();
    ChangeCameraPosition(eye.x - perUnit * fingerDelta.x, eye.y - perUnit * fingerDelta.y, false);
}

void CarFollower::PinchStep() {
    if (Input::TouchCount() < 2) return;
    PinchStep(Input::GetTouch(0), Input::GetTouch(1));
}

void CarFollower::PinchStep(const Touch& first, const Touch& second) {
    Camera* camera = GetCamera();
    if (!camera) return;
    const float before = Vec2::Distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
    const float now = Vec2::Distance(first.position, second.position);
    camera->orthographicSize = mathf::Clamp(camera->orthographicSize + (now - before) * PINCH_SIZE_PER_PIXEL,
                                            PINCH_MIN_SIZE, PINCH_MAX_SIZE);
    preferredSize = camera->orthographicSize;
    easing = false;
    const Vec2 mean = (first.deltaPosition + second.deltaPosition) * 0.5f;
    const Vec3 eye = transform().Position();
    ChangeCameraPosition(eye.x - PINCH_PAN_PER_PIXEL * mean.x, eye.y - PINCH_PAN_PER_PIXEL * mean.y, true);
}

bool CarFollower::CanZoomIn() const {
    const Camera* camera = GetCamera();
    return camera && camera->orthographicSize > ZOOM_IN_LIMIT;
}

bool CarFollower::CanZoomOut() const {
    const Camera* camera = GetCamera();
    return camera && camera->orthographicSize < ZOOM_OUT_LIMIT;
}

Sequence CarFollower::ZoomIn(const ArrowHandler* arrow, float& cameraXPosAtStop, float& cameraYPosAtStop,
                             Vec3& arrowPositionAtStop) {
    // The raw pointer becomes a Handle before the sequence runs, so that each frame can look the
    // arrow up afresh.
    return Zoom(-1.0f, Handle<ArrowHandler>(arrow), cameraXPosAtStop, cameraYPosAtStop, arrowPositionAtStop);
}

Sequence CarFollower::ZoomOut(const ArrowHandler* arrow, float& cameraXPosAtStop, float& cameraYPosAtStop,
                              Vec3& arrowPositionAtStop) {
    return Zoom(1.0f, Handle<ArrowHandler>(arrow), cameraXPosAtStop, cameraYPosAtStop, arrowPositionAtStop);
}

Sequence CarFollower::Zoom(float direction, Handle<ArrowHandler> arrow, float& cameraXPosAtStop,
                           float& cameraYPosAtStop, Vec3& arrowPositionAtStop) {
    // The sequence runs on the director; the camera may go first when the scene closes.
    const Handle<CarFollower> self(this);
    const Camera* camera = GetCamera();
    if (!camera) co_return;
    const Handle<Camera> view(camera);
    const float s0 = camera->orthographicSize;
    auto goOn = [&view, s0, direction] {
        const float size = view->orthographicSize;
        if (direction < 0.0f) return size > s0 - ZOOM_STEP && size > ZOOM_IN_LIMIT;
        return size < s0 + ZOOM_STEP && size < ZOOM_OUT_LIMIT;
    };
    easing = false;
    while (self && view && goOn()) {
        ZoomStep(*view, direction * ZOOM_SPEED * Time::DeltaTime());
        preferredSize = view->orthographicSize;
        RememberCameraAndArrowPosition(arrow.Get(), cameraXPosAtStop, cameraYPosAtStop, arrowPositionAtStop);
        co_await NextFrame();
    }
}

void CarFollower::ZoomStep(Camera& camera, float sizeChange) {
    const GameObject* car = objectToFollow.Get();
    if (!car) {
        camera.orthographicSize += sizeChange;
        return;
    }
    // Hold the car at the viewport point it had before the size changed.
    const Vec3 carPosition = car->transform().Position();
    const Vec3 v = camera.WorldToViewportPoint(carPosition);
    camera.orthographicSize += sizeChange;
    // The world point now seen where the car was. With the eye at 0, the car at 4 and the size
    // going from 10 to 8, this is 3.2, so the eye moves by 0.8 and the car keeps its place on the
    // screen, unless the move is refused.
    const Vec3 w = camera.ViewportToWorldPoint(v);
    const Vec3 eye = transform().Position();
    ChangeCameraPosition(eye.x - (w.x - carPosition.x), eye.y - (w.y - carPosition.y), true);
}

Sequence CarFollower::DoCourseFlyover(CameraSetting setting, std::vector<Vec3> flyoverPoints,
                                      const bool& shouldInterruptFlyover) {
    const Handle<CarFollower> self(this);
    co_await WaitSeconds(FLYOVER_PAUSE);
    // Carries the flight's own position from leg to leg; FlyTowards advances it through the
    // reference.
    Vec3 current{setting.startX, setting.startY, FLYOVER_Z};
    // An interrupt ends the current leg, and the later ones then finish without moving. The points
    // are this sequence's own copy, so the references stay valid across the waits.
    for (const Vec3& point : flyoverPoints) co_await FlyTowards(current, point, FLYOVER_POINT_REACHED, shouldInterruptFlyover);
    co_await WaitSeconds(FLYOVER_PAUSE);
    const Vec3 start{setting.startX, setting.startY, FLYOVER_Z};
    co_await FlyTowards(current, start, FLYOVER_START_REACHED, shouldInterruptFlyover);
    if (!self) co_return;
    // The last leg stops up to 0.1 units short, and an interrupted one anywhere, so the exact
    // start is set here.
    transform().SetPosition(start);
    co_await NextFrame();
}

Sequence CarFollower::FlyTowards(Vec3& current, Vec3 target, float closeEnough, const bool& shouldInterruptFlyover) {
    const Handle<CarFollower> self(this);
    while (self && Vec3::Distance(current, target) > closeEnough && !shouldInterruptFlyover) {
        // MoveTowards does not pass its target, so a long frame cannot make the camera swing back
        // and forth around a point.
        current = Vec3::MoveTowards(current, target, FLYOVER_SPEED * Time::DeltaTime());
        transform().SetPosition(current);
        co_await NextFrame();
    }
}

}  // namespace arc
