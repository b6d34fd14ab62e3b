/*
 * Picks the scene to show and switches to it, and passes consent and cross-promotion calls on to
 * their helpers. StartGame chooses between home, levels and the consent page, then goes through
 * LoadScene or LoadGDPR. Both close windows and reset the music before they ask the engine for the
 * scene, and a level left for the consent page is reported first. The state is static and outlives
 * scenes, so per-scene flags are cleared on the way.
 */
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
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "screens/DressSceneController.h"
#include "services/CrossPromoView.h"
#include "services/EventTrackingHelper.h"
#include "services/GDPRView.h"
#include "services/Gdpr.h"
#include "services/PellwickHelper.h"

namespace MiniFramework {

const char* API::SceneName(Scene scene) {
    return scene == Scene::DRESSSCENE ? "DressScene" : "GameScene";
}

void API::StartGame() {
    // Level 1001 itself still starts in the levels; 1002 is the first value that starts at home.
    Scene scene = UserData::Single().MaxUnlockLevel() > 1001 ? Scene::DRESSSCENE : Scene::GAMESCENE;
    if (!firstScene.empty()) {
        // Taken and emptied in one step, so a later StartGame goes back to the level rule.
        const std::string named = std::exchange(firstScene, std::string());
        if (named == "GDPR") {
            LoadGDPR();
            return;
        }
        // Any name other than "DressScene" or "GDPR" means the levels, even for a player who would
        // start at home.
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
    // Opened after the closing above, which could otherwise take the cover away again.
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
    // Closing spares a screen marked IsForever, so the mark must go first or the reminder would
    // stay over the consent page.
    if (GDPRView* tip = UIManager::GetWindow<GDPRView>()) tip->IsForever = false;
    UIManager::CloseAllWindows(true);
    Voice::ResetBgMusic();
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    const bool inLevel = active && active->Name() == SceneName(Scene::GAMESCENE);
    // A finished level has already reported its end when isGameover was set, so it is not reported
    // twice.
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

void API::ShowNewCrossForCenterBottomHop(int pos, engine::Transform* tran, engine::Transform* a,
                                         engine::Transform* b, engine::Transform* c) {
    if (UserData::Single().IsNoADS()) return;
    CrossPromoView* holder = CrossPromoView::_instance.Get();
    if (!holder) return;
    if (!holder->IsReady()) {
        engine::Debug::Log("----Cross Not Ready");
        UserData::SendCrossAdsYK(pos, 1);
        return;
    }
    if (!tran || !a || !b || !c) {
        engine::Debug::LogError("ShowNewCrossForCenterBottomHop: a place of the promotion is missing");
        return;
    }
    engine::Debug::Log("----Cross Is Show");
    UserData::SendCrossAdsYK(pos, 0);
    const engine::Camera* camera = UIManager::UiCamera();
    const engine::Vector2 centre = engine::WorldToScreenPoint(camera, tran->Position());
    const engine::Vector2 origin = engine::WorldToScreenPoint(camera, a->Position());
    const engine::Vector2 right = engine::WorldToScreenPoint(camera, b->Position());
    const engine::Vector2 up = engine::WorldToScreenPoint(camera, c->Position());
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // The view takes its centre as fractions of the screen and its size in pixels: a centre at x
    // 270 on a 1080 wide screen gives 0.25. A screen side of 0 gives 0 instead of a division by
    // zero.
    holder->Show(width > 0 ? centre.x / width : 0, height > 0 ? centre.y / height : 0,
                 engine::Vector2::Distance(origin, right), engine::Vector2::Distance(origin, up),
                 -tran->EulerAngles().z, false, "");
}

}  // namespace MiniFramework
