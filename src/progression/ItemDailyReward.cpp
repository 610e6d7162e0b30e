/*
 * Builds, fills and runs the tile of a single reward day. build lays out the nodes with
 * placeholder texts, InitReward stores the day's reward and state and writes the labels, and
 * ShowState works out from those stored fields which marks are visible and how bright the pictures
 * are. A tap on the claim button reaches OnClaimClick, which passes the reward on, sets the state
 * to kClaimed and draws the tile again. A change to stateReward or reward shows only after
 * ShowState has run.
 */
#include "progression/ItemDailyReward.h"

#include <string>

#include "hub/GameEvent.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/DaiyReward.h"
#include "progression/ProgressionScreen.h"
#include "shell/kit/Effects.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/ImageManager.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;
using PanelPress::Click;
using PanelPress::On;

// Shared by build, which makes this many cells, and ShowState, which walks them by index, so the
// two stay in step.
constexpr int kChestEntries = 4;
// How bright a day's picture is: one to come is faded, a claimed one quieter still under its mark.
constexpr float kLockedAlpha = 0.55f, kClaimedAlpha = 0.4f;

std::string Times(int amount) {
    // Put together piece by piece: GCC 12 warns of a false overlapping copy on "x" + to_string.
    std::string s = "x";
    return s.append(std::to_string(amount));
}

// Does nothing for a missing node or one without an Image. Without an ImageManager the texture is
// cleared, but the alpha is still set.
void SetIcon(eng::Node* n, int rewardType, float alpha) {
    auto* img = n ? n->get<eng::Image>() : nullptr;
    if (!img) return;
    img->texture = ImageManager::Instance ? ImageManager::Instance->Icon(rewardType) : nullptr;
    img->color = Color{1, 1, 1, alpha};
}

}  // namespace

// Can be called again on the same tile: both labels are rewritten and ShowState sets the
// visibility of each mark in both directions, so nothing of an earlier day stays.
void ItemDailyReward::InitReward(int _day, int _stateReward, const RewardGame& _reward) {
    reward = _reward;
    day = _day;
    stateReward = _stateReward;
    eng::setLabelText(txtDay.get(), MultiLang::GetString("G_Day", "Day") + " " + std::to_string(_day));
    eng::setLabelText(txtValue.get(), Times(reward.rewardAmount));
    ShowState();
}

void ItemDailyReward::ShowState() {
    effect.setActive(stateReward == kClaimable);
    btnClaim.setActive(stateReward == kClaimable);
    obClaimed.setActive(stateReward == kClaimed);
    // Full brightness is for a claimable day alone. A state that is neither kClaimable nor
    // kClaimed falls through to the locked 0.55.
    const float alpha = stateReward == kClaimable ? 1
                        : stateReward == kClaimed ? kClaimedAlpha
                                                  : kLockedAlpha;
    SetIcon(imgReward.get(), static_cast<int>(reward.rewardType), alpha);
    // The wide tile lists a chest's entries beside its icon.
    eng::Node* list = contents.get();
    // Only a wide tile gets a contents node in build, so a narrow one is finished here, even when
    // its reward is a chest.
    if (!list) return;
    const bool chest = reward.rewardType == RewardType::Chest;
    list->setActive(chest);
    for (int i = 0; i < kChestEntries; ++i) {
        eng::Node* cell = list->child(static_cast<std::size_t>(i));
        if (!cell) continue;
        // A chest of two entries shows cells 0 and 1 and hides 2 and 3. Entries past the fourth
        // have no cell and are not listed. For a reward that is no chest, has is false throughout,
        // so listChest is not read.
        const bool has = chest && i < static_cast<int>(reward.chest.listChest.size());
        cell->setActive(has);
        if (!has) continue;
        const RewardGame& entry = reward.chest.listChest[static_cast<std::size_t>(i)];
        // The names looked up here and on the next line must match those build gives a cell's
        // children.
        SetIcon(cell->find("Icon"), static_cast<int>(entry.rewardType), alpha);
        eng::setLabelText(cell->find("txtValue"), Times(entry.rewardAmount));
    }
}

void ItemDailyReward::OnClaimClick() {
    Click();
    // The button is hidden outside kClaimable, but the state is checked again so that a call
    // arriving by another way cannot claim the day twice.
    if (stateReward != kClaimable) {
        eng::log().info("Chuw mo lay gi claim");
        return;
    }
    // The day counts as claimed from now on, stored with the profile that holds its reward.
    if (ProgressionScreen::current)
        ProgressionScreen::current->ShowReward(
            reward, [] { GameEvent::Instance()->ClickClaimReward.raise(); }, true,
            DaiyReward::ClaimEntries());
    else
        DaiyReward::RecordClaim();
    // Leaving kClaimable makes a further call stop at the check above, and ShowState then takes
    // the button and the glow away.
    stateReward = kClaimed;
    ShowState();
}

