/*
 * Draws one cell of the level list and starts its level when tapped. SetData and Refresh take the
 * level id as the first argument and compare it with UserData to show the cell as locked, open or
 * current. OnClick repeats the lock check, then tests stamina and the stage, and hands over to a
 * start step that may run later, once the level's resources have been checked.
 */
#include "screens/LevelItem.h"

#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "screens/HomeView.h"
#include "screens/LevelView.h"
#include "screens/PopupNodes.h"

using MiniFramework::API;
using MiniFramework::MsgHandle;

namespace {
constexpr const char* kName = "LevelItem";

// The pointer form of any_cast gives null instead of throwing when the value is not an int, so a
// wrong type is logged and becomes 0, as does an empty list.
int LevelOf(const std::vector<std::any>& args) {
    if (args.empty()) return 0;
    if (const int* id = std::any_cast<int>(&args[0])) return *id;
    engine::Debug::LogError("LevelItem: the level id is not an int");
    return 0;
}
}  // namespace

void LevelItem::Awake() {
    engine::Transform* root = transform();
    NormalIcon = popupnodes::Node(root, "Normal", kName);
    NameTxt = popupnodes::Part<engine::Text>(root, "Name", kName);
    CurrentIcon = popupnodes::Node(root, "Current", kName);
    LockIcon = popupnodes::Node(root, "Lock", kName);
    EventHandle::RegistEvent<EventHandle::Click>(root, [this](engine::GameObject* go) { OnClick(go); });
}

void LevelItem::SetData(const std::vector<std::any>& args) {
    Refresh(args);
}

void LevelItem::Refresh(const std::vector<std::any>& args) {
    Index = LevelOf(args);
    UserData& user = UserData::Single();
    engine::Transform* name = NameTxt ? NameTxt->transform() : nullptr;
    // Runs before the new state is chosen, so a cell that is still current ends up with one pulse,
    // not a second on top of the first.
    StopPulse();
    if (Index > user.MaxUnlockLevel()) {
        popupnodes::SetShown(NormalIcon.Get(), false);
        popupnodes::SetShown(CurrentIcon.Get(), false);
        popupnodes::SetShown(name, false);
        popupnodes::SetShown(LockIcon.Get(), true);
    } else {
        popupnodes::SetShown(LockIcon.Get(), false);
        const bool current = Index == user.CurrLevel();
        popupnodes::SetShown(NormalIcon.Get(), !current);
        popupnodes::SetShown(CurrentIcon.Get(), current);
        if (current) {
            engine::DOScale(transform(), kPulseScale, kPulseSeconds).SetLoops(-1, engine::LoopType::Yoyo);
            pulsing_ = true;
        }
        popupnodes::SetShown(name, true);
        // Id 1005 is shown as 5.
        if (NameTxt) NameTxt->SetText(std::to_string(Index - 1000));
    }
    gameObject()->SetActive(true);
}

// A cell that was current once keeps no pulse, and no grown scale, after the current level moved.
void LevelItem::StopPulse() {
    if (!pulsing_) return;
    engine::DOKill(transform());
    transform()->SetLocalScale({1, 1, 1});
    pulsing_ = false;
}

void LevelItem::Hide() {
    StopPulse();
    gameObject()->SetActive(false);
}

void LevelItem::OnClick(engine::GameObject*) {
    if (starting_) return;
    UserData& user = UserData::Single();
    if (Index > user.MaxUnlockLevel()) {
        MessageBox::Create(Common::GetString("10016"));
        return;
    }
    if (UserData::stamina_cooldown == 1 && CooldownManager::CheckStaminaEmpty()) {
        // Must be raised before the home screen opens, because HomeView::Init reads it to show the
        // refill tip. The list closes first, as BackFromList expects.
        CooldownManager::NeedShowSupplementTip = true;
        UIManager::CloseWindow<LevelView>(false);
        HomeView::BackFromList(LevelView::kCrossSlot);
        return;
    }
    // A level whose stage is not shipped would open an empty scene with no way back.
    if (!Map::HasStageOrSayComingSoon(Index)) return;
    // The id is copied because start may run after this cell has been given another level or
    // destroyed; the player still gets the level that was tapped.
    const int id = Index;
    engine::Ref<LevelItem> self(this);
    auto start = [id, self](bool present) {
        if (!present) return;
        // From here on further taps on this cell are ignored while the scene loads.
        if (LevelItem* cell = self.Get()) cell->starting_ = true;
        UserData& data = UserData::Single();
        // The level and its story are set before the reports and the scene load.
        data.SetCurrLevel(id);
        data.InitRandomStory();
        MsgHandle& messages = MsgHandle::Instance();
        messages.Dispatcher(Define::Msg::GAME_START_YK_TAG, UserData::GameStartType::LEVEL_SELECT);
        messages.Dispatcher(Define::Msg::HOME_CROSS, LevelView::kCrossSlot, true);
        data.SendGameStartYk(0);
        API::LoadScene(API::Scene::GAMESCENE);
    };
    // The home scene has no level engine; the check answers yes there as everywhere.
    if (Map* map = Map::Ins.Get())
        map->CheckAndLoadRes(id, start);
    else
        start(true);
}
