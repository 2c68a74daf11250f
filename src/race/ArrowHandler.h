#pragma once
// The direction arrow: while the car stands, a chain of arrow parts shows the arc that the car
// will drive after the restart.
//
// The arrow object is a child of the car (its local +y is the car's forward direction). Its
// children, in child order, are the arrow parts 0 to 14. A part's own geometry points along the
// part's local +x: a part at local rotation 90 points along the arrow's local +y. Our
// "arrow-part" art is drawn pointing up, so each part object carries the sprite on a child
// turned by -90 degrees (see resources/scenes/templates/race/DirectionArrow.xml); the code only
// ever moves and turns the part objects themselves.
//
// Redrawing happens once per steering event (at most 15 positions and rotations); nothing is
// redrawn per frame. The drawing persists while the arrow is hidden.
#include "platform/Component.h"
#include "platform/Math.h"

namespace arc {

// What both direction arrows (ArrowHandler, NewArrowHandler) share: laying the parts along the
// arc of a steering value, and the wave of enlarged parts that runs from the car to the tip.
class ArrowPartsDrawing : public Component {
public:
    float radius = 0.0f;         // radius of the previewed circle
    float circumference = 0.0f;  // 2 pi x radius
    float imaginaryX = 0.0f;     // scratch while laying out: position on the circle relative to its centre
    float imaginaryY = 0.0f;

protected:
    // Lays parts 0 .. numberOfParts - 1 on the circle the car drives for `turnValue` (positive:
    // counter-clockwise, to the left), spaced lineLength / numberOfParts along the arc and each
    // turned along it; 0 lays them straight along the arrow's local +y. Part 0 sits at the arrow
    // object's own local position. Straight, parts 1 and up are turned to 90 degrees only when
    // `turnStraightParts` is set.
    void LayOutParts(float turnValue, int numberOfParts, float lineLength, bool turnStraightParts);
    // Runs until stopped. The enlarged part travels from part 0 to the last part in use: it shows
    // 0.9, after 0.03 s 1, after `pauseAfterPart` 0.9 again for 0.03 s, while every other part
    // stands at 0.8; then the next part takes over. After the last part the wave rests 0.5 s and
    // starts again from part 0.
    Sequence PulsingArrow(int numberOfParts, float pauseAfterPart);
    // The part object of that index (child order), or null.
    GameObject* Part(int index) const;
};

class ArrowHandler : public ArrowPartsDrawing {
public:
    static constexpr int MAX_PARTS = 15;
    // The part whose position and rotation steering and the camera refer to.
    static constexpr int ARROW_INDEX_FOR_CAMERA_ADJUSTMENT = 8;

    int numberOfParts = MAX_PARTS;  // parts in use
    int lineLength = 10;            // arc length over which the parts in use are spread (world units)

    // Redraws for a steering value in [-1, 1]; directors pass the negated player value, the same
    // value the car will receive.
    void TurnValueChanged(float value) { RedrawArrow(value); }
    void RedrawArrow(float turnValue);

    // Start / stop the travelling pulse ("PulsingArrow"). Stopping leaves the parts at their
    // current scales; hiding the arrow stops it too.
    void StartPulsingArrow();
    void StopPulsingArrow();

    // World position and world rotation (degrees about the screen axis, in [0, 360)) of one part.
    // Read them after the redraw that they should reflect.
    Vec3 GetArrowPosition(int arrowIndex) const;
    float GetArrowRotation(int arrowIndex) const;

    // Set-up of the length: a length above 0 replaces lineLength, and the lengths 6, 7, 8 and 9
    // use 9, 10, 12 and 13 parts; parts beyond those in use are hidden. -1 (every race type
    // today) keeps 15 parts over 10 units. Runs once with the race's answer when the arrow is
    // first active.
    void ApplyArrowLength(float length);

protected:
    // The arrow may be hidden by its director before its first frame; set-up therefore happens
    // as soon as it exists, so that every later call sees the final length.
    void Awake() override;
};

}  // namespace arc
