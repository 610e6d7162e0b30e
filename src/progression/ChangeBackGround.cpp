/*
 * Puts the picture of the profile's background on an Image or a Sprite. Start, a change event and
 * a return from hiding all lead to OnChangeBackGround, which finds the picture and hands it to
 * Show. With letGoWhileHidden set, stale_ carries the need to reload from the time the view is
 * hidden to onEnable.
 */
#include "progression/ChangeBackGround.h"

#include "board/ResourceHelper.h"
#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifetime.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"
#include "platform/ui/Image.h"
#include "profile/ControlPlayerUser.h"

namespace {

bool Exists(const std::string& path) {
    const eng::AssetStore* assets = eng::Engine::current().assets.get();
    return assets && assets->exists(path);
}

}  // namespace

eng::Rect ChangeBackGround::CoverSource(eng::Vec2 size, eng::Vec2 box) {
    if (size.x <= 0 || size.y <= 0 || box.x <= 0 || box.y <= 0) return {};
    const float aspect = box.x / box.y;
    // Wider than the box, so the sides are cut: 1000 x 500 for a square box gives w = 500 and x =
    // 250. Otherwise top and bottom are cut: 500 x 1000 for a 2:1 box gives h = 250 and y = 375.
    if (size.x / size.y > aspect) {
        const float w = size.y * aspect;
        return {(size.x - w) / 2, 0, w, size.y};
    }
    const float h = size.x / aspect;
    return {0, (size.y - h) / 2, size.x, h};
}

std::string ChangeBackGround::PicturePath(int id) {
    return "background/BG_" + std::to_string(id);
}

void ChangeBackGround::start() {
    started_ = true;
    // The hub outlives the view: the handler checks that the view still exists.
    GameEvent::Instance()->OnBackGroundChange.add([this, life = node()->watch()] {
        if (!eng::expired(life)) OnChangeBackGround();
    });
    OnChangeBackGround();
}

void ChangeBackGround::onEnable() {
    // Before start there is nothing to restore, as start shows the picture itself.
    if (started_ && stale_) OnChangeBackGround();
}

void ChangeBackGround::onDisable() {
    if (!letGoWhileHidden) return;
    Show(nullptr);
    stale_ = true;
}

void ChangeBackGround::OnChangeBackGround() {
    // A change heard while hidden is only noted, so no texture is loaded for a page out of sight.
    if (letGoWhileHidden && !node()->activeInHierarchy()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    eng::Engine& engine = eng::Engine::current();
    const int id = ControlPlayerUser::Instance ? ControlPlayerUser::Instance->player.backGroundID : 0;
    std::string path = PicturePath(id);
    if (!Exists(path)) {
        engine.log.info("null");
        // A view with nothing to keep (a profile naming a background this build lacks) shows the catalogue's
        // first background rather than none.
        const ResourceHelper* resources = ResourceHelper::Instance;
        if (HasPicture() || !resources || resources->themeAsset.bgPreview.empty()) return;
        path = PicturePath(resources->themeAsset.bgPreview.front().id);
        if (!Exists(path)) return;
    }
    if (eng::Renderer* renderer = engine.renderer.get()) Show(renderer->textures().asset(path));
}

bool ChangeBackGround::HasPicture() const {
    const eng::Node* n = imgBackGround.get();
    if (!n) return false;
    if (const auto* img = n->get<eng::Image>()) return img->texture != nullptr;
    if (const auto* sprite = n->get<eng::Sprite>()) return sprite->texture != nullptr;
    return false;
}

void ChangeBackGround::Show(const eng::TexturePtr& picture) {
    eng::Node* n = imgBackGround.get();
    if (!n) return;
    if (auto* img = n->get<eng::Image>()) {
        img->texture = picture;
    } else if (auto* sprite = n->get<eng::Sprite>()) {
        sprite->texture = picture;
        // The cut depends on the picture's size, so it is worked out anew for each picture; an
        // Image gets no cut here.
        sprite->source = picture ? CoverSource(picture->size(), sprite->size) : eng::Rect{};
    }
}
