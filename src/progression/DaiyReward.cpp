/*
 * Runs the seven-day reward panel and works out from three stored preferences whether a reward can
 * be claimed today. build makes the panel, reads the catalogue and creates the day tiles; on each
 * showing onEnable subscribes to the events and OnShowDaily sets the tiles from CurrentDay and
 * IsDue. The close button, the back key and ClickClaimReward all end in OnCloseClick, where
 * closing_ keeps a second slide-out from starting. The static methods read the current engine's
 * clock and preferences afresh at each call, so they need no panel.
 */
#include "progression/DaiyReward.h"

#include <chrono>
#include <optional>
#include <string>
#include <tuple>

#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifetime.h"
#include "platform/culture/Culture.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Build.h"
#include "progression/ItemDailyReward.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;
using PanelPress::Click;
using PanelPress::On;

// A date as the claims compare it: the year, then the day of that year.
struct Day {
    std::int64_t year = 0, dayOfYear = 0;
    // The year is compared first, so day 366 of 2024 comes before day 1 of 2025.
    bool operator<(const Day& o) const { return std::tie(year, dayOfYear) < std::tie(o.year, o.dayOfYear); }
};

// Empty when the engine has no culture to give the local time; IsDue then answers false and
// ClaimEntries returns no entries.
std::optional<Day> Today() {
    const eng::Culture* culture = eng::Engine::current().culture.get();
    if (!culture) return std::nullopt;
    const eng::LocalTime now = culture->now();
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(now)};
    return Day{static_cast<int>(date.year()), eng::dayOfYear(now)};
}

// The tiles: days 1 to 6 three to a row, day 7 across the panel under them.
constexpr eng::Vec2 kBodySize{960, 1440};
constexpr eng::Vec2 kTileSize{250, 370};
// Three tiles and the two gaps between them take 3 x 250 + 2 x 24 = 798, which is the width of the
// day 7 tile below.
constexpr float kGridTop = 255, kGap = 24;
constexpr eng::Vec2 kWideSize{798, 300};

// A catalogue that is missing and one that does not parse are handled alike: the error is logged
// and an empty RewardData returned, so build still completes the panel.
RewardData ReadCatalogue() {
    eng::Engine& engine = eng::Engine::current();
    const std::optional<std::string> text =
        engine.assets ? engine.assets->readText(DaiyReward::kCatalogue) : std::nullopt;
    if (!text) {
        eng::log().error(std::string("no daily rewards at ") + DaiyReward::kCatalogue +
                         ": the days give nothing");
        return {};
    }
    try {
        return eng::readJson<RewardData>(*text, DaiyReward::kCatalogue, eng::log());
    } catch (const eng::JsonError& e) {
        eng::log().error(std::string("daily rewards unreadable (") + e.what() + "): the days give nothing");
        return {};
    }
}

}  // namespace

bool DaiyReward::IsDue() {
    eng::Engine& engine = eng::Engine::current();
    const std::optional<Day> today = Today();
    if (!today) return false;
    const std::int64_t last = engine.prefs ? engine.prefs->getInt(kLastDayKey, 0) : 0;
    // Without a preference store last is 0 and the method returns here, which is why engine.prefs
    // is used unchecked below.
    if (last <= 0) return true;
    Day claimed{today->year, last};
    // With no year stored, day 360 read on day 5 of 2025 must belong to 2024, so the year steps
    // back and the claim is due; day 3 read on that same day stays in 2025 and is due as well.
    if (engine.prefs->hasKey(kLastYearKey))
        claimed.year = engine.prefs->getInt(kLastYearKey, today->year);
    else if (last > today->dayOfYear)
        --claimed.year;
    // Strictly earlier: a claim dated today is not due again, nor is one dated after today, as
    // when the device's clock has been set back.
    return claimed < *today;
}

int DaiyReward::CurrentDay() {
    const eng::Prefs* prefs = eng::Engine::current().prefs.get();
    const std::int64_t day = prefs ? prefs->getInt(kCurrentKey, 1) : 1;
    return day >= 1 && day <= kDays ? static_cast<int>(day) : 1;
}

// Builds the entries and stores nothing; whether a claim is due is left to the caller. The next
// day is worked out from the stored one, so storing the result twice moves the cycle twice: 3
// becomes 4, then 5. Day 7 gives 8, which wraps to 1.
std::vector<eng::Prefs::Entry> DaiyReward::ClaimEntries() {
    const std::optional<Day> today = Today();
    if (!today) return {};
    const int next = CurrentDay() + 1;
    return {{kCurrentKey, std::int64_t{next > kDays ? 1 : next}},
            {kLastDayKey, today->dayOfYear},
            {kLastYearKey, today->year}};
}

void DaiyReward::RecordClaim() {
    eng::Prefs* prefs = eng::Engine::current().prefs.get();
    const std::vector<eng::Prefs::Entry> entries = ClaimEntries();
    // Without a clock there are no entries, so the day of the cycle does not move on without a
    // date beside it.
    if (prefs && !entries.empty()) prefs->setAll(entries);
}

