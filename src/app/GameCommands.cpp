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
#include "platform/storage/Json.h"
#include "profile/ControlPlayerUser.h"
#include "services/Analytics.h"
#include "services/AppLovinAdsManager.h"
#include "shell/UICanvas.h"
#include "shell/kit/PanelChain.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;
}  // namespace

void addGameCommands(Registry& registry) {
    registry.addCommand({"tapcard", "tapcard ID", {Arg::Index}, [](Driver&, const ScriptLine& line) {
                             // Arg::Index keeps the id within an int.
                             const int id = static_cast<int>(line.integer(0));
                             const std::string card = "card " + std::to_string(id);
                             LoadData* controller = LoadData::Instance;
                             if (!controller) throw CommandError("there is no board");
                             const std::vector<CardData>& cards = controller->gameModel.gameBroad.listCard;
                             if (std::none_of(cards.begin(), cards.end(),
                                              [id](const CardData& c) { return c.uniqueId == id; }))
                                 throw CommandError(cards.empty() ? "the board has no cards"
                                                                  : "there is no " + card +
                                                                        ": the board's cards are 0 to " +
                                                                        std::to_string(cards.size() - 1));
                             const auto it = controller->cardViews.find(id);
                             if (it == controller->cardViews.end()) throw CommandError(card + " has no view");
                             CardView* view = it->second;
                             if (!view->node()->activeInHierarchy() || view->node()->worldScale().x <= 0)
                                 throw CommandError(card + " is not drawn");
                             // A body that is hidden, has no tap area or that no camera draws cannot be
                             // touched.
                             if (eng::Engine::current().input->tapSprite(*view->baseView).target ==
                                 eng::TapResult::Target::Nothing)
                                 throw CommandError(card + " is not drawn");
                         }});
}

void addGameDumpMembers(Registry& registry) {
    registry.addDumpMember("screen", [](Driver&) {
        if (CreateMapManager::Instance) return Json("editor");
        UICanvas* ui = UICanvas::Instance;
        return Json(!ui ? "loading" : ui->IsPlayScreen() ? "play" : "home");
    });
    registry.addDumpMember("panels", [](Driver&) {
        Json panels = Json::array();
        if (UICanvas::Instance)
            for (const std::string& name : PanelChain::VisiblePanels()) panels.push_back(name);
        return panels;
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
