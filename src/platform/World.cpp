#include "platform/World.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/SceneLibrary.h"

namespace arc {

namespace {
World* current = nullptr;

template <class Fn>
void ForEachObject(GameObject& root, const Fn& fn) {
    // The parent is visited before its children, which FreeObject relies on for its callback
    // order.
    fn(root);
    for (size_t i = 0; i < root.ChildCount(); ++i) ForEachObject(*root.Child(i), fn);
}
}  // namespace

World::World() : library(std::make_unique<SceneLibrary>()), physics(std::make_unique<PhysicsWorld>()) {
    // Worlds nest: the destructor makes the previous one current again, so they must end in
    // reverse order of creation.
    previous = current;
    current = this;
    // The survivors' scene must stay first: NewestScene takes the last entry, and so falls back to
    // this one only when no other scene is loaded.
    scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
    persistent = scenes.front().get();
}

World::~World() {
    // Free every object while the world is still current, so OnDestroy may reach it.
    physics->Close();
    for (auto& s : scenes)
        for (size_t i = 0; i < s->RootCount(); ++i) Destroy(s->Root(i));
    CleanUp();
    scenes.clear();
    physics.reset();
    current = previous;
}

World& World::Current() {
    if (!current) throw std::logic_error("no game world is running");
    return *current;
}

bool World::Exists() { return current != nullptr; }

// ---------------------------------------------------------------- scenes

void World::LoadScene(const std::string& name) { pendingLoads.push_back({name, false}); }
void World::LoadSceneAdditive(const std::string& name) { pendingLoads.push_back({name, true}); }

Scene& World::CreateScene(const std::string& name, bool additive) {
    // This unloads immediately, not at the end of the frame, so no phase may be running.
    if (!additive) UnloadAllButSurvivors();
    scenes.push_back(std::make_unique<Scene>(name));
    return *scenes.back();
}

Scene& World::LoadSceneNow(const std::string& name, bool additive) {
    // Parse first: a scene file with an error leaves the loaded scenes as they are.
    auto description = library->LoadScene(name);
    if (!additive) Resources::SceneChanged();
    Scene& scene = CreateScene(name, additive);
    library->BuildScene(*description, scene, *this);
    return scene;
}

void World::ProcessSceneLoads() {
    if (sceneGate)
        for (const PendingLoad& load : pendingLoads)
            if (!sceneGate(load.name)) return;
    while (!pendingLoads.empty()) {
        const PendingLoad load = pendingLoads.front();
        pendingLoads.erase(pendingLoads.begin());
        try {
            LoadSceneNow(load.name, load.additive);
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
    }
}

void World::UnloadAllButSurvivors() {
    for (auto& s : scenes) {
        if (s->IsPersistent()) continue;
        for (size_t i = 0; i < s->RootCount(); ++i) Destroy(s->Root(i));
    }
    // Objects must be freed while their scenes exist, since FreeObject detaches each root from its
    // scene. Erasing the scenes first would leave dangling pointers in the doomed list.
    CleanUp();
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(), [](const auto& s) { return !s->IsPersistent(); }),
                 scenes.end());
}

Scene* World::FindScene(const std::string& name) const {
    for (const auto& s : scenes)
        if (s->Name() == name && !s->IsPersistent()) return s.get();
    return nullptr;
}

Scene& World::NewestScene() { return *scenes.back(); }

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->GetScene() == persistent) return;
    while (object->Parent()) object = object->Parent();
    // Ownership passes straight from the old scene to the survivors' one. Given a child, the loop
    // above has climbed to its root, so the whole tree moves.
    persistent->AddRoot(object->GetScene()->DetachRoot(object));
}

// ---------------------------------------------------------------- objects

GameObject* World::Find(const std::string& name) const {
    // Counts down so that the newest scene wins when names repeat.
    for (size_t i = scenes.size(); i-- > 0;) {
        if (scenes[i]->IsPersistent()) continue;
        if (GameObject* found = scenes[i]->Find(name)) return found;
    }
    return persistent->Find(name);
}

GameObject* World::CreateObject(const std::string& name, GameObject* parent, bool isUi) {
    if (parent) return parent->AddChild(name, isUi);
    GameObject* object = NewestScene().AddRoot(std::make_unique<GameObject>(name, isUi));
    AdoptNewObject(*object);
    return object;
}