void DaiyReward::onEnable() {
    back_ = PanelChain::OnBackClick.add(On(*this, &DaiyReward::OnBackKey));
    claimed_ = GameEvent::Instance()->ClickClaimReward.add(On(*this, &DaiyReward::OnCloseClick));
    // The callback holds this and reads the tiles when it is called, so onDisable has to take it
    // out again.
    PanelChain::RegisterPanelState(*node(), "DaiyReward", [this] {
        nlohmann::ordered_json states = nlohmann::ordered_json::array();
        for (const ItemDailyReward* item : listItems) states.push_back(item->stateReward);
        return nlohmann::ordered_json{{"CurrentReward", CurrentDay()},
                                      {"due", IsDue()},
                                      {"stateReward", states},
                                      {"closing", closing_}};
    });
    OnShowDaily();
}

// Undoes onEnable, so that a hidden panel does not answer the back key or a claim and the next
// showing does not subscribe twice.
void DaiyReward::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    GameEvent::Instance()->ClickClaimReward.remove(claimed_);
    PanelChain::RemovePanelState(*node());
}

void DaiyReward::OnShowDaily() {
    closing_ = false;
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
    const int a = CurrentDay();
    const bool due = IsDue();
    for (int i = 1; i <= static_cast<int>(listItems.size()); ++i) {
        ItemDailyReward* item = listItems[i - 1];
        const bool authored = i <= static_cast<int>(listReward.rewards.size());
        // A day the catalogue does not have is not shown.
        item->node()->setActive(authored);
        if (!authored) continue;
        // With day 3 next, days 1 and 2 are claimed, day 3 is claimable or, when nothing is due,
        // locked, and days 4 to 7 are locked. After day 7 is claimed the next day is 1, so no tile
        // shows as claimed.
        const int state = i == a  ? (due ? ItemDailyReward::kClaimable : ItemDailyReward::kLocked)
                          : i < a ? ItemDailyReward::kClaimed
                                  : ItemDailyReward::kLocked;
        item->InitReward(i, state, listReward.rewards[i - 1]);
    }
}

void DaiyReward::OnCloseClick() {
    if (closing_ || !node()->activeSelf()) return;
    // Stays set until OnShowDaily clears it at the next showing, so a press during the slide is
    // ignored.
    closing_ = true;
    Click();
    const auto hide = [this] { node()->setActive(false); };
    GameUtils::MoveOutPopup(tranAnim, hide, GameUtils::kOutSeconds);
}

void DaiyReward::OnBackKey() {
    // While one of these two panels is visible, the back press does not close the daily reward
    // beneath it.
    for (const std::string& shown : PanelChain::VisiblePanels())
        if (shown == "MessageInfor" || shown == "ShowReward") return;
    OnCloseClick();
}

DaiyReward* DaiyReward::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "DaiyReward", kBodySize);
    auto* daily = panel->add<DaiyReward>();
    daily->tranAnim = &body;
    // Must be filled before the panel is first shown, as must listItems: OnShowDaily matches the
    // two by index.
    daily->listReward = ReadCatalogue();
    Headline(body, "DR_Title", "Daily Reward", 84);
    Look::Localised(body, "txtSubtitle", Layout::at({0.5f, 0}, {820, 70}, {0, 170}), "DR_Subtitle",
                    "Come back every day for a new gift", 42, Color::rgba255(120, 96, 160));

    eng::Node& close = *Plate(body, "btnClose", Layout::at({1, 0}, {120, 120}, {30, -30}), Look::kCream,
                              Color::rgba255(238, 222, 196), Color::rgba255(180, 140, 90), 30)
                            ->node();
    close.add<eng::Button>()->onClick.add(On(*daily, &DaiyReward::OnCloseClick));
    Picture(close, "Icon", Layout::centred({66, 66}), Glyph::kClose);

    eng::Node& days = *eng::ui::element(body, "Days", Layout::stretch());
    for (int i = 0; i < kDays - 1; ++i) {
        // The columns stand at -274, 0 and 274 from the middle: a tile's 250 plus the gap of 24
        // for each step.
        const float x = (static_cast<float>(i % 3) - 1) * (kTileSize.x + kGap);
        const float y = kGridTop + static_cast<float>(i / 3) * (kTileSize.y + kGap);
        daily->listItems.push_back(ItemDailyReward::build(days, "Day" + std::to_string(i + 1),
                                                          Layout::at({0.5f, 0}, kTileSize, {x, y}), false));
    }
    // Two rows of 370 + 24 below 255 put day 7 at 1043; its height of 300 ends at 1343, inside the
    // body's 1440.
    const float wideTop = kGridTop + 2 * (kTileSize.y + kGap);
    daily->listItems.push_back(ItemDailyReward::build(days, "Day" + std::to_string(kDays),
                                                      Layout::at({0.5f, 0}, kWideSize, {0, wideTop}), true));
    return daily;
}
