/*
 * Checks what happens when two objects claim the same static reference, once for each rule on
 * second objects. Adding a behaviour wakes it, awake makes the claim and onDestroy gives it back,
 * so no frame has to run.
 */
#include "platform/scene/Instance.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace {

// Rule is a template argument so that each rule gets a class, and so an Instance, of its own.
template <eng::SecondInstance Rule>
struct Single : eng::Behaviour {
    inline static Single* Instance = nullptr;
    bool tookIt = false;
    void awake() override { tookIt = eng::claimInstance(Instance, this, Rule, true); }
    void onDestroy() override { eng::releaseInstance(Instance, this); }
};

template <class T>
void secondInstanceCase(bool firstKeeps, bool secondDies) {
    eng::Engine e;
    auto* scene = e.scenes.createScene("S");
    auto* first = scene->createChild("first")->add<T>();
    eng::Node* secondNode = scene->createChild("second");
    auto* second = secondNode->add<T>();
    EXPECT_EQ(T::Instance, firstKeeps ? first : second);
    EXPECT_EQ(secondNode->destroyed(), secondDies);
    EXPECT_EQ(second->tookIt, !firstKeeps);
    // Kept objects move to the scene that outlives loads.
    EXPECT_EQ(first->node()->parent(), e.scenes.keptScene());
    first->node()->destroy();
    EXPECT_EQ(T::Instance, firstKeeps ? nullptr : second) << "only the holder gives the reference up";
    // The static outlives the engine, and in the replacing case it still names second here.
    T::Instance = nullptr;
}

TEST(Instance, ASecondObjectIsDestroyedIgnoredOrReplacesTheFirst) {
    secondInstanceCase<Single<eng::SecondInstance::Destroyed>>(true, true);
    secondInstanceCase<Single<eng::SecondInstance::Ignored>>(true, false);
    secondInstanceCase<Single<eng::SecondInstance::Replaces>>(false, false);
}

}  // namespace
