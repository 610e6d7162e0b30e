/*
 * Opens a reward popup, credits what it shows and plays the collecting. InitReward starts each
 * showing: it stores the reward, passes it to Credit for saving, then arranges the panel for a
 * chest or a single kind. MultipleReward may lead to OnDoubled, which credits the same reward
 * again. CollectReward leads, for coins by way of FlyCoins, to Leave, and Finish closes the
 * showing by telling the coin labels and running the opener's action. The panel is reused, so
 * fills_ numbers the showings and delayed callbacks compare it before acting.
 */
#include "progression/ShowReward.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "board/CardArt.h"
#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifetime.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "progression/CoinFlight.h"
#include "services/AppLovinAdsManager.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/Effects.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/ImageManager.h"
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

// The popup's two arrangements, in body units from the body's top: a chest fills the big backdrop with its
// four lines; a single reward stands on the smaller one, centred in the body.
constexpr eng::Vec2 kBodySize{900, 1400};
constexpr eng::Vec2 kSmallSize{880, 1040};
// The space above and below the smaller backdrop: (1400 - 1040) / 2 = 180. For a single reward
// InitReward moves the upper part down and the lower part up by this much.
constexpr float kSingleInset = (kBodySize.y - kSmallSize.y) / 2;
// Four lines of a full chest stand at 560, 678, 796 and 914.
constexpr float kLinesTop = 560, kLineStep = 118;
// The icon's top at 140 plus half its height of 260; move the icon in build and this has to
// follow.
constexpr float kFlightTop = 270;  // the coins start on the big icon
constexpr int kCoinHolders = 8;

// The lines' kinds and names, line i showing RewardType i.
struct LineLook {
    const char* name;
    const char* key;
    const char* english;
};
constexpr LineLook kLineLooks[ShowReward::kLines] = {{"objMoney", "G_Coins", "Coins"},
                                                     {"objHint", "GP_Hints", "Hints"},
                                                     {"objUndo", "GP_Undo", "Undo"},
                                                     {"ObjShuffle", "GP_Shuffle", "Shuffle"}};

std::string Times(int amount) {
    // Put together piece by piece: GCC 12 warns of a false overlapping copy on "x" + to_string.
    std::string s = "x";
    return s.append(std::to_string(amount));
}

// Takes an int and returns the text, like Times, because CoinFlight::CountUp is given both as the
// formatters of its running numbers.
std::string Plus(int amount) {
    std::string s = "+";
    return s.append(std::to_string(amount));
}

// m times an amount, held at the largest int.
int Scaled(int amount, int m) {
    // The product is formed in long long before it is held, so it cannot overflow on the way:
    // 1500000000 times 2 is 3000000000 and comes back as 2147483647.
    return static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(amount) * m));
}

// Keeps x as it is. A null node is ignored, so results of get() and find() can be passed in
// unchecked.
void SetY(eng::Node* n, float y) {
    if (auto* rect = n ? n->get<eng::RectTransform>() : nullptr)
        rect->setAnchoredPosition({rect->anchoredPosition().x, y});
}

// Every kind is credited quietly: the coin labels are told once the coins have flown.
void CreditOne(PlayerUser& player, RewardType type, int amount) {
    switch (type) {
        case RewardType::Coin:
            player.AddCoin(amount);
            break;
        case RewardType::Hint:
            player.AddHint(amount);
            break;
        case RewardType::Undo:
            player.AddUndo(amount);
            break;
        case RewardType::Shuffle:
            player.AddShuffle(amount);
            break;
        // Credit lets only line kinds through, so a chest does not get this far; the case
        // completes the switch.
        case RewardType::Chest:
            break;
    }
}

// Relies on the four kinds having the values 0 to 3 in a row. LineAmounts uses the value as an
// array index, so this test is its bounds check as well, for instance against a number from stored
// data that is no RewardType.
bool IsLineKind(RewardType t) {
    return t >= RewardType::Coin && t <= RewardType::Shuffle;
}

