/*
 * Builds a JSON snapshot of the controller without changing it. The ordered JSON type keeps keys
 * in the order they are written here, and views come out by ascending id because cardViews is a
 * std::map, so two dumps can be compared line by line. Screen positions need the main camera and
 * are left out without one.
 */
#include <cmath>

#include "board/CardView.h"
#include "board/LoadData.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/storage/Json.h"

namespace {

using Json = nlohmann::ordered_json;

// Channels are scaled from 0..1 to 0..255 and rounded to the nearest integer: 0.5 gives 127.5 and
// so 128. Nothing is clamped, so 1.2 gives 306.
Json ColorJson(eng::Color c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return Json{{"r", byte(c.r)}, {"g", byte(c.g)}, {"b", byte(c.b)}, {"a", byte(c.a)}};
}

Json Number(float v) {
    return eng::jsonFloat(v);
}

}  // namespace

Json LoadData::DumpState() const {
    Json j = Json::object();
    j["currentPlaytime"] = Number(currentPlaytime);
    j["timeForThisRound"] = Number(timeForThisRound);
    j["currentStart"] = currentStart;
    j["isLoose"] = isLoose;
    j["isPauseRuntime"] = isPauseRuntime;
    j["numberTiles"] = numberTiles;
    j["numberReviveWatchAds"] = numberReviveWatchAds;
    j["numberWatchHint"] = numberWatchHint;
    j["numberWatchUndo"] = numberWatchUndo;
    j["numberWatchShuffle"] = numberWatchShuffle;
    j["lastTimefunction"] = Number(lastTimefunction);
    j["count"] = count;
    j["clickTutorialStep"] = clickTutorialStep;
    j["CurrentMapId"] = gameModel.CurrentMapId;
    j["listCard"] = gameModel.gameBroad.listCard;
    j["collectionTank"] = collectionTank;

    eng::Camera* camera = MainCamera();
    Json views = Json::array();
    for (const auto& [id, view] : cardViews) {
        Json v = Json::object();
        v["id"] = id;
        // Readers must treat rect as optional: it needs the camera and both corner nodes.
        if (camera && view->minPos && view->maxPos) {
            const eng::Vec2 a = camera->worldToCanvas(view->minPos->worldPosition());
            const eng::Vec2 b = camera->worldToCanvas(view->maxPos->worldPosition());
            // Taking minimum and absolute difference keeps the size positive whichever way the
            // canvas axes run: corners (100, 300) and (160, 220) give x 100, y 220, w 60, h 80.
            v["rect"] = Json{{"x", Number(std::min(a.x, b.x))},
                             {"y", Number(std::min(a.y, b.y))},
                             {"w", Number(std::abs(b.x - a.x))},
                             {"h", Number(std::abs(b.y - a.y))}};
        }
        v["tint"] = ColorJson(view->baseView->color);
        // World scale, so the parents' scale is included. Matching shrinks a card without erasing
        // its view, so a matched card can still be listed here, near or at 0.
        v["scale"] = Number(view->node()->worldScale().x);
        v["order"] = view->baseView->sortingOrder;
        v["isShowBytuto"] = view->isShowBytuto;
        views.push_back(std::move(v));
    }
    j["cardViews"] = std::move(views);
    if (camera) {
        const eng::Vec3 p = camera->node()->worldPosition();
        j["camera"] = Json{{"size", Number(camera->orthographicSize)},
                           {"position", Json{{"x", Number(p.x)}, {"y", Number(p.y)}}}};
    }
    return j;
}
