#pragma once
// The running game world: the loaded scenes, the objects that survive scene changes, and the
// frame phases that drive every component's lifecycle.
//
// Structure changes wait for fixed points: objects made during a step join the update lists at
// the next join point; destroyed objects are freed at the next clean-up point; scene loads asked
// for during a frame happen at its end. Nothing is freed while a list is being walked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace arc {

class PhysicsWorld;
class SceneLibrary;
class Template;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running engine (the last one made that is still alive).
    static World& Current();
    static bool Exists();

    // --- scenes ---
    // Replaces every loaded scene (but the survivors) at the end of this frame.
    void LoadScene(const std::string& name);
    // Adds a scene on top of the loaded ones at the end of this frame.
    void LoadSceneAdditive(const std::string& name);
    // Loads at once; for start-up and tests. Throws SceneError on bad scene data.
    Scene& LoadSceneNow(const std::string& name, bool additive);
    // An empty scene made in code (tests, tools).
    Scene& CreateScene(const std::string& name, bool additive = true);
    size_t SceneCount() const { return scenes.size(); }
    Scene& SceneAt(size_t index) const { return *scenes[index]; }
    Scene* FindScene(const std::string& name) const;
    Scene& Survivors() { return *persistent; }
    // Keeps a root object (and its subtree) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);
    bool HasPendingSceneLoads() const { return !pendingLoads.empty(); }
    // Holds the deferred loads back while it answers false for one of them, and runs them all at
    // the end of the first frame it lets every one through (the browser page waits there for art
    // it downloads after its first frame). Without a gate they run at the end of their frame.
    using SceneGate = std::function<bool(const std::string& scene)>;
    void SetSceneGate(SceneGate gate) { sceneGate = std::move(gate); }

    // --- objects ---
    // The first object of that name in the loaded scenes (survivors last), active or not.
    GameObject* Find(const std::string& name) const;
    // A new empty object under a parent, or a root of the newest scene when the parent is null.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr, bool isUi = false);
    // Builds a copy of a template (or of an object built from a file) under a parent.
    GameObject* Instantiate(const Template& source, GameObject* parent);
    GameObject* Instantiate(const GameObject& original, GameObject* parent);
    // Marks the object and its subtree; it is freed at the next clean-up point.
    void Destroy(GameObject* object);

    SceneLibrary& Library() { return *library; }
    PhysicsWorld& Physics() { return *physics; }

    // --- frame phases, called by the frame loop in this order ---
    void Join();
    void FixedUpdateAll();
    void UpdateAll();
    void StepSequences();
    void LateUpdateAll();
    void CleanUp();
    void ProcessSceneLoads();

    // --- lifecycle hooks for GameObject and Component ---
    void ActivateSubtree(GameObject& root);
    void DeactivateSubtree(GameObject& root);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AdoptNewObject(GameObject& object);  // an object made in code joins the lifecycle
    void AddSequenceOwner(Component& c);     // its sequences are stepped every frame from now on
    // Calls fn for every component in the update list that is active, enabled and started.
    void ForEachLiveComponent(const std::function<void(Component&)>& fn);

private:
    void Awaken(GameObject& object);
    template <class Call>
    void RunPhase(int list, uint8_t phase, Call call);
    static bool Ready(const Component* c);
    void FreeObject(GameObject* object);
    void UnloadAllButSurvivors();
    void CompactLists();
    Scene& NewestScene();

    std::vector<std::unique_ptr<Scene>> scenes;  // survivors are scenes[0]
    Scene* persistent = nullptr;
    std::vector<Component*> live;     // joined components, in join order
    // The joined components that have each update phase (fixed, frame, late); a component
    // leaves a list once it turns out not to have that phase.
    std::vector<Component*> phaseLists[3];
    std::vector<Component*> sequenceOwners;  // components that have started a timed sequence
    std::vector<Component*> joining;  // awoken this step, join at the next join point
    std::vector<GameObject*> doomed;  // Destroy asked for, freed at the next clean-up
    struct PendingLoad {
        std::string name;
        bool additive;
    };
    std::vector<PendingLoad> pendingLoads;
    SceneGate sceneGate;
    std::unique_ptr<SceneLibrary> library;
    std::unique_ptr<PhysicsWorld> physics;
    bool listsDirty = false;
    World* previous = nullptr;
};

}  // namespace arc