// The halo behind the big icon: a warm glow with sparkles that circle it.
void Halo(eng::Node& parent) {
    eng::Node* halo = eng::ui::element(parent, "Halo", Layout::at({0.5f, 0}, {420, 420}, {0, 60}));
    eng::Image* glow = eng::ui::image(*halo, "Glow", Layout::stretch(), Color::rgba255(255, 222, 130, 230));
    PaintOnShow(*glow, [] { return CardArt::Glow(256); });
    eng::Node* ring = eng::ui::element(*halo, "Sparkles", Layout::stretch());
    ring->add<RotateObject>()->zAngle = 0.4f;
    constexpr int kSparkles = 6;
    constexpr float kSparkleRing = 165;
    for (int i = 0; i < kSparkles; ++i) {
        // A sixth of a turn per sparkle, in radians. Sparkle 1 is at 60 degrees, so it sits at
        // about (82.5, 142.9) on the ring of radius 165; odd ones are the smaller size.
        const float a = static_cast<float>(i) * 6.2831853f / kSparkles;
        const float size = i % 2 ? 44.0f : 60.0f;
        Picture(*ring, "Sparkle" + std::to_string(i),
                Layout::centred({size, size}, {kSparkleRing * std::cos(a), kSparkleRing * std::sin(a)}),
                Glyph::kSparkle);
    }
}

}  // namespace

void ShowReward::onEnable() {
    back_ = PanelChain::OnBackClick.add(On(*this, &ShowReward::OnBackKey));
    PanelChain::RegisterPanelState(*node(), "ShowReward", [this] {
        nlohmann::ordered_json chest = nlohmann::ordered_json::array();
        for (const RewardGame& e : reward.chest.listChest)
            chest.push_back(
                {{"rewardType", static_cast<int>(e.rewardType)}, {"rewardAmount", e.rewardAmount}});
        // The text is taken from the label itself, so during a count-up the report gives the
        // number on screen, not the final one.
        const eng::Node* label = txtAmount.get();
        const auto* amount = label ? label->get<eng::Label>() : nullptr;
        return nlohmann::ordered_json{{"rewardType", static_cast<int>(reward.rewardType)},
                                      {"rewardAmount", reward.rewardAmount},
                                      {"chest", chest},
                                      {"multiple", multiple},
                                      {"isCollect", isCollect},
                                      {"btnAds", btnAds.get() && btnAds->activeSelf()},
                                      {"txtAmount", amount ? amount->text : std::string()}};
    });
}

void ShowReward::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

// The index is not checked and has to be 0 to kLines - 1. The order here, in LineText, in
// kLineLooks and in the two arrays of build must be the same, that of RewardType.
const eng::NodeRef& ShowReward::Line(int i) const {
    const eng::NodeRef* lines[kLines] = {&objMoney, &objHint, &objUndo, &ObjShuffle};
    return *lines[i];
}

const eng::NodeRef& ShowReward::LineText(int i) const {
    const eng::NodeRef* texts[kLines] = {&txtMoney, &txtHint, &txtUndo, &txtShuffle};
    return *texts[i];
}

// A chest of 50 coins, 1 hint and 30 coins gives {80, 1, 0, 0}; a single reward of 3 undos gives
// {0, 0, 3, 0}. Zero and negative amounts are passed over, as they are in Credit.
std::array<int, ShowReward::kLines> ShowReward::LineAmounts(const RewardGame& r) {
    std::array<int, kLines> amounts{};
    const auto add = [&amounts](const RewardGame& g) {
        if (IsLineKind(g.rewardType) && g.rewardAmount > 0) {
            int& a = amounts[static_cast<std::size_t>(g.rewardType)];
            // Compared before adding, since a signed overflow is undefined: with 2147483640 in the
            // sum and 10 to add, the limit is 2147483637, so the sum becomes INT_MAX.
            a = a > INT_MAX - g.rewardAmount ? INT_MAX : a + g.rewardAmount;
        }
    };
    if (r.rewardType == RewardType::Chest)
        for (const RewardGame& entry : r.chest.listChest) add(entry);
    else
        add(r);
    return amounts;
}

