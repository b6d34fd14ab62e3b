/*
 * Lists outfits as cells and carries out what a tap on one means. Awake collects the outfit
 * indexes once, Init shows the window and fills the grid through the shared refresh helper, and
 * each cell's tap comes back to RefreshDressByItem. That method equips, charges, requests a video
 * or shows a hint, then refreshes the cells so that their marks and prices match the player's
 * data. IsClick blocks taps while a video is pending, and other screens are told of changes
 * through MsgHandle.
 */
#include "screens/NewDressUpView.h"

#include <charconv>
#include <string>

#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/StaticUtils.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/ViewItemRefreshHelper.h"
#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/world/Animator.h"
#include "screens/GoldView.h"
#include "screens/HomeView.h"
#include "screens/NewDressUpItem.h"
#include "screens/PopupNodes.h"
#include "services/AdsManager.h"

using MiniFramework::MsgHandle;

namespace {

constexpr const char* kName = "NewDressUpView";
constexpr const char* kTooOften = "10000";
constexpr const char* kVideoUnfinished = "10026";
constexpr const char* kNotEnoughMoney = "10032";
constexpr const char* kFromAFloor = "10044";
constexpr const char* kFromASideStory = "10055";
// How the outfit was got, as the skin event reports it.
constexpr int kGotForCoins = 1;
constexpr int kGotForVideo = 2;

void Toast(const char* key) {
    MessageBox::Create(Common::GetString(key));
}

// The outfit index of a row; false (logged) for a key that is not one.
bool OutfitIndex(const DressUpItemTemplate& row, int& index) {
    const std::string& key = row.key;
    // The whole key has to be a decimal number: "7" gives 7, while "7b" or an empty key is logged
    // and refused. The caller uses index only when this returns true.
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (ec == std::errc() && end == key.data() + key.size()) return true;
    engine::Debug::LogError(std::string(kName) + ": outfit key '" + key + "' is not a number");
    return false;
}

}  // namespace

std::string NewDressUpView::NewSkinKey(int index) {
    return "NewSkin" + std::to_string(index);
}

void NewDressUpView::Awake() {
    engine::Transform* root = transform();
    Ani = popupnodes::Part<engine::Animator>(root, kFigurePath, kName);
    ItemNode = popupnodes::Node(root, "DressNode/DressTypeScrollView/Viewport/Content", kName);
    popupnodes::OnTap(popupnodes::Node(root, "DressNode/CloseBtn", kName), [this] { OnClose(); });
    DressUpItem = engine::Resources::Load<engine::Template>(kItemPath);
    if (!DressUpItem) engine::Debug::LogError(std::string(kName) + ": no cell template " + kItemPath);

    // Side-story outfits are prizes: only the ones already won are shown.
    UserData& user = UserData::Single();
    Indexlist.clear();
    for (const auto& [key, row] : DressUpItemTemplate::Dic()) {
        int index = 0;
        if (!OutfitIndex(row, index)) continue;
        // Outfits of every other type are listed whether owned or not, so they can be bought or
        // show where they come from.
        if (row.BuyType != kSideStory || user.NewCheckIsOwn(index)) Indexlist.push_back(index);
    }
}

void NewDressUpView::OnDestroy() {
    ItemList.clear();
    BaseView::OnDestroy();
}

void NewDressUpView::Init(const ViewArgs&) {
    BaseView::Init({});
    // This false is paired with the true that OnClose sends for the same slot.
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, kCrossSlot, false);
    if (engine::Animator* ani = Ani.Get()) ani->SetLayerWeight(kFaceLayer, 1);
    // The counter stays in sight above the wardrobe's full-screen backdrop.
    GoldView::Show();
    // The last sibling is drawn over the others under the same parent.
    if (GoldView* gold = GoldView::ins.Get()) gold->transform()->SetAsLastSibling();
    RefreshItem();
}

void NewDressUpView::RefreshItem() {
    ViewItemRefreshHelper::RefreshItem<NewDressUpItem, int>(
        ItemList, Indexlist, [this](const int& index) { GenerateDressItem(index); },
        [this](NewDressUpItem* cell, const int& index) { RefreshDressItem(cell, index); });
}

void NewDressUpView::GenerateDressItem(int index) {
    if (!DressUpItem || !ItemNode) return;
    engine::GameObject* go = engine::Instantiate(DressUpItem, ItemNode.Get());
    if (!go) return;
    go->name = std::to_string(index);
    go->transform()->SetLocalScale({1, 1, 1});
    NewDressUpItem* item = go->GetComponent<NewDressUpItem>();
    if (!item) {
        engine::Debug::LogError(std::string(kName) +
                                ": the cell template has no NewDressUpItem: " + kItemPath);
        return;
    }
    // The cell is listed before SetData runs, so one whose data is refused still keeps its place
    // in the list.
    ItemList.push_back(item);
    item->SetData({this, index});
}

void NewDressUpView::RefreshDressItem(IBaseItem* cell, int index) {
    if (cell) cell->Refresh({index});
}

