// The shared pictures: one manager for the whole run, found by every scene.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "shell/kit/ImageManager.h"
#include "support/Harness.h"

namespace {

TEST(ImageManager, OneForTheRunKeptPastTheLoadingSceneASecondDestroysItself) {
    test::Harness h;
    ImageManager* first = ImageManager::Instance;
    ASSERT_NE(first, nullptr);
    h.wait(5.1);
    ASSERT_NE(h.engine().scenes.find("UICanvas"), nullptr) << "Home is up and the loading page gone";
    EXPECT_EQ(ImageManager::Instance, first);
    EXPECT_FALSE(first->node()->destroyed());

    eng::Node* second = h.engine().scenes.keptScene()->createChild("ImageManager");
    second->add<ImageManager>();
    EXPECT_TRUE(second->destroyed());
    EXPECT_EQ(ImageManager::Instance, first);
}

TEST(ImageManager, EachRewardKindAndAvatarHasItsOwnPictureAndAnIdOutOfRangeAnswersTheFirstAvatar) {
    test::Harness h;
    const ImageManager& images = *ImageManager::Instance;
    ASSERT_GE(images.avatar.size(), 8u);
    std::set<const eng::Texture*> seen;
    for (const auto& t : images.avatar) seen.insert(t.get());
    for (const auto& t : images.spriteIcon) seen.insert(t.get());
    seen.insert(images.star.get());
    EXPECT_EQ(seen.size(), images.avatar.size() + images.spriteIcon.size() + 1)
        << "no picture shared or missing";
    EXPECT_EQ(images.coin, images.spriteIcon[0]);

    const int count = static_cast<int>(images.avatar.size());
    for (int id : {-1, count, 999999999}) EXPECT_EQ(images.Avatar(id), images.avatar.front()) << id;
    EXPECT_EQ(images.Avatar(count - 1), images.avatar.back());
    EXPECT_EQ(images.Icon(4), images.spriteIcon[4]);
    EXPECT_EQ(images.Icon(5), nullptr);
}

}  // namespace