// The order counts. An unfinished collection is closed while reward and OnCollect are still the
// old ones; then the new values go in, Credit saves them, and only after that are the lines and
// buttons laid out.
void ShowReward::InitReward(const RewardGame& _reward, std::function<void()> _onCollect, bool isShowAdsButton,
                            const std::vector<eng::Prefs::Entry>& alongside) {
    // A popup filled again while the last reward was being collected: that one is finished now, since the
    // slide-in stops the slide-out that would have finished it.
    if (isCollect && !finished_) Finish();
    // The advertisement, the coin flight and the slide-out after it each keep the number they
    // started with. If the popup is filled again meanwhile, the numbers differ and the late
    // callback does nothing to the new reward.
    ++fills_;
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundWin();
    node()->setActive(true);
    multiple = 1;
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
    OnCollect = std::move(_onCollect);
    root.setActive(true);
    reward = _reward;
    finished_ = false;
    // Works on the member reward, so it has to come after the assignment above.
    Credit(alongside);
    // A count-up from the last doubling may still be running and would write its old numbers over
    // the new text. The lines' labels are freed in the same way below.
    eng::tweens().kill(txtAmount.get());

    const bool chest = reward.rewardType == RewardType::Chest;
    bigbackgroundGift.setActive(chest);
    smallbgGift.setActive(!chest);
    isCollect = false;
    btnClaim.setActive(true);
    const std::array<int, kLines> amounts = LineAmounts(reward);
    // The lines shown stack from the top: all that hold something for a chest, the reward's own otherwise.
    const float top = chest ? 0 : kSingleInset;
    int shown = 0;
    for (int i = 0; i < kLines; ++i) {
        const bool on = chest ? amounts[i] > 0 : static_cast<int>(reward.rewardType) == i;
        Line(i).setActive(on);
        eng::tweens().kill(LineText(i).get());
        // The counter moves on only for lines that are shown, so hidden ones leave no gap: a chest
        // of coins and undos has them at 560 and 678. A single reward's line is at 180 + 560 =
        // 740, whatever its kind.
        if (on) SetY(Line(i).get(), top + kLinesTop + kLineStep * static_cast<float>(shown++));
    }
    if (eng::Node* n = root.get()) {
        // Both parts are found by the names build gives them, so a renamed node would simply stay
        // where it is.
        SetY(n->find("Top"), top);
        // Bottom hangs from the body's lower edge, where a negative y lifts it: -180 for a single
        // reward, 0 for a chest.
        SetY(n->find("Bottom"), -(chest ? 0 : kSingleInset));
    }
    // The coins have to start where the icon now is: 270 for a chest, 180 + 270 = 450 for a single
    // reward.
    SetY(coinFlight.get(), top + kFlightTop);
    if (eng::Node* n = imgReward.get())
        if (auto* img = n->get<eng::Image>())
            img->texture = ImageManager::Instance
                               ? ImageManager::Instance->Icon(static_cast<int>(reward.rewardType))
                               : nullptr;
    if (!IsLineKind(reward.rewardType) && !chest)
        eng::log().error("ShowReward: a reward of unknown kind " +
                         std::to_string(static_cast<int>(reward.rewardType)) + " gives nothing");
    ShowAmounts(1);

    btnAds.setActive(isShowAdsButton);
    if (eng::Node* group = coinFlight.get()) {
        group->setActive(false);
        // A flight may have been cut short by this filling, so each holder's coin is put away
        // along with the group.
        for (std::size_t i = 0; i < group->childCount(); ++i)
            if (eng::Node* coin = group->child(i)->child(0)) coin->setActive(false);
    }
}

void ShowReward::ShowAmounts(int factor) {
    eng::setLabelText(txtAmount.get(), Plus(Scaled(reward.rewardAmount, factor)));
    const std::array<int, kLines> amounts = LineAmounts(reward);
    for (int i = 0; i < kLines; ++i) eng::setLabelText(LineText(i).get(), Times(Scaled(amounts[i], factor)));
}

