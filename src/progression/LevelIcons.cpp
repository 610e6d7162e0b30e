/*
 * Answers requests for level pictures from the assets, from those already drawn, or from a queue
 * worked off one per frame. Request fills the queue, Schedule keeps a single deferred call pending
 * while something waits, and DrawNext picks a request and passes Draw's result to its callback.
 */
#include "progression/LevelIcons.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "board/LevelIcon.h"
#include "platform/core/Engine.h"
#include "progression/PackCatalogue.h"

LevelIcons::LevelIcons() = default;

LevelIcons::~LevelIcons() {
    // Ends the watch given to eng::after, so a call still pending does not run on a destroyed
    // object.
    life_.kill();
}

void LevelIcons::Request(int level, Show show, eng::Watch asker) {
    if (eng::TexturePtr picture = PackCatalogue::Picture(kFolder + std::to_string(level))) {
        show(std::move(picture));
        return;
    }
    for (const Kept& k : kept_)
        if (k.level == level) {
            show(k.texture);
            return;
        }
    if (broken_) {
        show(nullptr);
        return;
    }
    waiting_.push_back({level, std::move(show), std::move(asker)});
    Schedule();
}

void LevelIcons::Cancel() {
    waiting_.clear();
}

void LevelIcons::Schedule() {
    if (scheduled_ || waiting_.empty()) return;
    scheduled_ = true;
    eng::after(0,
               [this] {
                   // Cleared before drawing, because a show callback may call Request, which must
                   // be able to schedule again.
                   scheduled_ = false;
                   DrawNext();
                   Schedule();
               },
               {life_.watch()});
}

void LevelIcons::DrawNext() {
    std::erase_if(waiting_, [](const Waiting& w) { return eng::expired(w.asker); });
    if (waiting_.empty()) return;
    // With focus_ at 10 and levels 7, 12 and 14 waiting, 12 is drawn first; on a tie the earlier
    // request wins.
    const auto next =
        std::min_element(waiting_.begin(), waiting_.end(), [this](const Waiting& a, const Waiting& b) {
            return std::abs(a.level - focus_) < std::abs(b.level - focus_);
        });
    // Taken out of the queue before show runs, since the callback may change waiting_ and
    // invalidate the iterator.
    Waiting chosen = std::move(*next);
    waiting_.erase(next);
    chosen.show(Draw(chosen.level));
}

eng::TexturePtr LevelIcons::Draw(int level) {
    if (broken_) return nullptr;
    try {
        if (!painter_) painter_ = std::make_unique<LevelIcon::Painter>();
    } catch (const LevelIcon::Failure& e) {
        eng::log().error(std::string("level icons cannot be drawn: ") + e.what());
        broken_ = true;
        return nullptr;
    }
    eng::TexturePtr icon;
    try {
        icon = LevelIcon::ToTexture(painter_->DrawLevel(level), "level icon " + std::to_string(level));
    } catch (const LevelIcon::Failure& e) {
        eng::log().error("level " + std::to_string(level) + "'s icon cannot be drawn: " + e.what());
    }
    // A failed level is kept as null too, so asking again does not retry it while it stays in
    // kept_.
    kept_.push_back({level, icon});
    if (kept_.size() > kKept) kept_.pop_front();
    return icon;
}
