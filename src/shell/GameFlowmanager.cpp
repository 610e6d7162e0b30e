/*
 * Takes the program from the loading page to the home scene in one timed routine. The steps run in
 * order, with four seconds before the count and one after it, and the loading objects go last.
 */
#include "shell/GameFlowmanager.h"

#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "profile/ControlPlayerUser.h"
#include "shell/FixTimeGame.h"

void GameFlowmanager::start() {
    startRoutine(StartUp());
}

eng::Routine GameFlowmanager::StartUp() {
    node()->add<FixTimeGame>();
    // The profile owner's start-up chose the language; this run re-applies it to everything made since.
    MultiLang::Init();
    co_await eng::seconds(4);
    // Counted only after the first wait, so a run that ends sooner leaves the count as it was.
    if (ControlPlayerUser::Instance)
        ControlPlayerUser::Instance->player.showadsTime =
            PlayerUser::AddCapped(ControlPlayerUser::Instance->player.showadsTime, 1);
    else
        eng::log().error("GameFlowmanager: no profile owner, the start-up is not counted");
    co_await eng::seconds(1);
    auto& engine = eng::Engine::current();
    if (!engine.scenes.load(kHomeScene)) engine.log.error(std::string("no scene named ") + kHomeScene);
    DesTroyAfterLoading();
}

void GameFlowmanager::DesTroyAfterLoading() {
    // An object that is already gone gives null and is skipped.
    for (const eng::NodeRef& ref : loadingObjects)
        if (eng::Node* n = ref.get()) n->destroy();
}
