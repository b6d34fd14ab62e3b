#include "MiniFramework/API.h"

#include <string>

#include "MiniFramework/BlackView.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"

namespace MiniFramework {

const char* API::SceneName(Scene scene) { return scene == Scene::DRESSSCENE ? "DressScene" : "GameScene"; }

void API::StartGame() {
    LoadScene(UserData::Single().MaxUnlockLevel() > 1001 ? Scene::DRESSSCENE : Scene::GAMESCENE);
}

void API::LoadScene(Scene scene) {
    UIManager::CloseAllWindows(true);
    engine::Debug::Log(std::string("====================") +
                       (scene == Scene::DRESSSCENE ? "DRESSSCENE" : "GAMESCENE"));
    UIManager::OpenWindow<BlackView>(-1, {false});
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SCENE);
    UserData::IsRelife = false;
    Voice::ResetBgMusic();
    engine::SceneManager::LoadScene(SceneName(scene));
}

}  // namespace MiniFramework
