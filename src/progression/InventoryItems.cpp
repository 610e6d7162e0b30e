/*
 * Shows one inventory entry as a card and passes its taps on; what a tap leads to is decided by
 * the list behind the two callbacks. InitItem takes a copy of the entry, so a change in the shared
 * list shows here only after another InitItem, or once data is changed and ReFreshItem called.
 * ReFreshItem draws lock, level and price from that copy, while the selection mark is separate and
 * set by the list. The cell must have its size before InitItem, which fits the picture to it.
 */
#include "progression/InventoryItems.h"

#include <utility>

#include "localisation/StringMultiLang.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/ChangeBackGround.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/ImageManager.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;
using PanelPress::On;

const Color kCardTop = Color::rgba255(255, 255, 255);
const Color kCardBottom = Color::rgba255(244, 236, 255);
const Color kCardRim = Color::rgba255(196, 176, 236);
const Color kVeil = Color::rgba255(34, 22, 70, 110);
const Color kTag = Color::rgba255(46, 30, 92, 225);
const Color kPriceInk = Color::rgba255(92, 48, 6);

eng::Button* ButtonOf(const eng::NodeRef& ref) {
    eng::Node* n = ref.get();
    return n ? n->get<eng::Button>() : nullptr;
}

eng::Image* ImageOf(const eng::NodeRef& ref) {
    eng::Node* n = ref.get();
    return n ? n->get<eng::Image>() : nullptr;
}

eng::TexturePtr Asset(const std::string& path) {
    eng::Renderer* renderer = eng::Engine::current().renderer.get();
    return renderer && !path.empty() ? renderer->textures().asset(path) : nullptr;
}

}  // namespace

// Before InitItem the data is a blank entry, so there is nothing to draw yet.
void Items::onEnable() {
    if (isInit) ReFreshItem();
}

// Taking the callbacks by value lets TilesUIPanel::Refill pass the entry's own back in: the copies
// are made before the members are assigned.
void Items::InitItem(const DataBg& dt, std::function<void(const DataBg&)> _onclick,
                     std::function<void(const DataBg&)> _onBuyItem) {
    data = dt;
    OnClick = std::move(_onclick);
    OnBuyItem = std::move(_onBuyItem);
    if (eng::Image* picture = ImageOf(img)) {
        picture->texture = Asset(data.ItemData.previewSprite);
        // The part of the texture to draw depends on the picture's present size, so a cell that
        // changes size needs InitItem again.
        const auto* rect = img->get<eng::RectTransform>();
        picture->source = picture->texture && rect
                              ? ChangeBackGround::CoverSource(picture->texture->size(), rect->size())
                              : eng::Rect{};
    }
    ReFreshItem();
    isInit = true;
    // Filling clears the mark, so the list must run MarkSelection afterwards, as LoadUI and Refill
    // do.
    ShowSelect(false);
    ShowRequirement();
}

void Items::ReFreshItem() {
    const ThemePreviewItem& item = data.ItemData;
    eng::setLabelText(txtValueBuy.get(), std::to_string(item.prices));
    objLock.setActive(!data.IsUnlocked);
    // An entry that only waits for its level offers nothing to press: its lock says the level.
    objBtnBuy.setActive(!data.IsUnlocked && (item.prices > 0 || item.starrequire > 0));
    // The label is found by the names given in build; renaming Tag or txtLevel there would leave
    // the level unwritten.
    if (eng::Node* level = objLock.get() ? objLock.get()->find("Tag/txtLevel") : nullptr)
        if (auto* text = level->get<StringMultiLang>()) {
            text->ob = {std::int32_t{item.levelunlock}};
            text->OnUpdatedLanguage();
        }
    ShowRequirement();
}

// Stars go before coins: 20 stars with a price of 500 show the star and 20 on a button that can't
// be pressed; no stars and 500 show the coin and 500, pressable. Both cases set interactable,
// since a cell is reused for other entries. With neither, the old look stays, and ReFreshItem
// keeps the button hidden.
void Items::ShowRequirement() {
    const ThemePreviewItem& item = data.ItemData;
    const ImageManager* images = ImageManager::Instance;
    eng::Image* icon = ImageOf(iconCurency);
    eng::Button* buy = ButtonOf(objBtnBuy);
    if (item.starrequire > 0) {
        if (icon) icon->texture = images ? images->star : nullptr;
        eng::setLabelText(txtValueBuy.get(), std::to_string(item.starrequire));
        if (buy) buy->interactable = false;
    } else if (item.prices > 0) {
        if (icon) icon->texture = images ? images->coin : nullptr;
        eng::setLabelText(txtValueBuy.get(), std::to_string(item.prices));
        if (buy) buy->interactable = true;
    }
}

