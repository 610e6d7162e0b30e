#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {

std::vector<std::string> gEvents;

struct Recorder : eng::Behaviour {
    std::string tag;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    void awake() override { gEvents.push_back(tag + ".awake"); }
    void onEnable() override { gEvents.push_back(tag + ".onEnable"); }
    void start() override { gEvents.push_back(tag + ".start"); }
    void update(float) override { gEvents.push_back(tag + ".update"); }
    void onDisable() override { gEvents.push_back(tag + ".onDisable"); }
    void onDestroy() override { gEvents.push_back(tag + ".onDestroy"); }
};

class Scene : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
    eng::Engine e;
};

TEST_F(Scene, LifecycleOrder) {
    auto* n = e.scenes.createScene("S")->createChild("a");
    n->add<Recorder>("a");
    e.step(1.0 / 60);
    e.step(1.0 / 60);
    n->destroy();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.update", "a.update",
                                                 "a.onDisable", "a.onDestroy"}));
}

TEST_F(Scene, HidingASubtreeDisablesItInTreeOrderAndShowingEnablesIt) {
    auto* root = e.scenes.createScene("S")->createChild("root");
    auto* child = root->createChild("child");
    auto* grand = child->createChild("grand");
    root->add<Recorder>("root");
    child->add<Recorder>("child");
    grand->add<Recorder>("grand");
    grand->setActive(false);  // stays hidden when its parents come back
    gEvents.clear();
    root->setActive(false);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"root.onDisable", "child.onDisable"}));
    gEvents.clear();
    root->setActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"root.onEnable", "child.onEnable"}));
    EXPECT_FALSE(grand->activeInHierarchy());
}

TEST_F(Scene, AwakeWaitsForTheFirstActivation) {
    auto* n = e.scenes.createScene("S")->createChild("late");
    n->setActive(false);
    n->add<Recorder>("late");
    e.step(1.0 / 60);
    EXPECT_TRUE(gEvents.empty());
    n->setActive(true);
    e.step(1.0 / 60);
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"late.awake", "late.onEnable", "late.start", "late.update"}));
}

TEST_F(Scene, DestroyingNeverAwokenBehaviourSkipsOnDestroy) {
    auto* n = e.scenes.createScene("S")->createChild("n");
    n->setActive(false);
    n->add<Recorder>("n");
    n->destroy();
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(Scene, FindByPathAcrossScenes) {
    auto* first = e.scenes.createScene("First");
    first->createChild("Managers")->createChild("Audio");
    auto* home = e.scenes.createScene("Home");
    auto* canvas = home->createChild("UICanvas");
    auto* win = canvas->createChild("GameWin");
    auto* next = win->createChild("btnNext");
    EXPECT_EQ(e.scenes.find("UICanvas/GameWin/btnNext"), next);
    EXPECT_EQ(next->path(), "UICanvas/GameWin/btnNext");
    EXPECT_EQ(e.scenes.find("Managers/Audio")->name(), "Audio");
    EXPECT_EQ(e.scenes.find("UICanvas/GameWin/btnMissing"), nullptr);
    EXPECT_EQ(canvas->find("GameWin/btnNext"), next);
}

TEST_F(Scene, WorldTransformFollowsParents) {
    auto* parent = e.scenes.createScene("S")->createChild("p");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalScale(2);
    parent->setLocalRotation(90);
    auto* child = parent->createChild("c");
    child->setLocalPosition({1, 0, 0});
    const auto w = child->worldPosition();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    child->setWorldPosition({0, 0, 0});
    EXPECT_NEAR(child->worldPosition().x, 0, 1e-5);
    EXPECT_NEAR(child->worldPosition().y, 0, 1e-5);
}

TEST_F(Scene, KeptObjectsOutliveTheirScene) {
    auto* s = e.scenes.createScene("First");
    auto* keep = s->createChild("Audio");
    s->createChild("Loading");
    keep->keepAcrossLoads();
    e.scenes.unload("First");
    EXPECT_NE(e.scenes.find("Audio"), nullptr);
    EXPECT_EQ(e.scenes.find("Loading"), nullptr);
}

TEST_F(Scene, DestroyDuringUpdateIsSafe) {
    struct Killer : eng::Behaviour {
        eng::Node* victim = nullptr;
        void update(float) override {
            if (victim) victim->destroy();
            victim = nullptr;
        }
    };
    auto* s = e.scenes.createScene("S");
    auto* k = s->createChild("killer")->add<Killer>();
    auto* v = s->createChild("victim");
    v->add<Recorder>("victim");
    k->victim = v;
    e.step(1.0 / 60);
    e.step(1.0 / 60);
    EXPECT_EQ(e.scenes.find("victim"), nullptr);
    EXPECT_EQ(gEvents.back(), "victim.onDestroy");
}

}  // namespace
