#include "MiniFramework/API.h"

#include <string>
#include <utility>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/BlackView.h"
#include "MiniFramework/GameLoad.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "screens/DressSceneController.h"
#include "services/EventTrackingHelper.h"
#include "services/GDPRView.h"
#include "services/Gdpr.h"
#include "services/PellwickHelper.h"

namespace MiniFramework {

const char* API::SceneName(Scene scene) {
    return scene == Scene::DRESSSCENE ? "DressScene" : "GameScene";
}

void API::StartGame() {
    Scene scene = UserData::Single().MaxUnlockLevel() > 1001 ? Scene::DRESSSCENE : Scene::GAMESCENE;
    if (!firstScene.empty()) {
        const std::string named = std::exchange(firstScene, std::string());
        if (named == "GDPR") {
            LoadGDPR();
            return;
        }
        scene = named == SceneName(Scene::DRESSSCENE) ? Scene::DRESSSCENE : Scene::GAMESCENE;
    }
    LoadScene(scene);
    if (Gdpr::IsEu() && (!Gdpr::GetChoose(Gdpr::ANALYTICS) || !Gdpr::GetChoose(Gdpr::ADVERTISING))) {
        GameLoad::isSHowGdprTip = true;
        // The window keeps itself open across the scene load just asked for.
        UIManager::OpenWindow<GDPRView>(-1, {});
    }
}

void API::LoadScene(Scene scene) {
    UIManager::CloseAllWindows(true);
    engine::Debug::Log(std::string("====================") +
                       (scene == Scene::DRESSSCENE ? "DRESSSCENE" : "GAMESCENE"));
    UIManager::OpenWindow<BlackView>(-1, {false});
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SCENE);
    DressSceneController::IsShowingEffect = false;
    UserData::IsRelife = false;
    Voice::ResetBgMusic();
    // Home ends a side story; the level scene keeps the mode its caller set.
    if (scene == Scene::DRESSSCENE) ActionMap::IsInBranch = false;
    engine::SceneManager::LoadScene(SceneName(scene));
}

void API::LoadGDPR() {
    if (GDPRView* tip = UIManager::GetWindow<GDPRView>()) tip->IsForever = false;
    UIManager::CloseAllWindows(true);
    Voice::ResetBgMusic();
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    const bool inLevel = active && active->Name() == SceneName(Scene::GAMESCENE);
    if (inLevel && !ActionMap::isGameover) {
        if (ActionMap::IsInBranch)
            UserData::Single().SendGameBranchEndYk(UserData::GameEndType::INTO_GDPR, false);
        else
            UserData::Single().SeneGameEndYk(UserData::GameEndType::INTO_GDPR, false);
    }
    engine::SceneManager::LoadScene("GDPR");
}

void API::GDPR_YK(int type, const std::string& text) {
    PellwickHelper::SetLevel(UserData::Single().MaxUnlockLevel());
    PellwickHelper::Track(PellwickHelper::YK_EVENT_GDPR, {type});
    EventTrackingHelper::TrackEvent(text);
}

void API::HideNewCrossHop() {
    if (links.hideCrossPromo) links.hideCrossPromo();
}

}  // namespace MiniFramework