void ShowReward::MultipleReward() {
    // No doubling once collecting has begun or once a doubling has been paid out.
    if (isCollect || multiple != 1) return;
    Click();
    // The filling's number and the node's watch are taken at the press, because the payout can
    // come much later, when another reward may be on show.
    AppLovinAdsManager::Instance()->ShowRewardedAd(
        [this, fill = fills_, life = node()->watch()] {
            eng::after(kDoubleDelay,
                       [this, fill] {
                           // Tested after the delay, so a refill within those 0.2 seconds counts
                           // too. A payout that comes while the popup is sliding out is still
                           // credited, as long as Finish has not run.
                           if (fill == fills_ && !finished_) OnDoubled();
                       },
                       {life});
        },
        {});
}

void ShowReward::OnDoubled() {
    multiple = 2;
    btnAds.setActive(false);
    // The second half is the player's as soon as the advertisement has paid.
    Credit();
    // These are the amounts before the doubling. The profile already holds both halves by now, so
    // what follows is only display.
    const std::array<int, kLines> amounts = LineAmounts(reward);
    if (reward.rewardType == RewardType::Chest) {
        // An empty chest has nothing to count up, so it gets no coin sounds either.
        if (reward.chest.listChest.empty()) return;
    } else {
        // For 50 coins the big label runs from +50 to +100. A chest skips this, as its contents
        // are counted on the lines.
        CoinFlight::CountUp(txtAmount, reward.rewardAmount, Scaled(reward.rewardAmount, 2), kCountSeconds,
                            Plus);
    }
    startRoutine(PlayCoinSounds());
    // Hidden lines are included; theirs run from 0 to 0.
    for (int i = 0; i < kLines; ++i)
        CoinFlight::CountUp(LineText(i), amounts[i], Scaled(amounts[i], 2), kCountSeconds, Times);
}

// The two half waits make up the lead of 0.2 seconds. The five sounds then fall at about 0.2, 0.3,
// 0.4, 0.5 and 0.6 seconds, within the second the numbers take to count.
eng::Routine ShowReward::PlayCoinSounds() {
    co_await eng::seconds(kCoinSoundLead / 2);
    co_await eng::seconds(kCoinSoundLead / 2);
    for (int i = 0; i < kCoinSounds; ++i) {
        if (i > 0) co_await eng::seconds(kCoinSoundStep);
        if (AudioManager::Instance) AudioManager::Instance->PlayMoney();
    }
}

void ShowReward::CollectReward() {
    if (isCollect) return;
    Click();
    // Set before the show ends, so that InitReward can tell a collection under way from a reward
    // nobody has collected yet.
    isCollect = true;
    btnClaim.setActive(false);
    // Only a plain coin reward flies. A chest leaves directly even when it holds coins, and Finish
    // still tells the coin labels.
    if (reward.rewardType == RewardType::Coin)
        FlyCoins();
    else
        Leave();
}

void ShowReward::FlyCoins() {
    eng::Node* group = coinFlight.get();
    eng::Node* target = coinTransform.get();
    // Without the group, its holders or a target there is no flight, but Leave must still run: it
    // is the way to Finish and the opener's action.
    if (!group || !target || group->childCount() == 0) {
        Leave();
        return;
    }
    group->setActive(true);
    // Start and end are both given as canvas points, since the group and the balance hang under
    // different parents.
    CoinFlight::Fly(*group, CoinFlight::CanvasPoint(*group), CoinFlight::CanvasPoint(*target),
                    [this, fill = fills_, life = node()->watch()] {
                        eng::after(kFlightEnd,
                                   [this, fill] {
                                       if (fill != fills_) return;
                                       // Hidden before the slide, so the group does not travel out
                                       // with the body.
                                       coinFlight.setActive(false);
                                       eng::Node* body = tranAnim.get();
                                       if (!body) return Leave();
                                       GameUtils::MoveOutPopup(*body, [this, fill] {
                                           if (fill != fills_) return;
                                           // The content goes first, so the second slide-out,
                                           // started by Leave, moves an empty body. Leave is
                                           // needed all the same, as it calls Finish and hides the
                                           // panel.
                                           root.setActive(false);
                                           Leave();
                                       });
                                   },
                                   {life});
                    });
}

// Every collection ends here, straight from the button or after the flight. The panel stays active
// until the slide is over, and only then is the showing finished.
void ShowReward::Leave() {
    const auto done = [this] {
        Finish();
        root.setActive(false);
        node()->setActive(false);
    };
    GameUtils::MoveOutPopup(tranAnim, done, GameUtils::kOutSeconds);
}

