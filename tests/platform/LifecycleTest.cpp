#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/ComponentRegistry.h"

namespace arc {
namespace {

std::vector<std::string> calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    std::string tag;

protected:
    void Awake() override { calls.push_back(tag + ":Awake"); }
    void OnEnable() override { calls.push_back(tag + ":OnEnable"); }
    void Start() override { calls.push_back(tag + ":Start"); }
    void FixedUpdate() override { calls.push_back(tag + ":FixedUpdate"); }
    void Update() override { calls.push_back(tag + ":Update"); }
    void LateUpdate() override { calls.push_back(tag + ":LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ":OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    test::TestEngine t;
};

TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrder) {
    t.world().CreateScene("S");
    GameObject* o = t.world().CreateObject("O");
    o->AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    calls.clear();
    t.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    calls.clear();
    o->SetActive(false);
    o->SetActive(true);
    t.world().Destroy(o);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));
    t.Frame(0.0f);
    // A doomed object gets no more updates; it is disabled, then destroyed, at the clean-up.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnDisable", "r:OnEnable", "r:OnDisable", "r:OnDestroy"}));
}

class Spawner : public Component {
public:
    GameObject* spawned = nullptr;
    bool destroySelf = false;

protected:
    void Update() override {
        calls.push_back("spawner:Update");
        if (!spawned) {
            spawned = World::Current().CreateObject("Child");
            spawned->AddComponent<Recorder>("child");
        }
        if (destroySelf) {
            World::Current().Destroy(&gameObject());
            calls.push_back(gameObject().IsDestroyPending() ? "still here" : "gone");
        }
    }
};

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateJoinInTheNextFrame) {
    t.world().CreateScene("S");
    t.world().CreateObject("Spawner")->AddComponent<Spawner>();
    t.Frame(0.0f);
    // The child is awake at once, but first updates in the next frame, after its Start.
    EXPECT_EQ(calls, (std::vector<std::string>{"spawner:Update", "child:Awake", "child:OnEnable", "child:Start"}));
    calls.clear();
    t.Frame(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"spawner:Update", "child:Update", "child:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAfterIt) {
    t.world().CreateScene("S");
    GameObject* o = t.world().CreateObject("Spawner");
    Spawner* s = o->AddComponent<Spawner>();
    s->destroySelf = true;
    Handle<GameObject> handle(o);
    Handle<Spawner> componentHandle(s);
    t.Frame(0.0f);
    EXPECT_EQ(calls[3], "still here");
    EXPECT_FALSE(handle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(LifecycleTest, AHandleToADestroyedObjectStaysNullWhenItsSlotIsReused) {
    t.world().CreateScene("S");
    GameObject* first = t.world().CreateObject("First");
    Handle<GameObject> old(first);
    t.world().Destroy(first);
    t.Frame(0.0f);
    GameObject* second = t.world().CreateObject("Second");
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(Handle<GameObject>(second).Get(), second);
}

TEST_F(LifecycleTest, DestroyingAParentAndItsChildInOneFrameFreesBothOnce) {
    t.world().CreateScene("S");
    GameObject* parent = t.world().CreateObject("P");
    GameObject* child = parent->AddChild("C");
    child->AddComponent<Recorder>("c");
    calls.clear();
    t.world().Destroy(child);
    t.world().Destroy(parent);
    t.Frame(0.0f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c:OnDestroy"), 1);
    EXPECT_EQ(t.world().Find("C"), nullptr);
}

TEST_F(LifecycleTest, SurvivorsOutliveASceneLoadAndOthersDoNot) {
    t.world().CreateScene("A");
    GameObject* keep = t.world().CreateObject("Keep");
    t.world().DontDestroyOnLoad(keep);
    t.world().CreateObject("Drop");
    t.world().CreateScene("B", /*additive=*/false);
    EXPECT_NE(t.world().Find("Keep"), nullptr);
    EXPECT_EQ(t.world().Find("Drop"), nullptr);
}

TEST_F(LifecycleTest, AnInactiveObjectIsAwakenedWhenFirstShown) {
    t.world().CreateScene("S");
    GameObject* o = t.world().CreateObject("O");
    o->SetActive(false);
    o->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    t.Frame(0.0f);
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    t.Frame(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

}  // namespace
}  // namespace arc
