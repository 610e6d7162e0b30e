/*
 * Checks the queue of messages for the player. A notice posted while no presenter is set, or while
 * the presenter is busy, waits its turn, and setting a presenter or calling ShowNext offers the
 * next one. The presenter's return value decides whether a notice counts as shown or stays in the
 * queue.
 */
#include <gtest/gtest.h>

#include "profile/PlayerNotices.h"

namespace {

// A presenter like the main canvas: one message open at a time, closed by the test.
struct Screen : testing::Test {
    std::vector<std::string> shown;
    bool open = false;

    // The queue is static and outlives each test, so notices left waiting by one would turn up in
    // the next.
    void SetUp() override { PlayerNotices::Clear(); }
    void TearDown() override { PlayerNotices::Clear(); }

    void present() {
        PlayerNotices::SetPresenter([this](const PlayerNotices::Notice& n) {
            // Returning false leaves the notice in the queue, to be offered again by the next
            // ShowNext.
            if (open) return false;
            open = true;
            shown.push_back(n.key + ": " + n.englishText);
            return true;
        });
    }
    void close() {
        // The flag must drop before ShowNext, otherwise the presenter refuses the notice it is
        // offered.
        open = false;
        PlayerNotices::ShowNext();
    }
};

TEST_F(Screen, NoticesPostedBeforeThePresenterWaitAndComeOneAfterAnotherInOrder) {
    PlayerNotices::Post("G_StoreDamaged", "set aside");
    PlayerNotices::Post("G_ProfileDamaged", "new profile");
    PlayerNotices::Post("G_StoreDamaged", "set aside");
    EXPECT_TRUE(shown.empty());
    present();
    EXPECT_EQ(shown, std::vector<std::string>{"G_StoreDamaged: set aside"});
    close();
    EXPECT_EQ(shown, (std::vector<std::string>{"G_StoreDamaged: set aside", "G_ProfileDamaged: new profile"}))
        << "the same notice twice before it is shown is shown once";
    close();
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(Screen, ANoticePostedLaterIsShownAtOnceOrWhenTheOpenMessageCloses) {
    present();
    PlayerNotices::Post("G_SaveFailed", "not saved");
    EXPECT_EQ(shown, std::vector<std::string>{"G_SaveFailed: not saved"});
    PlayerNotices::Post("G_StoreDamaged", "set aside");
    EXPECT_EQ(shown.size(), 1u);
    close();
    EXPECT_EQ(shown.back(), "G_StoreDamaged: set aside");
    close();
    // Once shown, the same notice may come again.
    PlayerNotices::Post("G_SaveFailed", "not saved");
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(Screen, WithoutAPresenterNoticesWaitForTheNextOneAndANewRunStartsWithNone) {
    present();
    // An empty function means no presenter, and notices posted from here on are held.
    PlayerNotices::SetPresenter({});
    PlayerNotices::Post("G_SaveFailed", "not saved");
    EXPECT_TRUE(shown.empty());
    present();
    EXPECT_EQ(shown.size(), 1u);

    // The open message is closed first so that the last count means something: with it still open,
    // the presenter would refuse a leftover notice and the count would stay at 1 even without
    // Clear.
    close();
    PlayerNotices::SetPresenter({});
    PlayerNotices::Post("G_StoreDamaged", "set aside");
    PlayerNotices::Clear();
    present();
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
