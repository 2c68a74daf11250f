#pragma once
// The replay operations that every race director with stops, steering and restarts answers the
// same way, each with the guards of the player's own input: the start button only while it
// waits for the start, a stop only while driving with a turn left, a restart and steering only
// while stopped. The director (Director) names them in its CarState (AwaitingPlayerStart,
// Driving, Stopped), has turnsLeft and controls, and lets this class reach its
// OnStartStopButtonPressed, OnPlayerStoppedCar and OnPlayerStartedCar.
#include "race/RaceReplayPlayer.h"

namespace arc {

template <class Director>
class ReplayableDriving : public IReplayableRace {
public:
    void PressStartIfAwaiting() override {
        if (Self().carState == Director::CarState::AwaitingPlayerStart) Self().OnStartStopButtonPressed();
    }
    // Stops the car as a tap would.
    void RequestStop() override {
        if (Self().carState == Director::CarState::Driving && Self().turnsLeft > 0) Self().OnPlayerStoppedCar();
    }
    // Restarts the car as the "Drive" button would.
    void RequestRestart() override {
        if (Self().carState == Director::CarState::Stopped) Self().OnPlayerStartedCar();
    }
    // Sets the steering value (clamped) as a steering step would.
    void SteerTo(float turnValue) override {
        if (Self().carState != Director::CarState::Stopped) return;
        Self().controls.steering.SetTurnValue(turnValue);
        Self().controls.AfterSteeringStep();
    }

private:
    Director& Self() { return static_cast<Director&>(*this); }
};

}  // namespace arc
