// The reward popup: what it shows, the doubling for a rewarded advertisement, one credit however often it
// is collected, the profile holding the reward from the opening while the coins reach the balance only once
// they have flown, the boosters credited without a currency event, and the credit already in the store
// when the run ends.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "hub/GameEvent.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "progression/CoinFlight.h"
#include "progression/ShowReward.h"
#include "services/ServicesHarness.h"
#include "shell/UICanvas.h"
#include "shell/kit/GameUtils.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

// Ends in a slash because Path appends the part's name directly.
constexpr const char* kPopup = "UICanvas/ShowReward/Body/root/";
constexpr const char* kBalance = "UICanvas/Home/rootParrent/TopBar/Coins/txtCoin";
// One frame is added to the waits below so that an animation of exactly that length has had its
// last step.
constexpr double kFrame = 1.0 / 60;
constexpr double kSlideIn = GameUtils::kInSeconds + kFrame;
// Collect pressed to the reward credited: one slide out for a booster or a chest; for coins the flight, the
// pause after the first landing and two slides out.
constexpr double kSlideOut = GameUtils::kOutSeconds + kFrame;
// Also longer than kSlideOut, so tests that mix coins with boosters can use this one wait for
// both.
constexpr double kCoinsCollected =
    CoinFlight::kMaxSeconds + ShowReward::kFlightEnd + 2 * GameUtils::kOutSeconds + 2 * kFrame;

std::string Path(const char* part) {
    return std::string(kPopup) + part;
}

// The chest's own amount, 7, differs from what its lines hold, so crediting it by mistake would
// show in the counts. The lines are added in the order that Counts returns them.
RewardGame ChestOf(int coins, int hints, int undos, int shuffles) {
    RewardGame chest(RewardType::Chest, 7);
    for (const auto& [type, amount] :
         {std::pair{RewardType::Coin, coins}, std::pair{RewardType::Hint, hints},
          std::pair{RewardType::Undo, undos}, std::pair{RewardType::Shuffle, shuffles}})
        chest.chest.listChest.emplace_back(type, amount);
    return chest;
}

// The profile's coins, hints, undos and shuffles.
std::array<int, 4> Counts() {
    // This order is relied on below, where a RewardType value is used as an index into the four
    // counts.
    const PlayerUser& p = ControlPlayerUser::Instance->player;
    return {p.coint, p.hintCount, p.undoCount, p.shufflecount};
}

// `before` has to be taken ahead of ShowReward, since the profile is credited when the popup opens
// and not when it is collected.
std::array<int, 4> Gained(const std::array<int, 4>& before) {
    const std::array<int, 4> now = Counts();
    return {now[0] - before[0], now[1] - before[1], now[2] - before[2], now[3] - before[3]};
}

std::string Label(test::Harness& h, const std::string& path) {
    return h.node(path).get<eng::Label>()->text;
}

// Looked up at each call rather than kept, as each case starts a game of its own.
ShowReward& Popup() {
    return *UICanvas::Instance->showReward.get()->get<ShowReward>();
}

// Watches the advertisement the doubling button asks for to its end and closes it.
void WatchDoubling(servicestest::ServicesRun& run) {
    run->click(Path("Bottom/btnAds"));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(run.covered("Rewarded"));
    run->wait(16);
    // Closing the advertisement starts the payout. The doubling follows kDoubleDelay later, and
    // waiting for it is left to the caller.
    run->click("HouseAds/Rewarded/Card/btnClose");
}

