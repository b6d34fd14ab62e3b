/*
 * Offers an outfit for a watched video and then leads on to the next reward of the same level.
 * Init keeps the outfit row and the level id from the arguments; OnChange runs the video and
 * grants the outfit, OnThanks declines it. Both ways end in CloseView, which closes this popup and
 * lets the level's table row decide what opens next. A tap lock, released by the video callbacks
 * or by a timer in Update, keeps a second video from starting.
 */
#include "screens/ChangeSkinView.h"

#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/PlayerDecorationInfo.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "data/tables/DressUpItemTemplate.h"
#include "data/tables/LevelResourceTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/NumberText.h"
#include "engine/resources/FieldVisitor.h"
#include "engine/world/Sprite.h"
#include "screens/ChangeFurnitureView.h"
#include "screens/HomeView.h"
#include "screens/OutfitReward.h"
#include "screens/RemunerationView.h"
#include "screens/ResultBView.h"
#include "screens/RigAttachmentChange2.h"
#include "services/AdsManager.h"

using MiniFramework::MsgHandle;

namespace {

engine::Transform* Child(engine::Transform* root, const char* path) {
    engine::Transform* child = root->Find(path);
    if (!child) engine::Debug::LogError(std::string("ChangeSkinView: no child ") + path);
    return child;
}

// The level is the second argument and must be stored as an int; a missing or differently typed
// one gives 0.
int LevelOf(const ViewArgs& args) {
    if (args.size() < 2) return 0;
    if (const int* id = std::any_cast<int>(&args[1])) return *id;
    return 0;
}

// Turns the row's text key into the number that the unlock and the messages take; -1 stands for a
// key that does not parse.
int OutfitIndex(const DressUpItemTemplate& row) {
    int index = 0;
    return engine::NumberText::TryParseInt(row.key, index) ? index : -1;
}

}  // namespace

void ChangeSkinView::Fields(engine::FieldVisitor& f) {
    f.Field("changeSkinId", changeSkinId);
}

void ChangeSkinView::Awake() {
    MiniFramework::API::HideNewCrossHop();
    if (engine::Transform* figure = Child(transform(), kFigure)) {
        rig = figure->gameObject()->GetComponent<RigAttachmentChange2>();
        if (!rig) engine::Debug::LogError("ChangeSkinView: the figure has no RigAttachmentChange2");
    }
    if (engine::Transform* item = Child(transform(), "item"))
        itemImg = item->gameObject()->GetComponent<engine::Image>();
    using Click = EventHandle::Click;
    if (engine::Transform* change = Child(transform(), "btns/Change"))
        EventHandle::RegistEvent<Click>(change, [this](engine::GameObject* go) { OnChange(go); });
    if (engine::Transform* no = Child(transform(), "btns/NoThanks"))
        EventHandle::RegistEvent<Click>(no, [this](engine::GameObject* go) { OnThanks(go); });
    Common::PlaySoundEffect(kShowSound);
    UserData::Single().SendNewOutfifYK(UserData::NewOutfif::Show);
    outfitreward::SpinGlow(transform()->Find("goldBg"), kGoldTurnSeconds);
}

void ChangeSkinView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    it = outfitreward::RowOf(args);
    CurrentLevelId = LevelOf(args);
    // The figure is hidden before the row is checked, so it stays out of sight on every path; the
    // outfit appears as a flat drawing instead.
    if (rig) rig->gameObject()->SetActive(false);
    if (!it) {
        engine::Debug::LogError("ChangeSkinView: opened without an outfit row");
        return;
    }
    auto sprite = Utils::GetSprite(it->Drawing);
    if (!sprite) engine::Debug::LogError("ChangeSkinView: no drawing UI/Texture/" + it->Drawing);
    if (!itemImg) return;
    itemImg->sprite = sprite;
    // Without its picture the image would be a blank white square.
    itemImg->SetEnabled(sprite != nullptr);
}

void ChangeSkinView::Update() {
    // Counts down in every frame, locked or not. Once below zero it clears the lock, so the button
    // recovers even if the video never reports back.
    time -= engine::Time::DeltaTime();
    if (time < 0) isClick = false;
}