ItemDailyReward* ItemDailyReward::build(eng::Node& parent, std::string name, const Layout& layout,
                                        bool wide) {
    // No state is applied while building: "Day 1" and "x0" are placeholders until InitReward runs.
    // The nodes are kept in the item's fields, which is how the other methods reach them.
    eng::Node& tile = *eng::ui::element(parent, std::move(name), layout);
    auto* item = tile.add<ItemDailyReward>();

    // The glow of the claimable day stands out round the tile, behind it.
    eng::Image* glow = Plate(tile, "effect", Layout::stretch(-14), Color::rgba255(255, 230, 140),
                             Color::rgba255(255, 190, 60), Color::rgba255(255, 160, 30), 46);
    item->effect = glow->node();
    eng::Node& plate = *Plate(tile, "Plate", Layout::stretch(), Look::kCream, Color::rgba255(244, 232, 212),
                              Color::rgba255(196, 160, 110), 36)
                            ->node();
    eng::Node& band = *Plate(plate, "Band", Layout::top(72), Color::rgba255(150, 118, 230),
                             Color::rgba255(104, 72, 190), Color::rgba255(62, 40, 130), 36)
                           ->node();
    eng::Label* dayText = Text(band, "txtDay", Layout::stretch(16, 0, 16, 6), "Day 1", 42, Look::kInk, true);
    dayText->wordWrap = false;
    item->txtDay = dayText->node();

    eng::Image* icon = eng::ui::image(
        plate, "imgReward",
        wide ? Layout::at({0, 0}, {170, 170}, {40, 90}) : Layout::at({0.5f, 0}, {130, 130}, {0, 86}),
        Color::white());
    icon->preserveAspect = true;
    item->imgReward = icon->node();
    // On the wide tile the amount is a badge on the icon's corner.
    eng::Label* value =
        Text(plate, "txtValue",
             wide ? Layout::at({0, 0}, {110, 56}, {150, 214}) : Layout::at({0.5f, 0}, {230, 68}, {0, 214}),
             "x0", wide ? 44.0f : 52.0f, Color::rgba255(200, 120, 20), true);
    value->wordWrap = false;
    item->txtValue = value->node();

    if (wide) {
        // A chest's four entries in a row beside its icon.
        eng::Node& list = *eng::ui::element(plate, "contents", Layout::at({0, 0}, {520, 110}, {250, 84}));
        for (int i = 0; i < kChestEntries; ++i) {
            // Cells are 124 wide at steps of 132, so they start at 0, 132, 264 and 396. The last
            // one ends at 520, exactly the width of the list; a fifth would need a wider list or a
            // smaller step.
            eng::Node& cell = *eng::ui::element(list, "Entry" + std::to_string(i),
                                                Layout::at({0, 0}, {124, 110}, {132.0f * i, 0}));
            eng::Image* entryIcon =
                eng::ui::image(cell, "Icon", Layout::at({0.5f, 0}, {64, 64}), Color::white());
            entryIcon->preserveAspect = true;
            eng::Label* amount = Text(cell, "txtValue", Layout::at({0.5f, 1}, {124, 44}), "x0", 36,
                                      Color::rgba255(120, 70, 200), true);
            amount->wordWrap = false;
        }
        item->contents = &list;
    }

    eng::Button* claim = PillButton(
        tile, "btnClaim",
        wide ? Layout::at({1, 1}, {300, 88}, {-40, -16}) : Layout::at({0.5f, 1}, {230, 84}, {0, -14}),
        "DR_Claim", "Claim", true, On(*item, &ItemDailyReward::OnClaimClick));
    claim->node()->add<ButtonEffect>();
    item->btnClaim = claim->node();

    // The claimed day's mark: a green check over the quieted picture.
    eng::Node& mark = *eng::ui::element(tile, "obClaimed", Layout::stretch());
    Picture(mark, "Check",
            wide ? Layout::at({1, 1}, {100, 100}, {-140, -10}) : Layout::at({0.5f, 0}, {110, 110}, {0, 96}),
            Glyph::kCheck);
    item->obClaimed = &mark;
    return item;
}