TEST(ShowReward, DoubledOrNotTheLinesCountToWhatIsCreditedAndTheBalanceShowsItOnceTheCoinsHaveFlown) {
    const struct {
        const char* name;
        RewardGame reward;
        bool doubled;
        // In the order of Counts. A doubled chest of 100, 2, 2 and 1 gives {200, 4, 4, 2}.
        std::array<int, 4> credited;
        std::array<const char*, 4> lines;  // the four lines' labels, "" for a line not shown
        const char* amount;
    } kCases[] = {
        {"coins", RewardGame(RewardType::Coin, 50), false, {50, 0, 0, 0}, {"x50", "", "", ""}, "+50"},
        {"coins doubled",
         RewardGame(RewardType::Coin, 50),
         true,
         {100, 0, 0, 0},
         {"x100", "", "", ""},
         "+100"},
        {"chest", ChestOf(100, 2, 2, 1), false, {100, 2, 2, 1}, {"x100", "x2", "x2", "x1"}, "+7"},
        // The chest's own amount is only shown, never credited nor doubled.
        {"chest doubled", ChestOf(100, 2, 2, 1), true, {200, 4, 4, 2}, {"x200", "x4", "x4", "x2"}, "+7"},
    };
    // In the order of `lines` and Counts, so one index serves all three.
    const char* kLines[] = {"objMoney", "objHint", "objUndo", "ObjShuffle"};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The advertising settings give this run a rewarded advertisement to show; a plain Harness
        // has none, as the test without an advertisement relies on.
        servicestest::ServicesRun run(Json{{"advertising", servicestest::Advertising()}});
        run->wait(5.1);
        int collected = 0;
        const std::array<int, 4> before = Counts();
        // The last argument offers the doubling button, and the callback counts how often the
        // popup reports being collected.
        UICanvas::Instance->ShowReward(
            c.reward, [&] { ++collected; }, true);
        run->wait(kSlideIn);
        if (c.doubled) {
            WatchDoubling(run);
            // Two frames are about 0.03 s, well inside the delay, so the multiple must still be 1.
            // The full delay waited next then carries the run past it.
            run->frames(2);
            EXPECT_EQ(Popup().multiple, 1) << "the doubling waits 0.2 s after the payout";
            run->wait(ShowReward::kDoubleDelay);
            EXPECT_EQ(Popup().multiple, 2);
            EXPECT_FALSE(run->node(Path("Bottom/btnAds")).activeSelf());
            // The labels count up to the doubled amounts, so they are read only after the count
            // has ended.
            run->wait(ShowReward::kCountSeconds);
        }
        for (int i = 0; i < 4; ++i) {
            const std::string line = Path(kLines[i]);
            // An empty string's first character is its terminator, so "" means the line must be
            // hidden, and its label is then not read.
            EXPECT_EQ(run->node(line).activeSelf(), *c.lines[i] != 0) << kLines[i];
            if (*c.lines[i]) {
                EXPECT_EQ(Label(*run, line + "/txtAmount"), c.lines[i]) << kLines[i];
            }
        }
        EXPECT_EQ(Label(*run, Path("Top/txtAmount")), c.amount);

        // Checked before the claim button is pressed: the credit belongs to the opening.
        EXPECT_EQ(Gained(before), c.credited) << "the profile holds what the popup shows";
        run->click(Path("Bottom/btnClaim"));
        run->wait(kSlideOut);
        // The profile already holds the coins here, but the balance label keeps the old number
        // until the flight is over. For 50 coins the counts are up by 50 while the label still
        // shows before[0].
        if (c.reward.rewardType == RewardType::Coin) {
            EXPECT_EQ(Label(*run, kBalance), std::to_string(before[0])) << "the coins are still in flight";
        }
        run->wait(kCoinsCollected);
        // The same gain as before the press, so collecting added nothing on top of the opening's
        // credit.
        EXPECT_EQ(Gained(before), c.credited);
        EXPECT_EQ(Label(*run, kBalance), std::to_string(Counts()[0]));
        EXPECT_EQ(collected, 1);
        EXPECT_EQ(run->dump()["panels"], Json::array());

        // Saved with the credit: a run that dies now keeps it.
        const std::array<int, 4> kept = Counts();
        // The restart drops what was in memory, so the counts read next come from the stored
        // profile.
        run->restart();
        EXPECT_EQ(Counts(), kept);
    }
}

