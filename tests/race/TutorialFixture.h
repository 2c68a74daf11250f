#pragma once
// The tutorial race, headless, for the director tests: the real scenes "TutorialRace" and
// "tutorial" loaded through the scene switch in a sandboxed race (fresh save record, stand-in
// services, analytics kept in memory), frames of one fixed step, and the recorded final race.
//
// The final race's replay (tutorial/final-race.replay) has the format of RaceReplay: "start"
// and "green", then the stops, steering values and restarts at their fixed steps. Its inputs
// after the green light are applied at their distance from this run's green light, each in the
// frame before its step, through the director's own guarded operations.
#include <functional>
#include <string>

#include "RaceTestCourse.h"
#include "race/RaceReplay.h"
#include "race/TutorialDirector.h"
#include "shell/SceneSwitcher.h"

namespace arc::test {

inline const std::string TUTORIAL_REPLAY = std::string(ARC_SOURCE_DIR) + "/tests/race/tutorial/final-race.replay";

class TutorialWorld {
public:
    TutorialWorld() : world("") {
        World& w = world.race->GetWorld();
        w.Library().AddDocument("MainMenu", "<scene name=\"MainMenu\"/>");
        Reload();
    }

    HeadlessRace& Race() { return *world.race; }
    TutorialDirector* Director() const { return TutorialDirector::Instance(); }
    // The tutorial scene loaded anew (the menu, step 0), as the scene switch does it.
    void Reload() {
        SceneSwitcher::Instance().SwitchToTutorial();
        Race().Step(2);
    }
    bool StepUntil(const std::function<bool()>& condition, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Race().Step();
        }
        return condition();
    }

    // Plays the replay's inputs into the final race (or a practice run) waiting at its start;
    // returns when the run has ended or `limit` frames have passed.
    void PlayRun(const RaceReplay& replay, int limit = 6000) {
        using Kind = ReplayEvent::Kind;
        const ReplayEvent* green = replay.Find(Kind::Green);
        ASSERT_NE(green, nullptr) << "the replay records its green light";
        size_t next = 0;
        for (int frame = 0; frame < limit; ++frame) {
            TutorialDirector& d = *Director();
            if (d.carState == TutorialDirector::CarState::Crashed || d.carState == TutorialDirector::CarState::Finished)
                return;
            while (next < replay.events.size()) {
                const ReplayEvent& e = replay.events[next];
                if (!ReplayEvent::IsInput(e.kind)) {
                    ++next;
                    continue;
                }
                if (e.kind == Kind::Start) {
                    d.OnStartStopButtonPressed();
                    ++next;
                    continue;
                }
                if (!d.GreenLightStep() || d.FixedStepCount() < *d.GreenLightStep() + (e.step - green->step)) break;
                if (e.kind == Kind::Stop) d.RequestStop();
                if (e.kind == Kind::Steer) d.SteerTo(e.value);
                if (e.kind == Kind::Go) d.RequestRestart();
                ++next;
            }
            Race().Step();
        }
    }

    RaceWorld world;
};

}  // namespace arc::test