GameObject* World::Instantiate(const Template& source, GameObject* parent) {
    return library->Instantiate(source, parent, *this);
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    if (!original.Source()) throw std::logic_error("object '" + original.Name() + "' was not built from a file");
    return library->Instantiate(original.Source(), parent, *this);
}

void World::Destroy(GameObject* object) {
    // A repeated call does nothing, nor does one for a child of an already doomed object, as the
    // whole subtree carries the flag.
    if (!object || object->destroyPending) return;
    ForEachObject(*object, [](GameObject& o) { o.destroyPending = true; });
    doomed.push_back(object);
}

// ---------------------------------------------------------------- lifecycle

void World::AdoptNewObject(GameObject& object) {
    if (object.ActiveInHierarchy()) ActivateSubtree(object);
}

void World::Awaken(GameObject& object) {
    // Walked by index with the size read again each time, because Awake or OnEnable may add
    // components to this object.
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        if (!c.awoken) {
            // Set before the call, so an Awake that activates its own object does not run twice.
            c.awoken = true;
            c.Awake();
            joining.push_back(&c);
        }
        // Checked after Awake, which may have switched the component or its object off. The
        // enabledCalled flag pairs each OnEnable with one OnDisable.
        if (c.enabled && !c.enabledCalled && object.ActiveInHierarchy()) {
            c.enabledCalled = true;
            c.OnEnable();
        }
    }
}

void World::ActivateSubtree(GameObject& root) {
    // An inactive object ends the descent: its children stay asleep even if their own flags are
    // on.
    if (!root.active) return;
    Awaken(root);
    for (size_t i = 0; i < root.ChildCount(); ++i) ActivateSubtree(*root.Child(i));
}

void World::DeactivateSubtree(GameObject& root) {
    for (auto& c : root.components) {
        if (c->enabledCalled) {
            c->enabledCalled = false;
            c->OnDisable();
        }
        // Deactivating an object ends its sequences for good, whereas DisableComponent leaves them
        // running.
        c->StopAllSequences();
    }
    for (size_t i = 0; i < root.ChildCount(); ++i) DeactivateSubtree(*root.Child(i));
}

void World::EnableComponent(Component& c) {
    // A component first enabled after its object was activated may already be awake; only one that
    // is not gets queued to join.
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
        joining.push_back(&c);
    }
    if (!c.enabledCalled) {
        c.enabledCalled = true;
        c.OnEnable();
    }
}

void World::DisableComponent(Component& c) {
    if (c.enabledCalled) {
        c.enabledCalled = false;
        c.OnDisable();
    }
}

void World::Join() {
    // Start may make more objects; they join in the same pass, until none is left (SuperTux's
    // "until no new objects show up").
    while (!joining.empty()) {
        std::vector<Component*> batch;
        // Swapped out so that Awake calls triggered by a Start can append to joining without
        // disturbing this walk; they form the next batch.
        batch.swap(joining);
        for (Component* c : batch) {
            if (!c) continue;
            c->joined = true;
            live.push_back(c);
            for (auto& list : phaseLists) list.push_back(c);
        }
        // A second pass, so the whole batch is in the update lists before the first Start runs.
        // Components that are off now are left for RunPhase to start.
        for (Component* c : batch) {
            if (c && !c->started && c->IsActiveAndEnabled() && !c->owner->destroyPending) {
                c->started = true;
                c->Start();
            }
        }
    }
}

void World::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
    for (size_t i = 0; i < live.size(); ++i) {
        Component* c = live[i];
        if (c && c->started && !c->owner->destroyPending && c->IsActiveAndEnabled()) fn(*c);
    }
}

bool World::Ready(const Component* c) {
    return c && c->enabled && c->owner->activeInHierarchy && !c->owner->destroyPending;
}