void Items::ShowSelect(bool selected) {
    objSelect.setActive(selected);
    objCheck.setActive(selected);
}

void Items::OnItemClick() {
    PanelPress::Click();
    if (OnClick) OnClick(data);
}

// The callback gets a reference to this entry's own data, which TilesUIPanel::OnBuyItem changes
// while it runs; it therefore takes only the id from it.
void Items::OnBuyClick() {
    PanelPress::Click();
    if (OnBuyItem) OnBuyItem(data);
}

Items* Items::build(eng::Node& parent, std::string name, const Layout& layout) {
    eng::Node* cell = eng::ui::element(parent, std::move(name), layout);
    auto* item = cell->add<Items>();
    // The selection: a golden ring round the card, and a check at its corner over it.
    eng::Node* select = eng::ui::element(*cell, "objSelect", Layout::stretch());
    // The negative inset lets the ring reach 12 beyond the card on each side; built before the
    // card, it lies behind it.
    Plate(*select, "Ring", Layout::stretch(-12), Look::kGold, Color::rgba255(243, 166, 38),
          Color::rgba255(255, 240, 190), 44);
    item->objSelect = select;

    eng::Node& card = *Plate(*cell, "Card", Layout::stretch(), kCardTop, kCardBottom, kCardRim, 34)->node();
    card.add<eng::Button>()->onClick.add(On(*item, &Items::OnItemClick));
    eng::Image* picture = eng::ui::image(card, "img", Layout::stretch(16), Color::white());
    item->img = picture->node();

    eng::Image* veil = eng::ui::image(card, "objLock", Layout::stretch(16), kVeil);
    veil->cornerRadius = 20;
    // The lock in the middle, and the level that opens the entry on a tag across the top.
    Picture(*veil->node(), "Icon", {{0.5f, 0.48f}, {0.5f, 0.48f}, {0.5f, 0.5f}, {96, 96}, {}}, Glyph::kLock);
    eng::Node& tag =
        *Plate(*veil->node(), "Tag", {{0, 0}, {1, 0}, {0.5f, 0}, {-20, 60}, {0, 10}}, kTag, kTag, kTag, 30)
             ->node();
    eng::Label* level = Text(tag, "txtLevel", Layout::stretch(12, 0, 12, 4), "", 36, Look::kInk, true);
    level->wordWrap = false;
    level->node()->add<StringMultiLang>("G_Level", std::vector<Paramater>{}, TypeStringMulti::Normal,
                                        "Level /s/");
    item->objLock = veil->node();

    // A child of the card, not of the veil, so lock and button are switched separately: an entry
    // waiting for its level shows the lock alone.
    eng::Node& buy =
        *Plate(card, "objBtnBuy", {{0, 1}, {1, 1}, {0.5f, 1}, {-36, 84}, {0, -20}},
               Color::rgba255(255, 216, 110), Color::rgba255(243, 166, 38), Color::rgba255(176, 104, 18), 44)
             ->node();
    buy.add<eng::Button>()->onClick.add(On(*item, &Items::OnBuyClick));
    eng::Image* icon =
        eng::ui::image(buy, "iconCurency", Layout::at({0, 0.5f}, {58, 58}, {16, 0}), Color::white());
    icon->preserveAspect = true;
    item->iconCurency = icon->node();
    eng::Label* value = Text(buy, "txtValueBuy", Layout::stretch(78, 0, 16, 4), "0", 42, kPriceInk, true);
    value->wordWrap = false;
    item->txtValueBuy = value->node();
    item->objBtnBuy = &buy;

    // Made last and on the cell, so that it lies over the card; the offset carries it 14 past the
    // top right corner.
    item->objCheck =
        Picture(*cell, "objCheck", Layout::at({1, 0}, {76, 76}, {14, -14}), Glyph::kCheck)->node();
    return item;
}
