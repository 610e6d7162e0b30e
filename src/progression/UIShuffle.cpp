/*
 * Builds the booster offer panel and carries one choice from its buttons back to the opener. build
 * lays out the nodes and keeps references to those that change; ShowUIBuyItem fills them in,
 * stores the opener's callback and slides the body in. The video button and the close action both
 * end in Leave, which slides the body out and then hands packBuy to the callback. leaving_ is set
 * from that moment until the next ShowUIBuyItem, so one opening takes one choice.
 */
#include "progression/UIShuffle.h"

#include <string>
#include <utility>

#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifetime.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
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

// The boosters' names, by buytype - 1.
struct Title {
    const char* key;
    const char* english;
};
constexpr Title kTitles[] = {{"GP_Hints", "Hints"}, {"GP_Undo", "Undo"}, {"GP_Shuffle", "Shuffle"}};

// Gives null for an empty reference as well as for a node without a button, so callers need a
// single test.
eng::Button* ButtonOf(const eng::NodeRef& ref) {
    eng::Node* n = ref.get();
    return n ? n->get<eng::Button>() : nullptr;
}

}  // namespace

void UIShuffle::onEnable() {
    back_ = PanelChain::OnBackClick.add(On(*this, &UIShuffle::OnCloseClick));
    // The lambda reads the fields when it is called, not now, and it holds this, so onDisable has
    // to take it out again. A missing button is reported as not interactable.
    PanelChain::RegisterPanelState(*node(), "UIShuffle", [this] {
        const eng::Button* ads = ButtonOf(btnAds);
        return nlohmann::ordered_json{
            {"buytype", buytype}, {"packBuy", packBuy}, {"btnAdsInteractable", ads && ads->interactable}};
    });
}

void UIShuffle::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

void UIShuffle::ShowUIBuyItem(int BuyID, std::function<void(int)> _onBuyPackID, std::function<void()>,
                              int numberWatchAds) {
    // An offer opened again before the last one had answered: that opener hears its answer now, since the
    // slide-in stops the slide-out that would have given it.
    if (auto pending = std::exchange(OnBuyPackID, {})) pending(packBuy);
    // From here on the fields describe the new offer. The pending answer above had to run first,
    // because it reports the packBuy of the previous one.
    buytype = BuyID;
    // An ID outside 1 to 3 leaves the title as it was; ID 3 reads kTitles[2], "Shuffle".
    if (BuyID >= 1 && BuyID <= static_cast<int>(std::size(kTitles))) {
        const Title& t = kTitles[BuyID - 1];
        eng::setLabelText(txtTitle.get(), MultiLang::GetString(t.key, t.english));
    }
    // The icons are indexed by the ID itself, not by ID - 1 as the titles are: booster 1 takes
    // entry 1.
    if (ImageManager::Instance && BuyID >= 0 &&
        BuyID < static_cast<int>(ImageManager::Instance->spriteIcon.size()))
        for (const eng::NodeRef& ref : listimgItem)
            if (eng::Node* n = ref.get())
                if (auto* img = n->get<eng::Image>())
                    img->texture = ImageManager::Instance->spriteIcon[BuyID];
    // OnCloseClick writes no choice, so this reset is what turns a close into the answer -1.
    packBuy = -1;
    leaving_ = false;
    node()->setActive(true);
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
    OnBuyPackID = std::move(_onBuyPackID);
    eng::log().info("numberWatchAds");
    // Counts 0 to 2 leave the button usable and 3 disables it. The count is the caller's; nothing
    // here keeps or raises it.
    if (eng::Button* ads = ButtonOf(btnAds)) ads->interactable = numberWatchAds < kWatchAds;
}

void UIShuffle::OnBuyPackIDClick(int choice) {
    // During the slide-out a second tap would otherwise change packBuy before it is reported and
    // start another slide.
    if (leaving_) return;
    Click();
    packBuy = choice;
    Leave();
}

void UIShuffle::OnCloseClick() {
    if (leaving_) return;
    Click();
    Leave();
}

void UIShuffle::Leave() {
    leaving_ = true;
    // The panel is hidden before the answer runs and the callback is emptied first. An opener may
    // therefore show the offer again from inside its answer: the new panel stays visible and its
    // new callback is kept.
    const auto done = [this] {
        node()->setActive(false);
        if (auto answer = std::exchange(OnBuyPackID, {})) answer(packBuy);
    };
    GameUtils::MoveOutPopup(tranAnim, done, GameUtils::kOutSeconds);
}

UIShuffle* UIShuffle::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "UIShuffle", {860, 920});
    auto* offer = panel->add<UIShuffle>();
    offer->tranAnim = &body;
    offer->txtTitle =
        Text(body, "txtTitle", Layout::at({0.5f, 0}, {560, 120}, {0, 60}), "Hints", 84, kDeep, true)->node();

    eng::Node& close = *Plate(body, "btnClose", Layout::at({1, 0}, {120, 120}, {30, -30}), Look::kCream,
                              Color::rgba255(238, 222, 196), Color::rgba255(180, 140, 90), 30)
                            ->node();
    close.add<eng::Button>()->onClick.add(On(*offer, &UIShuffle::OnCloseClick));
    Picture(close, "Icon", Layout::centred({66, 66}), Glyph::kClose);

    // The booster, big, on a soft halo.
    eng::Node& halo =
        *Plate(body, "Halo", Layout::at({0.5f, 0}, {300, 300}, {0, 195}), Color::rgba255(255, 240, 200),
               Color::rgba255(255, 214, 140), Color::rgba255(243, 166, 38), 150)
             ->node();
    eng::Image* icon = eng::ui::image(halo, "imgItem", Layout::stretch(50), Color::white());
    icon->preserveAspect = true;
    // Both images of the booster go into this list, so ShowUIBuyItem changes them in one loop.
    offer->listimgItem.push_back(icon->node());

    Look::Localised(body, "txtOffer", Layout::at({0.5f, 0}, {740, 120}, {0, 525}), "BO_WatchVideo",
                    "Watch a video to get one for free", 46, Color::rgba255(120, 96, 160));

    // The video button: the video sign, +1 and the booster's icon again.
    eng::Node& ads =
        *Plate(body, "btnAds", Layout::at({0.5f, 0}, {520, 150}, {0, 690}), Color::rgba255(255, 216, 110),
               Color::rgba255(243, 166, 38), Color::rgba255(176, 104, 18), 75)
             ->node();
    // offer is a plain pointer, so the click first checks a watch on the button's node. The 0 is
    // the value the opener receives for the video.
    ads.add<eng::Button>()->onClick.add([offer, life = ads.watch()] {
        if (!eng::expired(life)) offer->OnBuyPackIDClick(0);
    });
    offer->btnAds = &ads;
    Picture(ads, "Icon", Layout::at({0, 0.5f}, {100, 100}, {60, 0}), Glyph::kAds);
    Text(ads, "Text", Layout::centred({130, 110}), "+1", 64, Color::rgba255(92, 48, 6), true)->wordWrap =
        false;
    eng::Image* small =
        eng::ui::image(ads, "imgItem", Layout::at({1, 0.5f}, {100, 100}, {-60, 0}), Color::white());
    small->preserveAspect = true;
    offer->listimgItem.push_back(small->node());
    return offer;
}
