#pragma once
// Watches a car that drives with no turn left. On its fixed arc it can only go round and round,
// so once it has turned a full circle since its last start with nothing changed in the race on
// the way (no lap counted, no midway gate newly passed), it will never reach the line: the race
// ends as out of turns. The heading is read every fixed step, so the turning adds up whichever
// way the car goes.
namespace arc {

class OutOfTurnsWatch {
public:
    static constexpr float FULL_CIRCLE_DEGREES = 360.0f;

    // The car starts, or something changed on its way: the circle counts from here.
    void Restart(float headingRadians);
    // One fixed step of driving; true once the car has gone full circle with no turn left.
    bool Step(float headingRadians, int turnsLeft);

private:
    float degreesTurned = 0.0f;
    float lastDegrees = 0.0f;
};

}  // namespace arc
