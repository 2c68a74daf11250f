#include "race/RaceCarComponents.h"

#include <string>

#include "courses/CourseHandler.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "race/CarBehaviour.h"
#include "race/CrashCollider.h"
#include "race/FinishLine.h"
#include "race/FlagController.h"
#include "race/FlagTile.h"
#include "race/MidwayPoint.h"
#include "race/RaceDirectorSwitcher.h"
#include "race/TestCollider.h"

namespace arc {

namespace {

// Each direct child is switched on or off by comparing names. With children A, B and C and keep
// set to B, only B stays active; with no value all three go off. A group that is not found is
// skipped.
void KeepOnlyChild(const char* groupName, const std::optional<std::string>& keep) {
    GameObject* group = World::Current().Find(groupName);
    if (!group) return;
    for (size_t i = 0; i < group->ChildCount(); ++i) {
        GameObject* child = group->Child(i);
        child->SetActive(keep && child->Name() == *keep);
    }
}

class CoursePreview : public Component {
public:
    std::string course;

protected:
    void Awake() override {
        RaceDirectorSwitcher::Instance().SetChallengeRace();
        CourseHandler::Instance().currentCourse = course;
        data = CourseHandler::Instance().GetCurrentCourseData();
        if (!data || !data->scenePath) {
            Debug::LogError("CoursePreview: no course named '" + course + "'");
            return;
        }
        World::Current().LoadSceneAdditive(*data->scenePath);
        StartSequence("KeepCourseObjects", KeepCourseObjects());
    }

private:
    // Its own course, kept: another preview in the same scene makes another course current.
    Sequence KeepCourseObjects() {
        co_await WaitUntil([] { return World::Current().Find("FinishLines") != nullptr; });
        KeepOnlyChild("Flags", data->flagObjectName);
        KeepOnlyChild("FinishLines", data->finishlineObjectName);
    }

    std::shared_ptr<const CourseData> data;
};

}  // namespace

void RegisterRaceCarComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // CarBehaviour stands for the whole set: once it is registered, the rest is taken as
    // registered too.
    if (registry.Find("CarBehaviour")) return;
    registry.Register<CarBehaviour>("CarBehaviour").Field("radialSpeed", &CarBehaviour::radialSpeed);
    registry.Register<CrashCollider>("CrashCollider");
    registry.Register<FinishLine>("FinishLine");
    registry.Register<MidwayPoint>("MidwayPoint");
    registry.Register<TestCollider>("TestCollider");
    registry.Register<FlagController>("FlagController")
        .Field("animationSprites", &FlagController::animationSprites)
        .Field("collectJingle", &FlagController::collectJingle);
    registry.Register<FlagTile>("FlagTile")
        .Field("animation", &FlagTile::animation)
        .Field("animationFrameRate", &FlagTile::animationFrameRate);
    registry.Register<CoursePreview>("CoursePreview").Field("course", &CoursePreview::course);
}

}  // namespace arc
