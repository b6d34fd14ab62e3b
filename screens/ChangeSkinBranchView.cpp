/*
 * Shows an outfit and grants it at once, with no video or choice in between. Awake binds the
 * picture and button and starts the sound and glow; Init resolves the row from the arguments,
 * shows its icon, unlocks the outfit and tells the rest of the game. Closing leads to OnDestroy,
 * which gives the result screen its buttons back.
 */
#include "screens/ChangeSkinBranchView.h"

#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/NumberText.h"
#include "engine/world/Sprite.h"
#include "screens/OutfitReward.h"
#include "screens/ResultBranchView.h"

using MiniFramework::MsgHandle;


void ChangeSkinBranchView::Awake() {
    MiniFramework::API::HideNewCrossHop();
    if (engine::Transform* item = transform()->Find("item"))
        itemImg = item->gameObject()->GetComponent<engine::Image>();
    else
        engine::Debug::LogError("ChangeSkinBranchView: no child item");
    if (engine::Transform* change = transform()->Find("btns/Change"))
        EventHandle::RegistEvent<EventHandle::Click>(change,
                                                     [this](engine::GameObject* go) { OnChange(go); });
    else
        engine::Debug::LogError("ChangeSkinBranchView: no child btns/Change");
    Common::PlaySoundEffect(kShowSound);
    UserData::Single().SendNewOutfifYK(UserData::NewOutfif::Show);
    outfitreward::SpinGlow(transform()->Find("goldBg"), kGoldTurnSeconds);
}

void ChangeSkinBranchView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    // Without a row nothing is granted, but the button from Awake still closes the popup.
    it = outfitreward::RowOf(args);
    if (!it) {
        engine::Debug::LogError("ChangeSkinBranchView: opened without an outfit row");
        return;
    }
    auto sprite = Utils::GetSprite(it->Icon);
    if (!sprite) engine::Debug::LogError("ChangeSkinBranchView: no icon UI/Texture/" + it->Icon);
    if (itemImg) {
        itemImg->sprite = sprite;
        // A missing icon only hides the picture; the grant below goes ahead.
        itemImg->SetEnabled(sprite != nullptr);
    }
    int index = 0;
    // The key is needed in both forms: as a number for the unlock and the messages, as text for
    // the report. A key that does not parse stops here, before anything is unlocked.
    if (!engine::NumberText::TryParseInt(it->key, index)) {
        engine::Debug::LogError("ChangeSkinBranchView: the outfit row's key is not a number: " + it->key);
        return;
    }
    UserData& user = UserData::Single();
    // The unlock comes before CHANGE_SKIN, so that whoever handles the message finds the outfit
    // already owned.
    user.NewUnlock(index);
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SKIN, index);
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_DRESS_EFF, kDressEffectLayer);
    user.SendGetSkin(it->key, 2, UserData::SkinSource::SETTLEMENT);
    user.SendNewOutfifYK(UserData::NewOutfif::RewardSuccess);
}

void ChangeSkinBranchView::OnChange(engine::GameObject*) {
    UIManager::CloseWindow<ChangeSkinBranchView>(true);
}

void ChangeSkinBranchView::OnDestroy() {
    BaseView::OnDestroy();
    // Done on destruction rather than in OnChange, so the buttons return however the popup was
    // closed. If the result screen is absent or inactive, nothing happens.
    if (ResultBranchView* win = UIManager::GetWindow<ResultBranchView>(); win && win->IsActive)
        win->ShowBtns(true);
}

engine::Routine ChangeSkinBranchView::DelayIns() {
    co_await engine::NextFrame{};
}
