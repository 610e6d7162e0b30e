/*
 * Plays the part of an advertising network inside the game: loads and shows follow the settings'
 * delays and failure shares, and listeners are told through deferred notifications. A unit goes
 * from load through Loading to Loaded or Failed, then from show to Showing, and back to Idle when
 * its card is closed. One card at a time can be up; it holds the clock still and takes the keys,
 * and closeShown or the destructor gives both back. Banners run apart from this, sharing one strip
 * that drawBanner sets from the banners' states.
 */
#include "platform/services/HouseAds.h"

#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"

namespace eng {

namespace {

// Over every canvas of the game, the loading page's included.
constexpr int kSortOrder = 30000;
constexpr float kBannerHeight = 150;

const Color kShade = Color::rgba255(12, 10, 28, 235);
const Color kCard = Color::rgba255(252, 246, 232);
const Color kInk = Color::rgba255(48, 36, 84);
const Color kSoftInk = Color::rgba255(110, 100, 140);
const Color kButton = Color::rgba255(124, 77, 204);
const Color kTiles[] = {Color::rgba255(240, 120, 150), Color::rgba255(110, 190, 120),
                        Color::rgba255(250, 200, 80)};

// The errors the house service answers with.
const AdError kNoFill{204, "no fill"};
// Answered for an empty unit name, before any entry is made for it in units_.
const AdError kNoUnit{-5603, "no ad unit identifier"};
const AdError kNotInitialised{-5601, "the service is not initialised"};
const AdError kNotReady{-24, "no advertisement is ready"};
const AdError kDisplayFailed{-23, "the advertisement failed to display"};

}  // namespace

const char* toString(AdUnitState state) {
    switch (state) {
        case AdUnitState::Idle:
            return "idle";
        case AdUnitState::Loading:
            return "loading";
        case AdUnitState::Loaded:
            return "loaded";
        case AdUnitState::Failed:
            return "failed";
        case AdUnitState::Showing:
            return "showing";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn of a state left out.
    return "idle";
}

// Counts the card down on unscaled time and tells the service when it is over.
class HouseAdService::Countdown : public Behaviour {
public:
    // buildCard sets these right after adding the behaviour. The first tick already uses service
    // and text, so both must be set before start runs.
    HouseAdService* service = nullptr;
    Label* text = nullptr;
    double seconds = 0, startedAt = 0;
    const char* wording = "";  // "Close in" or "Reward in"
    bool over = false;

protected:
    void start() override { tick(); }
    void update(float) override { tick(); }

private:
    void tick() {
        // Makes countdownOver run once: the card may stay up long after the end, with update still
        // being called.
        if (over) return;
        const double left = seconds - (Engine::current().clock.unscaledTime() - startedAt);
        if (left <= Clock::kEpsilon) {
            over = true;
            service->countdownOver();
            return;
        }
        // Rounded up, so 4.8 s left reads "5 s" and the last second reads "1 s" rather than "0 s".
        text->text = std::string(wording) + " " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    }
};

// Seeded from the deal's seed, so the same seed and the same sequence of calls give the same fills
// and display failures.
HouseAdService::HouseAdService(Engine& engine, const AdSettings& settings)
    : engine_(engine), settings_(settings), random_(engine.dealSeed ^ 0x5EED0ADu) {}

HouseAdService::~HouseAdService() {
    // Ends the life token first, so that work already posted no longer runs against a destroyed
    // service.
    life_.kill();
    if (Node* card = card_.get()) {
        // The card's button and countdown call the service: they go with it.
        card->destroy();
        engine_.clock.releaseStill();
        if (engine_.input) engine_.input->keyCapture = std::move(keysBefore_);
    }
}

void HouseAdService::post(double seconds, std::function<void()> fn) {
    engine_.scheduler.afterUnscaled(seconds, std::move(fn), {life_.watch()});
}

// With seconds at 0 and a second answer after 2 s, fn runs in a later frame and once more about 2
// s on.
void HouseAdService::notify(double seconds, const std::function<void()>& fn) {
    post(seconds, fn);
    if (settings_.answerTwice) post(seconds + settings_.secondAnswerSeconds, fn);
}

// For callers already inside a posted function, which deliver the first time themselves, in the
// same step as their change of state.
void HouseAdService::again(const std::function<void()>& fn) {
    if (settings_.answerTwice) post(settings_.secondAnswerSeconds, fn);
}

// A share of 0.3 succeeds when the random value is below 0.3. Shares of 0 or less and 1 or more
// are settled without drawing, so they do not advance the random sequence.
bool HouseAdService::draw(double share) {
    if (share <= 0) return false;
    if (share >= 1) return true;
    return random_.value() < share;
}

// Repeated calls are ignored, also while the first is under way. An empty key sets no flag, so a
// later call with a key still works.
void HouseAdService::initialise(const std::string& sdkKey) {
    if (initialising_ || initialised_) return;
    if (sdkKey.empty()) {
        engine_.log.warning(
            "advertising: no SDK key (the services file's advertising.keys), the service stays off");
        return;
    }
    initialising_ = true;
    post(settings_.initialiseSeconds, [this] {
        initialising_ = false;
        // Set before the listeners are told, so one that loads an advertisement straight from the
        // callback is not refused.
        initialised_ = true;
        onInitialised.invoke();
        again([this] { onInitialised.invoke(); });
    });
}

void HouseAdService::load(const std::string& unit) {
    if (unit.empty()) {
        notify(0, [this, unit] { onLoadFailed.invoke(unit, kNoUnit); });
        return;
    }
    Unit& u = units_[unit];
    // A unit that is loading, loaded or on screen ignores the request and sends no notification
    // for it. Idle and Failed units go on to load.
    if (u.state == AdUnitState::Loading || u.state == AdUnitState::Loaded || u.state == AdUnitState::Showing)
        return;
    if (!initialised_) {
        // Such a load is not counted in loads, so it uses up none of the forced failures.
        u.state = AdUnitState::Failed;
        notify(0, [this, unit] { onLoadFailed.invoke(unit, kNotInitialised); });
        return;
    }
    u.state = AdUnitState::Loading;
    // With failFirstLoads at 2, the counts 0 and 1 fail and the third load is the first left to
    // chance. The outcome is fixed when the load is asked for, though it is told only after the
    // delay.
    const bool fills = u.loads++ >= settings_.failFirstLoads && draw(settings_.fill);
    post(settings_.loadSeconds, [this, unit, fills] {
        Unit& v = units_[unit];
        if (v.state != AdUnitState::Loading) return;
        v.state = fills ? AdUnitState::Loaded : AdUnitState::Failed;
        // The state has changed by now, so a listener may show the unit at once. A second delivery
        // repeats only the telling and leaves the state alone.
        const std::function<void()> tell = [this, unit, fills] {
            if (fills)
                onLoaded.invoke(unit);
            else
                onLoadFailed.invoke(unit, kNoFill);
        };
        tell();
        again(tell);
    });
}

bool HouseAdService::ready(const std::string& unit) const {
    return unitState(unit) == AdUnitState::Loaded;
}

// Looks up without inserting, so asking about an unknown unit answers Idle and leaves no entry
// behind.
AdUnitState HouseAdService::unitState(const std::string& unit) const {
    const auto it = units_.find(unit);
    return it == units_.end() ? AdUnitState::Idle : it->second.state;
}

void HouseAdService::show(const std::string& unit, bool rewarded) {
    const auto it = units_.find(unit);
    // A card already up refuses a second one, whatever its unit. This also keeps holdStill and the
    // saved key owner from being taken twice.
    if (it == units_.end() || it->second.state != AdUnitState::Loaded || card_) {
        notify(0, [this, unit] { onDisplayFailed.invoke(unit, kNotReady); });
        return;
    }
    // The count runs over all units and includes only shows that found a loaded advertisement.
    // With failFirstDisplays at 1, the first show fails without a draw and the second is left to
    // chance.
    const bool fails = displays_++ < settings_.failFirstDisplays || draw(settings_.displayFailure);
    if (fails) {
        // The advertisement is used up either way.
        it->second.state = AdUnitState::Idle;
        notify(0, [this, unit] { onDisplayFailed.invoke(unit, kDisplayFailed); });
        return;
    }
    it->second.state = AdUnitState::Showing;
    shownUnit_ = unit;
    shownRewarded_ = rewarded;
    // Has to be matched by exactly one releaseStill, made in closeShown or, if the card is still
    // up, in the destructor.
    engine_.clock.holdStill();
    buildCard(rewarded);
    closable_ = rewarded;
    // The card owns the keys, as an advertisement on a phone does: the back key closes it once it may be
    // closed, and no key reaches the game beneath.
    if (engine_.input) {
        keysBefore_ = engine_.input->keyCapture;
        engine_.input->keyCapture = [this, life = life_.watch()](const std::string& key) {
            if (expired(life) || !card_) return false;
            // The closing is posted because closeShown replaces keyCapture, which would destroy
            // this function while it is still running. Two quick presses do no harm: the second
            // closeShown finds no card.
            if (key == "escape" && closable_) post(0, [this] { closeShown(); });
            return true;
        };
    }
    notify(0, [this, unit] {
        onDisplayed.invoke(unit);
        onRevenuePaid.invoke(unit, 0.0);
    });
}

// Called by the card's countdown. The card stays up in both cases: a rewarded one announces its
// reward, an interstitial gets its close button.
void HouseAdService::countdownOver() {
    Node* card = card_.get();
    if (!card) return;
    if (shownRewarded_) {
        if (Node* n = card->find("Card/txtCountdown")) n->get<Label>()->text = "Reward earned!";
        // Copied because closeShown clears shownUnit_, possibly before the notification runs; a
        // reward earned is then still told for the right unit.
        const std::string unit = shownUnit_;
        notify(0, [this, unit] { onRewardReceived.invoke(unit); });
    } else {
        if (Node* n = card->find("Card/txtCountdown")) n->get<Label>()->text = "";
        if (Node* n = card->find("Card/btnClose")) n->setActive(true);
        closable_ = true;
    }
}

// Serves the close button and the back key alike. It never grants a reward: destroying the card
// takes the countdown with it, so a rewarded card closed early leads only to onHidden.
void HouseAdService::closeShown() {
    Node* card = card_.get();
    if (!card) return;
    card->destroy();
    // Cleared at once, so a repeated call returns above and does not release the clock a second
    // time.
    card_ = {};
    if (engine_.input) engine_.input->keyCapture = std::exchange(keysBefore_, {});
    engine_.clock.releaseStill();
    const std::string unit = shownUnit_;
    shownUnit_.clear();
    // The advertisement is spent; the unit has to be loaded again before it can be shown.
    units_[unit].state = AdUnitState::Idle;
    notify(0, [this, unit] { onHidden.invoke(unit); });
}

Node& HouseAdService::canvas() {
    // Built on first use, and built again if the node has gone since. The reference is valid while
    // that node lives.
    if (Node* n = canvas_.get()) return *n;
    Node& root = *ui::canvas(*engine_.scenes.keptScene(), "HouseAds", kSortOrder)->node();
    canvas_ = &root;
    Button* strip = ui::button(root, "Banner", Layout::bottom(kBannerHeight), "", {}, Color{0, 0, 0, 1});
    strip->node()->get<Image>()->cornerRadius = 0;
    strip->onClick.add([this] {
        for (const auto& [unit, banner] : banners_)
            if (banner.state.shown) {
                // A named copy for the lambda to hold, since the notification runs after this loop
                // has ended.
                const std::string clicked = unit;
                notify(0, [this, clicked] { onClicked.invoke(clicked); });
            }
    });
    ui::label(*strip->node(), "txtBanner", Layout::stretch(24, 10, 24, 10),
              "<b>Larkspire</b>  ·  new levels every week", 46, Color::white());
    // Starts hidden: the canvas may be built for a card with no banner to show, and drawBanner
    // switches the strip on.
    strip->node()->setActive(false);
    return root;
}

void HouseAdService::createBanner(const std::string& unit, BannerPosition position) {
    // A second creation of the same unit is ignored, so the first position stands.
    if (unit.empty() || banners_.count(unit)) return;
    Banner& b = banners_[unit];
    b.state.created = true;
    b.position = position;
    // showBanner may come before this load is over. The banner is then marked shown but not drawn,
    // and the drawBanner call here brings it up.
    post(settings_.loadSeconds, [this, unit] {
        banners_[unit].state.loaded = true;
        drawBanner();
    });
}

void HouseAdService::setBannerBackground(const std::string& unit, Color color) {
    if (const auto it = banners_.find(unit); it != banners_.end()) it->second.background = color;
    drawBanner();
}

void HouseAdService::showBanner(const std::string& unit) {
    if (const auto it = banners_.find(unit); it != banners_.end()) it->second.state.shown = true;
    drawBanner();
}

// The banner stays loaded, so showing it again draws it without another delay.
void HouseAdService::hideBanner(const std::string& unit) {
    if (const auto it = banners_.find(unit); it != banners_.end()) it->second.state.shown = false;
    drawBanner();
}

AdService::BannerState HouseAdService::bannerState(const std::string& unit) const {
    const auto it = banners_.find(unit);
    return it == banners_.end() ? BannerState{} : it->second.state;
}

void HouseAdService::drawBanner() {
    const Banner* shown = nullptr;
    // There is one strip, so if several banners are loaded and shown, the last in the order of
    // their names wins: "b" over "a".
    for (const auto& [unit, banner] : banners_)
        if (banner.state.loaded && banner.state.shown) shown = &banner;
    // Avoids building the canvas merely to hide a strip that does not exist yet.
    if (!shown && !canvas_) return;
    Node* strip = canvas().find("Banner");
    strip->setActive(shown != nullptr);
    if (!shown) return;
    strip->get<Image>()->color = shown->background;
    const bool top = shown->position == BannerPosition::TopCenter;
    place(*strip, top ? Layout::top(kBannerHeight) : Layout::bottom(kBannerHeight));
}

void HouseAdService::buildCard(bool rewarded) {
    Node& root = canvas();
    Image* shade = ui::backdrop(root, rewarded ? "Rewarded" : "Interstitial", kShade);
    Node& screen = *shade->node();
    // From here on the card counts as up. The node names below matter too: countdownOver finds its
    // parts by the paths "Card/txtCountdown" and "Card/btnClose".
    card_ = &screen;

    Image* card = ui::image(screen, "Card", Layout::centred({920, 1480}), kCard);
    card->cornerRadius = 56;
    Node& body = *card->node();
    ui::label(body, "txtTag", Layout::at({0, 0}, {200, 70}, {48, 40}), "Ad", 40, kSoftInk, HAlign::Left);

    // A little board: three tiles of a kind, as they meet in the tank.
    Node& tiles = *ui::element(body, "Tiles", Layout::centred({660, 240}, {0, -360}));
    // i - 1 runs through -1, 0 and 1, which puts the tiles at x = -230, 0 and 230, turned by 8, 0
    // and -8, so the outer two mirror each other.
    for (int i = 0; i < 3; ++i) {
        Image* tile = ui::image(tiles, "Tile" + std::to_string(i),
                                Layout::centred({190, 220}, {static_cast<float>(i - 1) * 230, 0}), kTiles[i]);
        tile->cornerRadius = 28;
        tile->node()->setLocalRotation(static_cast<float>(i - 1) * -8);
        ui::label(*tile->node(), "Face", Layout::stretch(), "★", 120, Color::white());
    }

    Label* title =
        ui::label(body, "txtTitle", Layout::centred({840, 150}, {0, -120}), "Larkspire", 120, kInk);
    title->bold = true;
    ui::label(body, "txtBody", Layout::centred({780, 300}, {0, 120}),
              rewarded ? "Watch to the end to earn your reward."
                       : "Three of a kind, every day. A new pack of levels is waiting for you.",
              56, kInk);
    Label* countdown =
        ui::label(body, "txtCountdown", Layout::centred({780, 90}, {0, 360}), "", 52, kSoftInk);

    Button* close = ui::button(
        body, "btnClose", Layout::centred({440, 140}, {0, 560}), "Close", [this] { closeShown(); }, kButton);
    close->node()->get<Image>()->cornerRadius = 70;
    // A rewarded card can be closed from the start; for an interstitial the button waits for
    // countdownOver. closable_ follows the same rule for the back key.
    close->node()->setActive(rewarded);

    // Sits on the card's own node, so destroying the card also ends the countdown.
    auto* timer = screen.add<Countdown>();
    timer->service = this;
    timer->text = countdown;
    timer->seconds = rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    timer->startedAt = engine_.clock.unscaledTime();
    timer->wording = rewarded ? "Reward in" : "Close in";
}

}  // namespace eng