void ChangeSkinView::OnChange(engine::GameObject*) {
    if (isClick) {
        MessageBox::Create(Common::GetString("10000"));
        return;
    }
    // The timer has to be refilled together with the flag. It is usually below zero by now, and
    // the next Update would otherwise undo the lock at once.
    time = kTapLockSeconds;
    isClick = true;
    UserData& user = UserData::Single();
    user.SendNewOutfifYK(UserData::NewOutfif::Reward);
    // Guards against the popup being destroyed while the video runs; the callbacks then do
    // nothing.
    engine::Ref<ChangeSkinView> self(this);
    AdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::GetSkin_levelEnd,
        [self](bool rewarded) {
            if (!self) return;
            // Released before the outcome is looked at, so that each of the exits below leaves the
            // button usable.
            self->isClick = false;
            if (!rewarded) {
                MessageBox::Create(Common::GetString("10026"));
                return;
            }
            if (!self->it) {
                engine::Debug::LogError("ChangeSkinView: a watched video with no outfit to grant");
                self->CloseView();
                return;
            }
            UserData& data = UserData::Single();
            const int index = OutfitIndex(*self->it);
            // Unlocked first, so that the handlers of the two messages find the outfit owned; the
            // reports follow, and closing comes last because it opens the next reward.
            data.NewUnlock(index);
            MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SKIN, index);
            MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_DRESS_EFF, kDressEffectLayer);
            data.SendGetSkin(self->it->key, 2, UserData::SkinSource::SETTLEMENT);
            data.SendNewOutfifYK(UserData::NewOutfif::RewardSuccess);
            self->CloseView();
        },
        [self] {
            if (self) self->isClick = false;
        },
        nullptr, true);
}

void ChangeSkinView::OnThanks(engine::GameObject*) {
    // Declining skips only the outfit: CloseView still offers the level's further reward.
    UserData::Single().SendNewOutfifYK(UserData::NewOutfif::NoThanks);
    CloseView();
}

void ChangeSkinView::CloseView() {
    // The destruction waits for the frame's end, so the popup's own fields still read here.
    UIManager::CloseWindow<ChangeSkinView>(true);
    ShowRemunerationOrFurnitureView();
}

// Opens at most one popup. GoldBonus 1 opens RemunerationView even if Bonus is 1 as well. With
// GoldBonus 0 and Bonus 1, furniture is offered, provided room_upgrade is not 0 and a piece is
// still unowned, an id of 0 meaning there is none.
void ChangeSkinView::ShowRemunerationOrFurnitureView() {
    const LevelResourceTemplate* level = LevelResourceTemplate::Tem(CurrentLevelId);
    if (!level) {
        engine::Debug::LogError("ChangeSkinView: level " + std::to_string(CurrentLevelId) +
                                " has no row in the level table");
        return;
    }
    if (level->GoldBonus == 1) {
        UIManager::OpenWindow<RemunerationView>(-1, {CurrentLevelId});
        return;
    }
    if (UserData::room_upgrade == 0 || level->Bonus != 1) return;
    const int id = UserData::Single().GetDecorationInfo().GetNextNotOwnFurnitureId();
    if (id != 0) UIManager::OpenWindow<ChangeFurnitureView>(-1, {id});
}

void ChangeSkinView::OnDestroy() {
    BaseView::OnDestroy();
    // Runs at the end of the frame, when CloseView may already have opened the next reward, so the
    // result screen gets its buttons back underneath it.
    if (ResultBView* win = UIManager::GetWindow<ResultBView>(); win && win->IsActive) win->ShowBtns(true);
}

void ChangeSkinView::OnHome() {
    // The flag is not cleared again in this code, so repeated taps leave for the home screen once.
    if (isClickHome) return;
    isClickHome = true;
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, true);
    // All windows are closed before HomeView opens; in the reverse order it would be closed with
    // them.
    UIManager::CloseAllWindows(false);
    UIManager::OpenWindow<HomeView>();
    if (Map* map = Map::Ins.Get()) map->Reset();
}

engine::Routine ChangeSkinView::DelayIns() {
    co_await engine::NextFrame{};
    // The rig is tested after the one-frame wait, as the figure may have been destroyed during it.
    if (rig) rig->ChangeAttachmentSlot(changeSkinId);
}
