/*
 * Checks how nodes and behaviours live in the scene tree: the order of their callbacks,
 * activation, lookup, transforms and changes made in the middle of a frame. Recorders append their
 * callbacks to the shared gEvents, and a test compares that list with the order it expects. Awake
 * and onEnable run as soon as a behaviour is added to an active node, start and update only when
 * the engine steps, and hiding or destroying calls back at once. Tests therefore clear the list
 * after building their tree when only later events matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace {

// One list for the whole program, so that events of several nodes keep their order relative to
// each other; SetUp empties it because it outlives a test.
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

// Two steps show that start runs once, ahead of the first update. No step follows destroy, so
// onDisable and onDestroy have to run inside that call.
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
    // Parents come before children both ways. grand is missing because its own flag had already
    // disabled it, so the change above is no change for it.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"root.onDisable", "child.onDisable"}));
    gEvents.clear();
    root->setActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"root.onEnable", "child.onEnable"}));
    EXPECT_FALSE(grand->activeInHierarchy());
}

// Adding to a hidden node must call nothing, not even awake. Once the node is shown, a single step
// is enough for start and the first update.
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

// onDestroy is the counterpart of awake: a behaviour that was never shown has nothing to undo and
// gets neither.
TEST_F(Scene, DestroyingNeverAwokenBehaviourSkipsOnDestroy) {
    auto* n = e.scenes.createScene("S")->createChild("n");
    n->setActive(false);
    n->add<Recorder>("n");
    n->destroy();
    EXPECT_TRUE(gEvents.empty());
}

// Paths start below the scene, whose name is no part of them, so the caller need not know which
// scene holds a node. A path whose last name is missing gives null, not the deepest node that
// matched.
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
    // The parent scales, then turns, then shifts: (1, 0) becomes (2, 0), a quarter turn makes it
    // (0, 2), and adding (10, 0) gives (10, 2).
    const auto w = child->worldPosition();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // The setter has to undo the parent's transform: world (0, 0) is (-10, 0) from the parent, (0,
    // 10) after turning back and (0, 5) after halving, which is the child's local position.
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
            // Cleared so that the second step doesn't call a node that is already gone.
            victim = nullptr;
        }
    };
    auto* s = e.scenes.createScene("S");
    auto* k = s->createChild("killer")->add<Killer>();
    // Created after killer and so updated after it: the victim is destroyed in the same walk that
    // would have reached it next.
    auto* v = s->createChild("victim");
    v->add<Recorder>("victim");
    k->victim = v;
    e.step(1.0 / 60);
    e.step(1.0 / 60);
    EXPECT_EQ(e.scenes.find("victim"), nullptr);
    EXPECT_EQ(gEvents.back(), "victim.onDestroy");
}

// The updates of one frame go over the nodes as they stood when the walk reached them: a node added or
// moved under a node already walked waits for the next frame, one destroyed or hidden meanwhile is skipped,
// one moved among those still to come is updated once.
TEST_F(Scene, ChangesMadeDuringTheUpdatesAreSeenFromTheNextFrame) {
    struct Changer : eng::Behaviour {
        std::function<void()> change;
        void update(float) override {
            // The member is emptied before the call, so the change happens in one frame only and
            // the next walk shows its lasting effect.
            if (change) std::exchange(change, nullptr)();
        }
    };
    struct Case {
        const char* name;
        std::function<void(eng::Node& group, eng::Node& a, eng::Node& c, eng::Node& d)> change;
        // Tags updated in the frame of the change, and in the frame after it.
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"a new node put first",
         [](eng::Node& group, eng::Node&, eng::Node&, eng::Node&) {
             // x goes in ahead of a while b is updating, which moves b from index 1 to 2; a walk
             // by bare index would then update b twice.
             eng::Node* x = group.createChild("x");
             x->add<Recorder>("x");
             x->setSiblingIndex(0);
         },
         {"a", "b", "c", "d"},
         {"x", "a", "b", "c", "d"}},
        {"a later node put first",
         [](eng::Node&, eng::Node&, eng::Node&, eng::Node& d) { d.setSiblingIndex(0); },
         {"a", "b", "c", "d"},
         {"d", "a", "b", "c"}},
        {"a later node destroyed",
         [](eng::Node&, eng::Node&, eng::Node& c, eng::Node&) { c.destroy(); },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"a later node moved under an earlier one",
         [](eng::Node&, eng::Node& a, eng::Node& c, eng::Node&) { a.addChild(c.shared_from_this()); },
         {"a", "b", "d"},
         {"a", "c", "b", "d"}},
        {"the group hidden",
         [](eng::Node& group, eng::Node&, eng::Node&, eng::Node&) { group.setActive(false); },
         {"a", "b"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine engine;
        eng::Node* group = engine.scenes.createScene("S")->createChild("group");
        eng::Node* nodes[4];
        for (int i = 0; i < 4; ++i) {
            const std::string tag(1, static_cast<char>('a' + i));
            nodes[i] = group->createChild(tag);
            nodes[i]->add<Recorder>(tag);
        }
        // The change runs from b, after b's own Recorder: a and b have been walked, c and d are
        // still to come. Moved under a, c therefore misses this frame, and in the next it follows
        // its new parent: a, c, b, d.
        nodes[1]->add<Changer>()->change = [&] { c.change(*group, *nodes[0], *nodes[2], *nodes[3]); };
        const auto updates = [&] {
            gEvents.clear();
            engine.step(1.0 / 60);
            std::vector<std::string> tags;
            for (const std::string& event : gEvents)
                if (event.ends_with(".update")) tags.push_back(event.substr(0, event.find('.')));
            return tags;
        };
        EXPECT_EQ(updates(), c.first);
        EXPECT_EQ(updates(), c.second);
    }
}

TEST_F(Scene, ActiveInHierarchyFollowsEveryChangeAbove) {
    auto* scene = e.scenes.createScene("S");
    auto* top = scene->createChild("top");
    auto* mid = top->createChild("mid");
    auto* leaf = mid->createChild("leaf");
    auto* shelf = scene->createChild("shelf");
    shelf->setActive(false);
    EXPECT_TRUE(leaf->activeInHierarchy());
    top->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    top->setActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    shelf->addChild(mid->shared_from_this());  // under a hidden node
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(mid->activeSelf());
    // The returned pointer keeps the node alive while no parent holds it.
    const eng::NodePtr loose = mid->detach();  // out of the tree: as active as itself
    EXPECT_TRUE(leaf->activeInHierarchy());
    top->addChild(loose);
    EXPECT_TRUE(leaf->activeInHierarchy());
    mid->destroy();
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(mid->activeInHierarchy());
}

// The walk leaves out subtrees with no update to run, and must find every one that has: a behaviour shown
// again, moved elsewhere, or added under nodes that have been left out until then. A behaviour with only a
// start is started once.
TEST_F(Scene, EveryLiveBehaviourWithAnUpdateIsUpdatedWhereverItGoes) {
    struct Starter : eng::Behaviour {
        int starts = 0;
        void start() override { ++starts; }
    };
    auto* scene = e.scenes.createScene("S");
    // quiet names the inner node, deep. Its one behaviour has no update, so a walk may skip this
    // branch until mover arrives.
    auto* quiet = scene->createChild("quiet")->createChild("deep");
    auto* starter = quiet->add<Starter>();
    auto* branch = scene->createChild("branch");
    auto* mover = branch->createChild("mover");
    mover->add<Recorder>("mover");
    const auto updated = [&] {
        gEvents.clear();
        e.step(1.0 / 60);
        std::vector<std::string> tags;
        for (const std::string& event : gEvents)
            if (event.ends_with(".update")) tags.push_back(event.substr(0, event.find('.')));
        return tags;
    };
    EXPECT_EQ(updated(), std::vector<std::string>{"mover"});
    EXPECT_EQ(updated(), std::vector<std::string>{"mover"});
    EXPECT_EQ(starter->starts, 1);

    branch->setActive(false);
    EXPECT_TRUE(updated().empty());
    branch->setActive(true);
    EXPECT_EQ(updated(), std::vector<std::string>{"mover"});

    quiet->addChild(mover->shared_from_this());  // under the subtree that had nothing to update
    EXPECT_EQ(updated(), std::vector<std::string>{"mover"});
    quiet->createChild("late")->add<Recorder>("late");
    EXPECT_EQ(updated(), (std::vector<std::string>{"mover", "late"}));
    mover->setActive(false);
    mover->add<Recorder>("hidden");  // not live: nothing to update until shown
    EXPECT_EQ(updated(), std::vector<std::string>{"late"});
    // Showing the node brings in the behaviour added while it was hidden. It sits on mover after
    // the first Recorder, and late is a later sibling, hence the order below.
    mover->setActive(true);
    EXPECT_EQ(updated(), (std::vector<std::string>{"mover", "hidden", "late"}));
    mover->destroy();
    EXPECT_EQ(updated(), std::vector<std::string>{"late"});
    EXPECT_EQ(starter->starts, 1);
}

}  // namespace