// Runs one update phase over the components that were in the lists when it began. A component
// that was off at its join point gets its Start here, when it is first live.
template <class Call>
void World::RunPhase(int list, uint8_t phase, Call call) {
    std::vector<Component*>& components = phaseLists[list];
    // The count is fixed up front, so entries added during the phase wait for the next one.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c) continue;
        if (c->skipPhases & phase) {
            components[i] = nullptr;  // the type has no such phase: never look at it again
            listsDirty = true;
            continue;
        }
        if (!Ready(c)) continue;
        if (!c->started) {
            c->started = true;
            c->Start();
            // Start may have disabled or destroyed the component, in which case this phase must
            // not call it.
            if (!Ready(c)) continue;
        }
        call(*c);
    }
}

void World::FixedUpdateAll() {
    RunPhase(0, Component::SKIP_FIXED_UPDATE, [](Component& c) { c.FixedUpdate(); });
}

void World::UpdateAll() {
    RunPhase(1, Component::SKIP_UPDATE, [](Component& c) { c.Update(); });
}

void World::AddSequenceOwner(Component& c) { sequenceOwners.push_back(&c); }

void World::StepSequences() {
    // An owner added while stepping is first stepped on the next call.
    const size_t count = sequenceOwners.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = sequenceOwners[i];
        // The enabled flag is not consulted: sequences of a disabled component go on while its
        // object is active.
        if (c && c->sequences && !c->sequences->Empty() && !c->owner->destroyPending && c->owner->activeInHierarchy)
            c->sequences->StepAll();
    }
}

void World::LateUpdateAll() {
    RunPhase(2, Component::SKIP_LATE_UPDATE, [](Component& c) {
        if (c.started) c.LateUpdate();
    });
}

void World::CleanUp() {
    // OnDisable and OnDestroy may doom further objects, so batches are taken until none is left.
    while (!doomed.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(doomed);
        // Only the topmost doomed objects are freed; their doomed descendants go with them.
        // Decide that before anything is freed, while every pointer in the batch is valid.
        std::vector<GameObject*> tops;
        // If a child and then its parent were destroyed, both are in the batch, but the child's
        // parent is flagged, so only the parent is freed here and the child goes once.
        for (GameObject* o : batch)
            if (!o->Parent() || !o->Parent()->destroyPending) tops.push_back(o);
        for (GameObject* o : tops) FreeObject(o);
    }
    if (listsDirty) CompactLists();
}

void World::FreeObject(GameObject* object) {
    std::vector<Component*> dying;
    // OnDisable runs across the whole subtree before the first OnDestroy, so no component is told
    // to shut down while a sibling is still enabled.
    ForEachObject(*object, [&dying](GameObject& o) {
        for (auto& c : o.components) {
            dying.push_back(c.get());
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
        }
    });
    for (Component* c : dying) {
        c->StopAllSequences();
        // A component that never woke, such as one on an object that was never active, gets no
        // OnDestroy.
        if (c->awoken) c->OnDestroy();
    }
    // Sorted by address so each list entry can be tested with a binary search.
    std::sort(dying.begin(), dying.end());
    auto isDying = [&dying](Component* c) { return c && std::binary_search(dying.begin(), dying.end(), c); };
    // Entries are nulled and not erased, which keeps the indexes of the lists stable until
    // CompactLists.
    for (Component*& entry : live)
        if (isDying(entry)) entry = nullptr;
    for (auto& list : phaseLists)
        for (Component*& entry : list)
            if (isDying(entry)) entry = nullptr;
    for (Component*& entry : sequenceOwners)
        if (isDying(entry)) entry = nullptr;
    for (Component*& entry : joining)
        if (isDying(entry)) entry = nullptr;
    listsDirty = true;
    // Taking ownership from the parent or scene comes last, once no list points at the components;
    // the subtree's memory goes when owned is reset.
    std::unique_ptr<GameObject> owned =
        object->Parent() ? object->Parent()->DetachChild(object) : object->GetScene()->DetachRoot(object);
    owned.reset();
}

void World::CompactLists() {
    // Removal keeps the order of the remaining entries, so components still update in join order.
    live.erase(std::remove(live.begin(), live.end(), nullptr), live.end());
    for (auto& list : phaseLists) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    sequenceOwners.erase(std::remove(sequenceOwners.begin(), sequenceOwners.end(), nullptr), sequenceOwners.end());
    joining.erase(std::remove(joining.begin(), joining.end(), nullptr), joining.end());
    listsDirty = false;
}

}  // namespace arc
