/*
 * Gives scripts the tapcard command and fills the dump with the game's state. Both read the game's
 * live objects at the moment they are called and allow for one that does not exist: the command
 * throws a CommandError, while a dump member answers with a default, or with null, which makes
 * Driver::dump leave it out. Registration must come before the driver is constructed, since its
 * constructor collects the commands.
 */
#include "app/GameCommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/Registry.h"
#include "board/CardView.h"
#include "board/LoadData.h"
#include "editor/CreateMapManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/storage/Json.h"
#include "platform/ui/Controls.h"
#include "profile/ControlPlayerUser.h"
#include "services/Analytics.h"
#include "services/AppLovinAdsManager.h"
#include "shell/UICanvas.h"
#include "shell/kit/PanelChain.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;

// Every control shown on a canvas, by node path: its bounding box on the 1080 x 1920 canvas and whether it
// takes a press now. A driver outside the program (the browser's smoke test) taps these rectangles.
void addShownControls(const eng::Node& node, Json& out) {
    // An inactive node ends the walk of its branch, since nothing beneath it can be shown either.
    if (!node.activeInHierarchy()) return;
    const auto* control = node.get<eng::Control>();
    const auto* layout = node.get<eng::RectTransform>();
    // A control without a RectTransform has no rectangle to tap and is left out, but its children
    // are still visited.
    if (control && layout) {
        const eng::Rect r = layout->canvasRect();
        // The path is the key, so of two shown controls with the same path only the later one
        // visited remains.
        out[node.path()] = Json{{"x", eng::jsonFloat(r.x)},
                                {"y", eng::jsonFloat(r.y)},
                                {"w", eng::jsonFloat(r.w)},
                                {"h", eng::jsonFloat(r.h)},
                                {"interactable", control->isInteractable()}};
    }
    for (const eng::NodePtr& child : node.children()) addShownControls(*child, out);
}
}  // namespace

// The checks go from the model to the view to the drawn body, so the message tells how far the
// card got. Unlike Driver::tap, the command runs no frame itself; a script has to wait for
// whatever later frames bring.
void addGameCommands(Registry& registry) {
    registry.addCommand({"tapcard", "tapcard ID", {Arg::Index}, [](Driver&, const ScriptLine& line) {
                             // Arg::Index keeps the id within an int.
                             const int id = static_cast<int>(line.integer(0));
                             const std::string card = "card " + std::to_string(id);
                             LoadData* controller = LoadData::Instance;
                             if (!controller) throw CommandError("there is no board");
                             const std::vector<CardData>& cards = controller->gameModel.gameBroad.listCard;
                             // With ten cards numbered 0 to 9, tapcard 10 stops here and names the
                             // range 0 to 9. An empty board gets its own message, which keeps
                             // size() - 1 from wrapping round.
                             if (std::none_of(cards.begin(), cards.end(),
                                              [id](const CardData& c) { return c.uniqueId == id; }))
                                 throw CommandError(cards.empty() ? "the board has no cards"
                                                                  : "there is no " + card +
                                                                        ": the board's cards are 0 to " +
                                                                        std::to_string(cards.size() - 1));
                             const auto it = controller->cardViews.find(id);
                             if (it == controller->cardViews.end()) throw CommandError(card + " has no view");
                             CardView* view = it->second;
                             // A card scaled to zero width, or to a negative one, is refused like
                             // an inactive one.
                             if (!view->node()->activeInHierarchy() || view->node()->worldScale().x <= 0)
                                 throw CommandError(card + " is not drawn");
                             // A body that is hidden, has no tap area or that no camera draws cannot be
                             // touched.
                             if (eng::Engine::current().input->tapSprite(*view->baseView).target ==
                                 eng::TapResult::Target::Nothing)
                                 throw CommandError(card + " is not drawn");
                         }});
}

// Driver::dump places these by kDumpOrder, not by the order here; controls and panelStates are not
// in that list, so they come after log.
void addGameDumpMembers(Registry& registry) {
    // The editor is tested first, so it is named even when a UICanvas exists as well.
    registry.addDumpMember("screen", [](Driver&) {
        if (CreateMapManager::Instance) return Json("editor");
        UICanvas* ui = UICanvas::Instance;
        return Json(!ui ? "loading" : ui->IsPlayScreen() ? "play" : "home");
    });
    // Without a UICanvas the list is empty but stays in the dump, whereas panelStates is then null
    // and left out.
    registry.addDumpMember("panels", [](Driver&) {
        Json panels = Json::array();
        if (UICanvas::Instance)
            for (const std::string& name : PanelChain::VisiblePanels()) panels.push_back(name);
        return panels;
    });
    registry.addDumpMember("controls", [](Driver&) {
        Json controls = Json::object();
        for (const eng::Node* scene : eng::Engine::current().scenes.scenes())
            addShownControls(*scene, controls);
        return controls;
    });
    registry.addDumpMember("panelStates",
                           [](Driver&) { return UICanvas::Instance ? PanelChain::PanelStates() : Json(); });
    registry.addDumpMember("profile", [](Driver&) {
        return ControlPlayerUser::Instance ? eng::toJson(ControlPlayerUser::Instance->player) : Json();
    });
    registry.addDumpMember(
        "game", [](Driver&) { return LoadData::Instance ? LoadData::Instance->DumpState() : Json(); });
    registry.addDumpMember("analytics", [](Driver&) {
        Json events = Json::array();
        if (Analytics::Instance)
            for (const Analytics::SentEvent& e : Analytics::Instance->sent) {
                // Made an object at once, so an event without parameters is written as {} and not
                // as null.
                Json params = Json::object();
                for (const auto& [name, value] : e.params) params[name] = value;
                events.push_back(Json{{"name", e.name}, {"params", std::move(params)}});
            }
        return events;
    });
    registry.addDumpMember("ads", [](Driver&) {
        // The dump looks without creating: no manager, no member.
        auto* ads = eng::Engine::current().scenes.findBehaviour<AppLovinAdsManager>();
        return ads ? ads->DumpState() : Json();
    });
}

}  // namespace app