void NewDressUpView::RefreshDressByItem(const DressUpItemTemplate* row) {
    // The check comes first, so that nothing can be equipped or bought while a video is pending,
    // not even an outfit already owned.
    if (IsClick) {
        Toast(kTooOften);
        return;
    }
    int index = 0;
    // The null test has to come before the row is dereferenced.
    if (!row || !OutfitIndex(*row, index)) {
        engine::Debug::LogError(std::string(kName) + ": a cell without an outfit was tapped");
        return;
    }
    UserData& user = UserData::Single();
    MsgHandle& bus = MsgHandle::Instance();
    if (user.NewCheckIsOwn(index)) {
        user.SetEquipDressIndex(index);
        // The choice is saved before the other screens are told of the new skin.
        user.SaveNewDressInfo();
        bus.Dispatcher(Define::Msg::CHANGE_SKIN, index);
        PlayAni(kPleasedState);
        bus.Dispatcher(Define::Msg::SHOW_DRESS_EFF, kEffectLayer);
        if (row->BuyType == kSideStory) engine::PlayerPrefs::SetInt(NewSkinKey(index), 1);
    } else {
        switch (row->BuyType) {
            case kForCoins:
                // Leaving here skips the refresh at the end, since neither gold nor ownership has
                // changed.
                if (user.Gold() < row->productPrice) {
                    ShowCoinNotEnough();
                    return;
                }
                // With 500 gold and a price of 300, 200 is left. The counter is told at once,
                // before the outfit is granted.
                user.SetGold(user.Gold() - row->productPrice);
                bus.Dispatcher(Define::Msg::REFRESH_GOLD);
                Granted(*row, index, kGotForCoins);
                break;
            case kForVideo:
                // RequestVideo refreshes the grid itself once the reward is given, because the
                // refresh below can run before the video has ended.
                RequestVideo(row, index);
                break;
            case kFloorBonus:
                Toast(kFromAFloor);
                break;
            case kSideStory:
                Toast(kFromASideStory);
                break;
            default:
                break;
        }
    }
    // All cells are refreshed, not just the tapped one: the worn mark has to leave the old cell,
    // and a purchase can make other prices unaffordable.
    RefreshItem();
}

void NewDressUpView::Granted(const DressUpItemTemplate& row, int index, int getType) {
    UserData& user = UserData::Single();
    user.NewUnlock(index);
    user.SendGetSkin(row.key, getType, UserData::SkinSource::DRESSUP);
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SKIN, index);
    PlayAni(kPleasedState);
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_DRESS_EFF, kEffectLayer);
}

void NewDressUpView::RequestVideo(const DressUpItemTemplate* row, int index) {
    // The flag is set before the request, so an outcome that is delivered at once clears it last
    // and taps are not left blocked.
    IsClick = true;
    engine::Ref<NewDressUpView> self(this);
    // A watched video pays even when the wardrobe is gone by its end; only the showing needs the screen.
    auto outcome = [self, row, index](bool rewarded) {
        // The view is looked up when the video ends, since it may have been destroyed meanwhile.
        // The row is held as a plain pointer, so it has to outlive the video.
        NewDressUpView* view = self.Get();
        if (!rewarded) {
            Toast(kVideoUnfinished);
            if (view) view->IsClick = false;
            return;
        }
        // Without the view, the unlock, the report and the skin message still happen; the figure's
        // animation, the effect and the grid refresh are left out.
        if (!view) {
            UserData::Single().NewUnlock(index);
            UserData::Single().SendGetSkin(row->key, kGotForVideo, UserData::SkinSource::DRESSUP);
            MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SKIN, index);
            return;
        }
        // Taps are allowed again before the grid is redrawn.
        view->IsClick = false;
        view->Granted(*row, index, kGotForVideo);
        view->RefreshItem();
    };
    // An audit package grants the outfit straight away, without an advert.
    if (Common::IsAuditPackage()) {
        outcome(true);
        return;
    }
    AdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::GetSkin_shop, outcome,
        [self] {
            // The advert service has told the player why.
            if (NewDressUpView* view = self.Get()) view->IsClick = false;
        },
        nullptr, true);
}

void NewDressUpView::PlayAni(const std::string& stateName) {
    // Stopping this view's coroutines drops delayed work from an earlier tap, so quick taps do not
    // stack their fades.
    StopAllCoroutines();
    engine::Animator* ani = Ani.Get();
    if (!ani) return;
    // The idle restarts from its beginning so that the fade sets out from a known pose. When the
    // idle itself is asked for, that restart is skipped.
    if (stateName != kIdleState) ani->Play(kIdleState, 0, 0);
    engine::Ref<engine::Animator> figure(ani);
    StaticUtils::DelayToDo(this, kCrossFadeDelay, [figure, stateName] {
        // The figure may be gone after the delay, so its reference is checked again.
        engine::Animator* a = figure.Get();
        if (!a) return;
        // The fade is a share of the state being left, as long as that state plays.
        const float seconds = kCrossFadeNormalized * a->GetCurrentAnimatorStateInfo(0).length;
        // For a state 2 seconds long, a share of 0.1 gives a fade of 0.2 seconds, starting 0.1
        // seconds after the restart.
        a->CrossFade(stateName, seconds, 0);
    });
}

void NewDressUpView::ShowCoinNotEnough() {
    Toast(kNotEnoughMoney);
}

void NewDressUpView::OnClose() {
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, kCrossSlot, true);
    // Clearing the flag keeps a pending video from blocking taps if this same view is shown again.
    IsClick = false;
    UIManager::CloseWindow<NewDressUpView>(true);
    UIManager::OpenWindow<HomeView>();
}