// Each call adds the reward once. InitReward calls it with the opener's entries and OnDoubled
// without any, so 50 coins doubled are two credits of 50, not one of 100. The save comes even when
// nothing was credited, because the opener's entries still have to be stored.
void ShowReward::Credit(const std::vector<eng::Prefs::Entry>& alongside) {
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    if (!owner) {
        eng::log().error("ShowReward: no profile, the reward is not credited");
        return;
    }
    if (reward.rewardType == RewardType::Chest) {
        eng::log().info("xu ly cho chest");
        // The same test as in LineAmounts, so what goes into the profile matches what the lines
        // show. Change one and the other has to follow.
        for (const RewardGame& entry : reward.chest.listChest)
            if (IsLineKind(entry.rewardType) && entry.rewardAmount > 0)
                CreditOne(owner->player, entry.rewardType, entry.rewardAmount);
    } else if (IsLineKind(reward.rewardType) && reward.rewardAmount > 0) {
        CreditOne(owner->player, reward.rewardType, reward.rewardAmount);
    }
    // Stored at once: a run that ends now keeps what the popup shows.
    owner->SaveData(alongside);
}

void ShowReward::Finish() {
    if (finished_) return;
    finished_ = true;
    // The sum covers a chest's coins as well as a plain coin reward. Without coins the balance has
    // not changed and the labels need no telling.
    if (LineAmounts(reward)[static_cast<std::size_t>(RewardType::Coin)] > 0)
        GameEvent::Instance()->UpdateUICurrency.raise();
    // OnCollect is emptied before the action runs. The action may fill this popup again, and
    // clearing the member afterwards would wipe the new opener's action.
    if (auto collect = std::exchange(OnCollect, {})) collect();
}

void ShowReward::OnBackKey() {
    // While the message box is among the visible panels, the back key is left to it. The text has
    // to equal the name under which that box is listed.
    for (const std::string& shown : PanelChain::VisiblePanels())
        if (shown == "MessageInfor") return;
    CollectReward();
}

