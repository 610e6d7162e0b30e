/*
 * Checks the event type that carries notices through the game and the single GameEvent hub that
 * holds such events. A raise works through the handlers that were present when it began, so
 * handlers may add, remove or raise again from inside. The hub is looked up in the running
 * engine's scenes and created in the kept scene when none is found, which ties its life and its
 * handlers to that engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"

namespace {

TEST(ActionEvent, HandlersRunInTheOrderAdded) {
    ActionEvent ev;
    std::string order;
    ev.raise();  // no handlers: nothing happens
    ev.add([&] { order += "a"; });
    auto b = ev.add([&] { order += "b"; });
    ev.add([&] { order += "c"; });
    ev.add({});  // an empty handler is allowed and not run
    ev.raise();
    EXPECT_EQ(order, "abc");
    EXPECT_TRUE(ev.remove(b));
    EXPECT_FALSE(ev.remove(b));
    // Handle 0 stands for no handler, so removing it is a harmless miss. The next test uses 0 in
    // the same way to mark a handle not yet set.
    EXPECT_FALSE(ev.remove(0));
    order.clear();
    ev.raise();
    EXPECT_EQ(order, "ac");
}

TEST(ActionEvent, ChangesDuringARaiseCountFromTheNextRaise) {
    ActionEvent ev;
    std::string order;
    ActionEvent::Handle second = 0, added = 0;
    ev.add([&] {
        order += "1";
        // The first handler removes the second and adds a third: this raise still runs the second only.
        if (second) ev.remove(second);
        // Clearing the handle makes the removal happen once, and the check on added keeps later
        // raises from adding a third handler each time.
        second = 0;
        if (!added) added = ev.add([&] { order += "3"; });
    });
    second = ev.add([&] { order += "2"; });
    ev.raise();
    EXPECT_EQ(order, "12");
    order.clear();
    ev.raise();
    EXPECT_EQ(order, "13");
}

TEST(ActionEvent, AHandlerMayRemoveItselfAndRaiseAgain) {
    ActionEvent ev;
    int runs = 0;
    // Declared ahead of the handler, which captures it by reference and reads it during the raise,
    // when add() has already stored the real handle.
    ActionEvent::Handle self = 0;
    self = ev.add([&] {
        ++runs;
        // The removal has to come before the nested raise, or the handler would call itself
        // without end.
        ev.remove(self);
        ev.raise();  // itself is gone for the nested raise
    });
    ev.raise();
    ev.raise();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ev.empty());
}

class Singleton : public ::testing::Test {
protected:
    Singleton() { e.log.setEcho(false); }
    // Instance() takes no engine argument and finds its hub through the live engine, so each test
    // needs one.
    eng::Engine e;
};

TEST_F(Singleton, WithoutAnyGameEventOneIsCreatedAndKept) {
    GameEvent* hub = GameEvent::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->node()->name(), "[Singleton] GameEvent");
    EXPECT_EQ(hub->node()->parent(), e.scenes.keptScene());
    EXPECT_EQ(GameEvent::Instance(), hub);
    // One child after repeated calls means that the later accesses found the first hub and made no
    // other.
    EXPECT_EQ(e.scenes.keptScene()->childCount(), 1u);
    e.scenes.load("Home");
    EXPECT_EQ(GameEvent::Instance(), hub);
}

TEST_F(Singleton, AGameEventPlacedInASceneIsUsedAndNothingIsCreated) {
    auto* placed = e.scenes.createScene("First")->createChild("Events")->add<GameEvent>();
    EXPECT_EQ(GameEvent::Instance(), placed);
    // The kept scene itself has not been made, so finding a placed hub has no side effect on the
    // scenes.
    EXPECT_EQ(e.scenes.scene(eng::SceneManager::kKeptScene), nullptr);
    // Found, not created: it stays in its own scene.
    EXPECT_EQ(placed->node()->parent(), e.scenes.scene("First"));
}

TEST_F(Singleton, ADestroyedGameEventIsReplacedOnTheNextAccess) {
    auto* placed = e.scenes.createScene("First")->createChild("Events")->add<GameEvent>();
    ASSERT_EQ(GameEvent::Instance(), placed);
    placed->node()->destroy();
    e.step(1.0 / 60);
    GameEvent* next = GameEvent::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->node()->name(), "[Singleton] GameEvent");
}

TEST(SingletonAcrossRuns, EachEngineGetsItsOwnHub) {
    {
        // The inner scope ends the first engine before the second starts. A hub pointer remembered
        // across the two would still carry the handler added here.
        eng::Engine e;
        GameEvent::Instance()->ReloadAllUI.add([] {});
    }
    eng::Engine e;
    EXPECT_TRUE(GameEvent::Instance()->ReloadAllUI.empty());
    EXPECT_EQ(e.scenes.keptScene()->childCount(), 1u);
}

}  // namespace