TEST(ShowReward, ASecondCollectCreditsNothingMore) {
    const struct {
        const char* name;
        RewardGame reward;
        // Run right after the claim button is pressed, as the second attempt to collect. Calling
        // CollectReward directly goes past the button, so the popup itself has to refuse the
        // repeat.
        std::function<void(test::Harness&)> again;
    } kCases[] = {
        {"hints, then the back key", RewardGame(RewardType::Hint, 3),
         [](test::Harness& h) { h.key("escape"); }},
        {"hints, then collect again", RewardGame(RewardType::Hint, 3),
         [](test::Harness&) { Popup().CollectReward(); }},
        {"coins in flight, then the back key", RewardGame(RewardType::Coin, 40),
         [](test::Harness& h) {
             // Waits out the longest flight, so the key comes late in the collection, while the
             // pause and the slides out are still to run.
             h.wait(CoinFlight::kMaxSeconds);
             h.key("escape");
         }},
        {"coins in flight, then collect again", RewardGame(RewardType::Coin, 40),
         [](test::Harness&) { Popup().CollectReward(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        h.wait(5.1);
        int collected = 0;
        const std::array<int, 4> before = Counts();
        UICanvas::Instance->ShowReward(
            c.reward, [&] { ++collected; }, false);
        h.wait(kSlideIn);
        h.click(Path("Bottom/btnClaim"));
        c.again(h);
        h.wait(kCoinsCollected);
        std::array<int, 4> once{};
        // The reward type is the index: 3 hints expect {0, 3, 0, 0} and 40 coins {40, 0, 0, 0}. A
        // chest, type 4, would fall outside the array.
        once[static_cast<std::size_t>(c.reward.rewardType)] = c.reward.rewardAmount;
        EXPECT_EQ(Gained(before), once);
        // The callback must not run twice either, even where the counts come out right.
        EXPECT_EQ(collected, 1);
    }
}

TEST(ShowReward, BoostersGoToTheirCountsQuietlyAndCoinsTellTheCoinLabels) {
    const struct {
        RewardType type;
        int currencyEvents;
    } kCases[] = {
        {RewardType::Hint, 0}, {RewardType::Undo, 0}, {RewardType::Shuffle, 0}, {RewardType::Coin, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        test::Harness h;
        h.wait(5.1);
        int events = 0;
        // Added after the start-up and before the popup opens, so the events counted are those of
        // this reward. The listener holds a reference to `events`, a local of this pass, and so
        // must be removed before the pass ends.
        const auto handle = GameEvent::Instance()->UpdateUICurrency.add([&] { ++events; });
        const std::array<int, 4> before = Counts();
        // The empty callback is deliberate: a reward can be shown with nobody waiting for its
        // collection.
        UICanvas::Instance->ShowReward(RewardGame(c.type, 3), {}, false);
        h.wait(kSlideIn);
        EXPECT_FALSE(h.node(Path("Bottom/btnAds")).activeSelf()) << "not asked for";
        h.click(Path("Bottom/btnClaim"));
        h.wait(kCoinsCollected);
        std::array<int, 4> three{};
        three[static_cast<std::size_t>(c.type)] = 3;
        EXPECT_EQ(Gained(before), three);
        // The profile changes in all four cases, but only coins raise the event, and just once for
        // the whole reward rather than once per coin flown.
        EXPECT_EQ(events, c.currencyEvents);
        GameEvent::Instance()->UpdateUICurrency.remove(handle);
        if (c.type == RewardType::Coin) {
            EXPECT_EQ(Label(h, kBalance), std::to_string(Counts()[0]));
        }
    }
}

TEST(ShowReward, WithNoAdvertisementTheDoublingChangesNothingAndTheRewardComesOnce) {
    test::Harness h;
    h.wait(5.1);
    const std::array<int, 4> before = Counts();
    UICanvas::Instance->ShowReward(ChestOf(100, 2, 2, 1), {}, true);
    h.wait(kSlideIn);
    // With no advertisement to show, the press must leave the popup usable: multiple still 1, the
    // button still there and the claim still working.
    h.click(Path("Bottom/btnAds"));
    h.wait(1.5);
    // A snapshot from before the claim, while the popup is still open to report its state.
    const Json state = h.dump()["panelStates"]["ShowReward"];
    EXPECT_EQ(state["multiple"], 1);
    EXPECT_EQ(state["btnAds"], true) << "the button stays";
    EXPECT_EQ(state["rewardType"], 4);
    EXPECT_EQ(state["chest"].size(), 4u);
    h.click(Path("Bottom/btnClaim"));
    h.wait(kSlideOut);
    // The chest's own 7 is in none of the counts.
    EXPECT_EQ(Gained(before), (std::array<int, 4>{100, 2, 2, 1}));
    // Matches the game's log text literally, so rewording that message breaks this test.
    EXPECT_TRUE(h.logged("xu ly cho chest"));
}

TEST(ShowReward, TheBackKeyWaitsForTheMessageBoxOverThePopup) {
    test::Harness h;
    h.wait(5.1);
    const std::array<int, 4> before = Counts();
    UICanvas::Instance->ShowReward(RewardGame(RewardType::Undo, 2), {}, false);
    h.wait(kSlideIn);
    UICanvas::Instance->ShowMessage("over the popup", {});
    // The box has to be fully in before the key is pressed, so that it is the one on top to take
    // it.
    h.wait(kSlideIn);
    h.key("escape");
    h.wait(0.8);
    EXPECT_EQ(h.dump()["panels"], Json::array({"ShowReward"})) << "the message box took the key alone";
    // With the box gone, the second press reaches the popup and collects it. Undos have no flight,
    // so one slide out is enough for it to close.
    h.key("escape");
    h.wait(kSlideOut);
    EXPECT_EQ(Gained(before), (std::array<int, 4>{0, 0, 2, 0}));
    EXPECT_EQ(h.dump()["panels"], Json::array());
}

}  // namespace