ShowReward* ShowReward::build(eng::Node& canvas, eng::NodeRef coinTarget) {
    eng::Node* panel = Overlay(canvas, "ShowReward");
    // Stays hidden until the first InitReward activates it.
    panel->setActive(false);
    auto* popup = panel->add<ShowReward>();
    popup->coinTransform = std::move(coinTarget);
    eng::Node& body = *eng::ui::element(*panel, "Body", Layout::centred(kBodySize));
    popup->tranAnim = &body;
    eng::Node& content = *eng::ui::element(body, "root", Layout::stretch());
    popup->root = &content;

    popup->bigbackgroundGift =
        Plate(content, "bigbackgroundGift", Layout::at({0.5f, 0}, kBodySize), Color::rgba255(255, 246, 226),
              Color::rgba255(252, 222, 170), Color::rgba255(214, 150, 52), 64)
            ->node();
    popup->smallbgGift = Plate(content, "smallbgGift", Layout::centred(kSmallSize), Look::kCream,
                               Color::rgba255(244, 232, 212), Color::rgba255(196, 160, 110), 56)
                             ->node();

    // The upper part follows the backdrop's top: the ribbon, the icon on its halo, the amount, the lines.
    eng::Node& top = *eng::ui::element(content, "Top", Layout::at({0.5f, 0}, {kBodySize.x, 1040}));
    eng::Image* ribbon =
        Plate(top, "Ribbon", Layout::at({0.5f, 0}, {760, 140}, {0, -50}), Color::rgba255(246, 104, 118),
              Color::rgba255(206, 58, 88), Color::rgba255(136, 28, 62), 40);
    Look::Localised(*ribbon->node(), "Headline", Layout::stretch(40, 0, 40, 6), "RW_Title", "Your reward", 72,
                    Look::kInk, true);
    // Added before the icon, so the icon is drawn over the glow and the sparkles.
    Halo(top);
    eng::Image* icon =
        eng::ui::image(top, "imgReward", Layout::at({0.5f, 0}, {260, 260}, {0, 140}), Color::white());
    icon->preserveAspect = true;
    popup->imgReward = icon->node();
    eng::Label* amount = Text(top, "txtAmount", Layout::at({0.5f, 0}, {560, 110}, {0, 446}), "+0", 92,
                              Color::rgba255(200, 120, 20), true);
    amount->wordWrap = false;
    popup->txtAmount = amount->node();

    // Addresses of the members, so the loop below can fill in all eight references by index.
    eng::NodeRef* lines[kLines] = {&popup->objMoney, &popup->objHint, &popup->objUndo, &popup->ObjShuffle};
    eng::NodeRef* texts[kLines] = {&popup->txtMoney, &popup->txtHint, &popup->txtUndo, &popup->txtShuffle};
    for (int i = 0; i < kLines; ++i) {
        const LineLook& look = kLineLooks[i];
        // The lines are children of root, not of Top, so moving Top leaves them alone; InitReward
        // places each one itself. The positions given here are those of a full chest.
        eng::Node& line =
            *Plate(content, look.name, Layout::at({0.5f, 0}, {700, 110}, {0, kLinesTop + kLineStep * i}),
                   Color::rgba255(236, 228, 252), Color::rgba255(214, 202, 244),
                   Color::rgba255(150, 126, 210), 55)
                 ->node();
        eng::Image* lineIcon =
            eng::ui::image(line, "Icon", Layout::at({0, 0.5f}, {84, 84}, {24, 0}), Color::white(),
                           ImageManager::Instance ? ImageManager::Instance->Icon(i) : nullptr);
        lineIcon->preserveAspect = true;
        eng::Label* name = Look::Localised(line, "Name", Layout::stretch(128, 10, 250, 14), look.key,
                                           look.english, 48, kDeep, true);
        name->hAlign = eng::HAlign::Left;
        eng::Label* count = Text(line, "txtAmount", Layout::at({1, 0.5f}, {220, 90}, {-30, -2}), "x0", 56,
                                 Color::rgba255(120, 70, 200), true);
        count->hAlign = eng::HAlign::Right;
        count->wordWrap = false;
        *lines[i] = &line;
        *texts[i] = count->node();
    }

    // The lower part follows the backdrop's bottom: the doubling, then collect.
    eng::Node& bottom = *eng::ui::element(content, "Bottom", Layout::at({0.5f, 1}, {kBodySize.x, 360}));
    eng::Node& ads =
        *Plate(bottom, "btnAds", Layout::at({0.5f, 0}, {540, 120}, {0, 0}), Color::rgba255(120, 214, 110),
               Color::rgba255(52, 160, 72), Color::rgba255(28, 104, 46), 60)
             ->node();
    ads.add<eng::Button>()->onClick.add(On(*popup, &ShowReward::MultipleReward));
    Picture(ads, "Icon", Layout::at({0, 0.5f}, {80, 80}, {34, -2}), Glyph::kAds);
    Look::Localised(ads, "Text", Layout::stretch(120, 0, 24, 8), "RW_Double", "Double it", 52, Look::kInk,
                    true);
    popup->btnAds = &ads;
    popup->btnClaim = PillButton(bottom, "btnClaim", Layout::at({0.5f, 1}, {400, 130}, {0, -80}),
                                 "RW_Collect", "Collect", true, On(*popup, &ShowReward::CollectReward))
                          ->node();
    popup->btnClaim->add<ButtonEffect>();

    // Last, so the coins pass over everything: the group stands on the big icon.
    eng::Node& flight =
        *eng::ui::element(content, "CoinFlight", Layout::at({0.5f, 0}, {10, 10}, {0, kFlightTop}));
    for (int i = 0; i < kCoinHolders; ++i) {
        eng::Node& holder =
            *eng::ui::element(flight, "Holder" + std::to_string(i), Layout::centred({10, 10}));
        // The coin has to remain the holder's first child, because InitReward reaches it as child
        // 0.
        Picture(holder, "Coin", Layout::centred({80, 80}), Glyph::kCoin);
    }
    flight.setActive(false);
    popup->coinFlight = &flight;
    return popup;
}
