// The shared pictures: one manager for the whole run, found by every scene.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "shell/kit/ImageManager.h"
#include "support/Harness.h"

namespace {

// The instance must outlive the scene that made it: the pointer is taken while the loading page
// shows and compared once Home has replaced it.
TEST(ImageManager, OneForTheRunKeptPastTheLoadingSceneASecondDestroysItself) {
    test::Harness h;
    ImageManager* first = ImageManager::Instance;
    ASSERT_NE(first, nullptr);
    h.wait(5.1);
    ASSERT_NE(h.engine().scenes.find("UICanvas"), nullptr) << "Home is up and the loading page gone";
    EXPECT_EQ(ImageManager::Instance, first);
    EXPECT_FALSE(first->node()->destroyed());

    eng::Node* second = h.engine().scenes.keptScene()->createChild("ImageManager");
    // Adding the component is enough: it finds Instance already taken and destroys its own node,
    // leaving Instance as it was.
    second->add<ImageManager>();
    EXPECT_TRUE(second->destroyed());
    EXPECT_EQ(ImageManager::Instance, first);
}

TEST(ImageManager, EachRewardKindAndAvatarHasItsOwnPictureAndAnIdOutOfRangeAnswersTheFirstAvatar) {
    test::Harness h;
    const ImageManager& images = *ImageManager::Instance;
    const int count = static_cast<int>(ImageManager::kAvatarGlyphs.size());
    ASSERT_GE(count, 8);
    // Pictures are told apart by address, so one used twice would leave the set smaller than the
    // sum below.
    std::set<const eng::Texture*> seen;
    for (int id = 0; id < count; ++id) {
        ASSERT_TRUE(images.Avatar(id)) << id;
        EXPECT_EQ(images.Avatar(id), images.Avatar(id)) << "made once: " << id;
        seen.insert(images.Avatar(id).get());
    }
    for (const auto& t : images.spriteIcon) seen.insert(t.get());
    seen.insert(images.star.get());
    EXPECT_EQ(seen.size(), count + images.spriteIcon.size() + 1) << "no picture shared or missing";
    // The coin is the first icon under another name, which is why it is not added to the count
    // above.
    EXPECT_EQ(images.coin, images.spriteIcon[0]);

    // Below the range, one past its end and far beyond it. Avatar falls back to the first picture,
    // while Icon answers null.
    for (int id : {-1, count, 999999999}) EXPECT_EQ(images.Avatar(id), images.Avatar(0)) << id;
    EXPECT_EQ(images.Icon(4), images.spriteIcon[4]);
    EXPECT_EQ(images.Icon(5), nullptr);
}

}  // namespace
