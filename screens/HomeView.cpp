/*
 * Runs the home screen: Awake looks up the child nodes, wires taps and toggles, subscribes to
 * three bus messages and decides which buttons this player and package get to see. The state
 * itself lives in UserData, CooldownManager and Voice; the view redraws from them when a refresh
 * or purchase message arrives, and Update keeps the countdown moving. Tap handlers lead to another
 * window or scene, or start an advert, a purchase or a link. Toggle and advert callbacks reach the
 * view through a Ref that reads as absent once it is destroyed, and OnDestroy undoes the
 * subscriptions and the endless tween.
 */
#include "screens/HomeView.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "MiniFramework/API.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/StaticUtils.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/LocalizatioTex.h"
#include "data/NCUtils.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "data/tables/CommonTemplate.h"
#include "data/tables/StoreTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/StringFormat.h"
#include "engine/platform/NativePlatform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "native/ZRNative.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "screens/GoldView.h"
#include "screens/LevelView.h"
#include "screens/NewDressUpView.h"
#include "screens/PopupNodes.h"
#include "screens/ShopView.h"
#include "screens/StaminaTipView.h"
#include "services/AdsManager.h"
#include "services/Gdpr.h"
#include "services/TopGdprTips.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

constexpr const char* kName = "HomeView";
// An id for Common::GetString, not the text itself.
constexpr const char* kShareText = "10025";
constexpr int kConsentSettingsPage = 3;

void Send(Define::Msg msg, bool flag) {
    MsgHandle::Instance().Dispatcher(msg, flag);
}
void SendCross(int slot, bool active) {
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, slot, active);
}

engine::Toggle* ToggleAt(engine::Transform* root, const std::string& path) {
    return popupnodes::Part<engine::Toggle>(root, path, kName);
}

}  // namespace

// Exactly 1 turns the rule on, while FurnishingOn below accepts any value other than 0.
bool HomeView::StaminaRuleOn() {
    return UserData::stamina_cooldown == 1;
}

bool HomeView::FurnishingOn() {
    return UserData::room_upgrade != 0;
}

// The whole cell must be a number: "1012" gives 1012, but "1012a", " 1012", an empty cell or a
// value too large for int falls through to the error. The fallback 0 makes a test such as
// maxUnlock >= UnlockLevel(key) pass for any non-negative level, so a broken row opens the feature
// rather than locking it.
int HomeView::UnlockLevel(const std::string& key) {
    const CommonTemplate* row = CommonTemplate::Tem(key);
    int value = 0;
    if (row) {
        const std::string& text = row->Value;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size()) return value;
    }
    engine::Debug::LogError(std::string(kName) + ": the common table has no level number under " + key);
    return 0;
}

void HomeView::Awake() {
    engine::Transform* root = transform();
    StartNode = popupnodes::Node(root, "Start", kName);
    levelTex = popupnodes::Part<engine::Text>(root, "LevelTex", kName);
    StaminaNode = popupnodes::Node(root, "StaminaNode", kName);
    StaminaCountTxt = popupnodes::Part<engine::Text>(root, "StaminaNode/StaminaCount", kName);
    StaminaCooldownTxt = popupnodes::Part<engine::Text>(root, "StaminaNode/StaminaCooldown", kName);
    FrameImg = popupnodes::Part<engine::Image>(root, "StaminaNode/BG/Frame", kName);
    SupplementStaminaButton = popupnodes::Node(root, "SupplementStaminaButton", kName);
    TipNode = popupnodes::Node(root, "Tip", kName);
    leftUp = popupnodes::Node(root, "LeftUp", kName);
    settingCon = popupnodes::Node(root, "SettingCon", kName);
    upCon = popupnodes::Node(root, "SettingCon/Up", kName);
    voiceToggle = ToggleAt(root, "SettingCon/Up/Voice");
    musicToggle = ToggleAt(root, "SettingCon/Up/Music");
    shakeToggle = ToggleAt(root, "SettingCon/Up/Snake");
    gdprToggle = ToggleAt(root, "SettingCon/Up/Gdpr");
    restoreToggle = popupnodes::Node(root, "SettingCon/Up/Restore", kName);
    ContactUsNode = popupnodes::Node(root, "SettingCon/ContactUs", kName);
    engine::Transform* plot = popupnodes::Node(root, "Plot", kName);
    BranchButton = popupnodes::Node(root, "Plot/Button", kName);
    BranchGuidNode = popupnodes::Node(root, "Plot/Guid", kName);
    BranchEffectNode = popupnodes::Node(root, "Plot/start", kName);
    ShopButton = popupnodes::Node(root, "Gift", kName);
    isNoADSBtn = popupnodes::Node(root, "NoAds", kName);
    dressBtn = popupnodes::Node(root, "DressButton", kName);
    DressRedPoint = popupnodes::Node(root, "DressButton/RedPoint", kName);
    DressNew = popupnodes::Node(root, "DressButton/New", kName);
    decorationBtn = popupnodes::Node(root, "DecorationButton", kName);
    DecorationRedPoint = popupnodes::Node(root, "DecorationButton/RedPoint", kName);
    DecorationGuidNode = popupnodes::Node(root, "DecorationButton/Guid", kName);
    levelBtn = popupnodes::Node(root, "Level", kName);
    oppo = popupnodes::Node(root, "Oppo", kName);

    const bool staminaRule = StaminaRuleOn();
    if (staminaRule && levelTex) {
        engine::Transform* tex = levelTex->transform();
        tex->SetLocalPosition(tex->LocalPosition() + engine::Vector3(0, kLevelTexLift, 0));
    }

    // One round is a 0.4 second shake and a 2 second pause, repeated without end. It never
    // finishes by itself, so the handle is kept for OnDestroy to kill.
    if (ShopButton) {
        engine::Transform* gift = ShopButton.Get();
        ShopBtnAnimation =
            engine::Tweens::Sequence()
                .Append(engine::DOShakeRotation(gift, 0.4f, engine::Vector3(10, 10, 10), 20, 50, false))
                .AppendInterval(2.0f)
                .SetLoops(-1, engine::LoopType::Incremental)
                .SetTarget(gift);
    }

    popupnodes::OnTap(popupnodes::Node(root, "ClickArea", kName), [this] { OnStartGame(); });
    popupnodes::OnTap(popupnodes::Node(root, "LeftUp/Setting", kName), [this] { OnSetting(); });
    popupnodes::OnTap(popupnodes::Node(root, "LeftUp/Rank", kName), [this] { OnRank(); });
    popupnodes::OnTap(popupnodes::Node(root, "LeftUp/Share", kName), [this] { OnShare(); });
    popupnodes::OnTap(levelBtn.Get(), [this] { OnLevel(); });
    popupnodes::OnTap(popupnodes::Node(root, "SettingCon/Close", kName), [this] { OnCloseSetting(); });
    popupnodes::OnTap(restoreToggle.Get(), [this] { OnRestore(); });
    popupnodes::OnTap(BranchButton.Get(), [this] { OnBranch(); });
    popupnodes::OnTap(ShopButton.Get(), [this] { OnShop(); });
    popupnodes::OnTap(isNoADSBtn.Get(), [this] { OnNoAds(); });
    popupnodes::OnTap(dressBtn.Get(), [this] { OnDress(); });
    popupnodes::OnTap(decorationBtn.Get(), [this] { OnDecoration(); });
    popupnodes::OnTap(SupplementStaminaButton.Get(), [this] { OnSupplementStamina(); });

    // With the rule off, OnRefreshStamina returns at once, so these two calls are what hide the
    // panel and the refill button. With it on, that method then narrows the button to the empty
    // state.
    popupnodes::SetShown(StaminaNode.Get(), staminaRule);
    popupnodes::SetShown(SupplementStaminaButton.Get(), staminaRule);

    const int maxUnlock = UserData::Single().MaxUnlockLevel();
    // Furnishing needs both the level and its switch; the wardrobe below needs the level alone.
    popupnodes::SetShown(decorationBtn.Get(),
                         maxUnlock >= UnlockLevel("Unlock_Decoration_Level") && FurnishingOn());
    popupnodes::SetShown(dressBtn.Get(), maxUnlock >= UnlockLevel("Unlock_Dress_Level"));
    popupnodes::SetShown(plot, false);

    if (engine::Transform* url = popupnodes::Node(root, "SettingCon/Url", kName)) {
        for (int i = 0; i < url->ChildCount(); ++i) {
            engine::Transform* link = url->GetChild(i);
            // The child's name is the key OnOpenUrl looks up, so renaming a node breaks its link.
            // The lambda takes its own copy because the tap comes long after this loop has ended.
            const std::string name = link->gameObject()->name;
            popupnodes::OnTap(link, [this, name] { OnOpenUrl(name); });
        }
    }

    // Each of these needs its matching Remove in OnDestroy; add or drop them in pairs.
    MsgHandle& bus = MsgHandle::Instance();
    bus.Add(Define::Msg::On_PAI_SUCCESS, GllobalDelegate<>(this, &HomeView::OnPAISuccess));
    bus.Add(Define::Msg::REFRESH_REDPOINT, GllobalDelegate<>(this, &HomeView::OnRefreshRedPoint));
    bus.Add(Define::Msg::REFRESH_STAMINA, GllobalDelegate<>(this, &HomeView::OnRefreshStamina));

    BindToggle(voiceToggle.Get(), &HomeView::OnVoice);
    BindToggle(musicToggle.Get(), &HomeView::OnMusic);
    BindToggle(shakeToggle.Get(), &HomeView::OnSnake);
    BindToggle(gdprToggle.Get(), &HomeView::OnGdpr);

    // Handlers first: a toggle that changes here brings its picture in line through its handler.
    if (musicToggle) musicToggle->SetIsOn(!Voice::GetMusic());
    // The toggles are inverted: on means the feature is off. With voice enabled GetVoice gives
    // true and the toggle is set to false; if that is a change, OnVoice(false) enables the
    // background and stores voice as true again, so the saved setting survives.
    if (voiceToggle) voiceToggle->SetIsOn(!Voice::GetVoice());
    if (shakeToggle) shakeToggle->SetIsOn(!UserData::Single().IsShake());

    RefreshLevel();
    OnRefreshStamina();

    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    if (shakeToggle && native.IsIPad()) shakeToggle->gameObject()->SetActive(false);

    // In these packages nothing can be bought here, so the store, no-ads and restore buttons go
    // whatever the player owns. Elsewhere the buttons follow the purchases: owning the bundle
    // hides both store and restore.
    if (Common::IsDomesticAdPackage() || Common::IsIapDisabled() || Common::IsAppStore_CN()) {
        popupnodes::SetShown(ShopButton.Get(), false);
        popupnodes::SetShown(isNoADSBtn.Get(), false);
        popupnodes::SetShown(restoreToggle.Get(), false);
    } else {
        popupnodes::SetShown(isNoADSBtn.Get(), !UserData::Single().IsNoADS());
        const bool bundleOwned = UserData::Single().CheckGiftPackageBought();
        popupnodes::SetShown(ShopButton.Get(), !bundleOwned);
        popupnodes::SetShown(restoreToggle.Get(), !bundleOwned);
        // Must come after the bundle check above, which may just have shown the restore button; on
        // Android it stays hidden either way.
        if (engine::Application::Platform() == engine::RuntimePlatform::Android)
            popupnodes::SetShown(restoreToggle.Get(), false);
    }

    // Moves the upper left buttons 85 units down to clear the notch. The shift is relative to the
    // current position, so it may run only once per built screen.
    if (leftUp && (native.IsIphoneXSeries() || native.IsAndroidNotchSupport()))
        leftUp->SetLocalPosition(leftUp->LocalPosition() - engine::Vector3(0, kNotchDrop, 0));

    // The domestic package loses sharing and ranking and shows the privacy toggle to everyone,
    // since OnGdpr opens a web page there. Other packages show it only where Gdpr::IsEu says so,
    // as it leads to the consent scene.
    if (Common::IsDomesticAdPackage()) {
        popupnodes::SetShown(popupnodes::Node(root, "LeftUp/Share", kName), false);
        popupnodes::SetShown(popupnodes::Node(root, "SettingCon/Tip", kName), false);
        popupnodes::SetShown(popupnodes::Node(root, "LeftUp/Rank", kName), false);
        if (upCon) upCon->SetLocalPosition(engine::Vector3(0, 0, 0));
        if (gdprToggle) gdprToggle->gameObject()->SetActive(true);
    } else if (gdprToggle) {
        gdprToggle->gameObject()->SetActive(Gdpr::IsEu());
    }

    popupnodes::SetShown(oppo.Get(), false);
    GoldView::Show();

    // The link row gives way to the contact entry and the tip. ContactUs and Tip are not touched
    // for other packages, which keep the state set in the template.
    if (Common::IsDomesticAdPackage()) {
        popupnodes::SetShown(popupnodes::Node(root, "SettingCon/Url", kName), false);
        popupnodes::SetShown(ContactUsNode.Get(), true);
        popupnodes::SetShown(TipNode.Get(), true);
    }
}

// The delegates are rebuilt from the same object and method as in Awake so that the bus can find
// them. The shake is killed here because its target, the store button, belongs to this screen.
void HomeView::OnDestroy() {
    MsgHandle& bus = MsgHandle::Instance();
    bus.Remove(Define::Msg::On_PAI_SUCCESS, GllobalDelegate<>(this, &HomeView::OnPAISuccess));
    bus.Remove(Define::Msg::REFRESH_REDPOINT, GllobalDelegate<>(this, &HomeView::OnRefreshRedPoint));
    bus.Remove(Define::Msg::REFRESH_STAMINA, GllobalDelegate<>(this, &HomeView::OnRefreshStamina));
    ShopBtnAnimation.Kill();
    BaseView::OnDestroy();
}

// One binder serves all four toggles by taking the handler as a member pointer. The lambda holds a
// Ref instead of this, so a change reported after the screen is destroyed does nothing.
void HomeView::BindToggle(engine::Toggle* toggle, void (HomeView::*handler)(bool)) {
    if (!toggle) return;
    engine::Ref<HomeView> self(this);
    toggle->onValueChanged.Add([self, handler](bool isOn) {
        if (HomeView* view = self.Get()) (view->*handler)(isOn);
    });
}

// Enables or disables just the Image component, so the Background node itself stays active. The
// argument is the state of the feature, the opposite of the toggle's isOn.
void HomeView::SetBackground(engine::Toggle* toggle, bool featureOn) {
    if (!toggle) return;
    engine::Transform* background = toggle->transform()->Find("Background");
    auto* image = background ? background->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (image)
        image->SetEnabled(featureOn);
    else
        engine::Debug::LogError(std::string(kName) + ": the toggle " + toggle->gameObject()->name +
                                " has no Background image");
}

// The incoming arguments are not used. NeedShowSupplementTip is raised by LevelItem when a level
// is tapped without stamina, so the player who is sent back here is met by the refill tip.
void HomeView::Init(const ViewArgs&) {
    BaseView::Init({});
    OnRefreshRedPoint();
    if (StaminaRuleOn() && CooldownManager::NeedShowSupplementTip)
        UIManager::OpenWindow<StaminaTipView>(-1, {});
}

// Leaves the settings slot on, as OnCloseSetting does, so closing the screen while the settings
// panel is open does not leave that slot switched off. The messages go out before the base class
// closes the view.
void HomeView::Close() {
    SendCross(kHomeSlot, false);
    SendCross(kSettingSlot, true);
    BaseView::Close();
}

void HomeView::Delay() {
    StaticUtils::DelayToDo(this, 1.0f, [] { UIManager::CloseWindow<HomeView>(false); });
}

void HomeView::RefreshLevel() {
    if (!levelTex) return;
    // Level ids start above 1000: id 1012 puts the number 12 into the text.
    LocalizatioTex::SetTex(levelTex.Get(),
                           engine::Format(Common::GetString("10037"), UserData::Single().CurrLevel() - 1000));
}

// The elapsed time is cut to whole seconds, which rounds the remainder up. With a cooldown of 300
// and 12.7 seconds elapsed, 300 - 12 leaves 288, shown as 04:48; at 299.5 elapsed it still reads
// 00:01.
std::string HomeView::CountdownText() const {
    const int secs = Define::Stamina_Cooldown - static_cast<int>(std::trunc(CooldownManager::CurrentAddTime));
    return engine::Format("{0:D2}:{1:D2}", secs / 60, secs % 60);
}

// Redraws the whole panel from CooldownManager; Awake calls it once and REFRESH_STAMINA calls it
// afterwards. With the rule off it leaves the start node and refill button alone.
void HomeView::OnRefreshStamina() {
    if (!StaminaRuleOn()) return;
    const int count = CooldownManager::CurrentStaminaCount;
    if (StaminaCountTxt)
        StaminaCountTxt->SetText(std::to_string(count) + "/" + std::to_string(Define::Stamina_Max));
    // The casts matter: 3 of 5 must fill 0.6 of the frame, while integer division would give 0.
    // The check on the maximum avoids dividing by zero.
    if (FrameImg && Define::Stamina_Max > 0)
        FrameImg->SetFillAmount(static_cast<float>(count) / static_cast<float>(Define::Stamina_Max));
    if (StaminaCooldownTxt) {
        if (CooldownManager::CheckStaminaFull())
            LocalizatioTex::SetTex(StaminaCooldownTxt.Get(), Common::GetString("10057"));
        else
            StaminaCooldownTxt->SetText(CountdownText());
    }
    // The start node and the refill button swap places: exactly one of them is meant to show while
    // the rule is on.
    const bool empty = CooldownManager::CheckStaminaEmpty();
    popupnodes::SetShown(SupplementStaminaButton.Get(), empty);
    popupnodes::SetShown(StartNode.Get(), !empty);
}

// Stops writing once stamina is full; otherwise the countdown would overwrite the full text that
// OnRefreshStamina put in the same label.
void HomeView::Update() {
    if (!StaminaRuleOn() || CooldownManager::CheckStaminaFull() || !StaminaCooldownTxt) return;
    StaminaCooldownTxt->SetText(CountdownText());
}

void HomeView::OnRefreshRedPoint() {
    UserData& user = UserData::Single();
    // The New badge takes precedence, so the wardrobe button never asks for both marks. The red
    // point checks run again on each REFRESH_REDPOINT.
    const bool dressNew = user.CheckDressNew();
    popupnodes::SetShown(DressNew.Get(), dressNew);
    popupnodes::SetShown(DressRedPoint.Get(), !dressNew && user.CheckDressRedPoint());
    popupnodes::SetShown(DecorationRedPoint.Get(), user.CheckDecorationRedPoint());
    RefreshGuideView();
}

// The decoration pointer needs the unlock level, an active guide and furnishing switched on.
// OnDecoration ends the guide, so a later refresh does not bring the pointer back.
void HomeView::RefreshGuideView() {
    UserData& user = UserData::Single();
    popupnodes::SetShown(DecorationGuidNode.Get(),
                         user.MaxUnlockLevel() >= UnlockLevel("Unlock_Decoration_Level") &&
                             user.GuideActive() && FurnishingOn());
    popupnodes::SetShown(BranchGuidNode.Get(), false);
}

void HomeView::OnStartGame() {
    // Returns without a message because OnRefreshStamina has already put the refill button in
    // place of the start node.
    if (StaminaRuleOn() && CooldownManager::CheckStaminaEmpty()) return;
    // A level whose stage is not shipped would open an empty scene with no way back.
    if (!Map::HasStageOrSayComingSoon(-1)) return;
    // A start is reported only once the player has got past the first level: a highest level of
    // 1001 sends nothing, 1002 sends both reports. They go out before the scene load that replaces
    // this screen.
    if (UserData::Single().MaxUnlockLevel() > 1001) {
        MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG, UserData::GameStartType::HOME_START);
        UserData::Single().SendGameStartYk(0);
    }
    MiniFramework::API::LoadScene(MiniFramework::API::Scene::GAMESCENE);
}

// Puts away the coin counter, the guide pointer and the branch effect, and turns the settings slot
// off while the panel is in use. OnCloseSetting reverses each of these, so a change to one needs
// the same change in the other.
void HomeView::OnSetting() {
    Send(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
    if (settingCon) settingCon->gameObject()->SetActive(!settingCon->gameObject()->ActiveSelf());
    Send(Define::Msg::GUIDE_SHOW, false);
    SendCross(kSettingSlot, false);
    popupnodes::SetShown(BranchEffectNode.Get(), false);
}

void HomeView::OnCloseSetting() {
    SendCross(kSettingSlot, true);
    popupnodes::SetShown(settingCon.Get(), false);
    Send(Define::Msg::SHOW_OR_SHIDE_GOLD, true);
    Send(Define::Msg::GUIDE_SHOW, true);
    popupnodes::SetShown(BranchEffectNode.Get(), true);
}

void HomeView::OnLevel() {
    UIManager::OpenWindow<LevelView>(-1, {});
    // Closing with true destroys this view, so it comes last; in OnDress and OnShop, where it
    // comes first, only a static call follows and no member may be used after it.
    UIManager::CloseWindow<HomeView>(true);
}

void HomeView::OnDress() {
    UIManager::CloseWindow<HomeView>(true);
    UIManager::OpenWindow<NewDressUpView>(-1, {});
}

void HomeView::OnShop() {
    UIManager::CloseWindow<HomeView>(true);
    UIManager::OpenWindow<ShopView>(-1, {});
}

void HomeView::OnDecoration() {
    if (!FurnishingOn()) return;
    UserData& user = UserData::Single();
    // The guide counts as done at the tap itself, even when one of the checks below keeps the
    // player on this screen.
    if (user.GuideActive()) user.SetGuideActive(false);
    popupnodes::SetShown(DecorationGuidNode.Get(), false);
    if (!UIManager::CanOpen<DecorationView>()) {
        engine::Debug::LogError(std::string(kName) +
                                ": furnishing is not in this build; the player stays here");
        return;
    }
    // The house controller takes over from here; this method does not close the home screen
    // itself.
    if (DressSceneController* house = DressSceneController::Instanse())
        house->IntoDressByFloorNumber();
    else
        engine::Debug::LogError(std::string(kName) + ": no home scene to furnish; the player stays here");
}

void HomeView::OnRank() {
    engine::NativePlatform::Games().ShowLeaderboardUI();
}

void HomeView::BackFromList(int crossSlot) {
    MsgHandle& bus = MsgHandle::Instance();
    bus.Dispatcher(Define::Msg::HOME_CROSS, crossSlot, true);
    bus.Dispatcher(Define::Msg::GUIDE_SHOW, true);
    bus.Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, true);
    UIManager::OpenWindow<HomeView>();
}

void HomeView::OnShare() {
    const std::string path = NCUtils::SharePicture(kName);
    // An empty path means there is no picture to share, and the tap then ends quietly.
    if (!path.empty()) NCUtils::ShareMore(Common::GetString(kShareText), Common::AppStoreLink(), path);
}

void HomeView::OnOpenUrl(const std::string& name) {
    const auto& links = Define::Url();
    const std::string* url = links.Find(name);
    if (!url) {
        engine::Debug::LogWarning(std::string(kName) + ": no link for " + name);
        return;
    }
    ARDEO::ZRNative::Instance().OpenURL(*url, false);
}

// Allows one refill advert at a time: IsClick is set before the request and cleared in both
// callbacks, so any new way out must clear it too. The reward goes to CooldownManager and is
// granted even if the screen is gone by then; only clearing the flag needs a live view.
void HomeView::OnSupplementStamina() {
    if (IsClick) {
        MessageBox::Create(Common::GetString("10000"));
        return;
    }
    IsClick = true;
    engine::Ref<HomeView> self(this);
    AdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::Stamina_Supplement,
        [self](bool rewarded) {
            if (rewarded)
                CooldownManager::ChangeStaminaCount(Define::Stamina_Max);
            else
                MessageBox::Create(Common::GetString("10026"));
            if (HomeView* view = self.Get()) view->IsClick = false;
        },
        [self] {
            // The advert service has told the player why.
            if (HomeView* view = self.Get()) view->IsClick = false;
        },
        nullptr, true);
}

void HomeView::OnNoAds() {
    const StoreTemplate* row = StoreTemplate::Tem("NoAds");
    if (!row) {
        engine::Debug::LogError(std::string(kName) + ": the store table has no product NoAds");
        return;
    }
    // Success is posted on the bus, not called on this view, so the lambda captures nothing and a
    // purchase may finish after the screen has closed. A live home screen hears it in
    // OnPAISuccess; OnRestore takes the same route.
    UserData::Single().Buy(row->key, kFromHome, row->IapId,
                           [] { MsgHandle::Instance().Dispatcher(Define::Msg::On_PAI_SUCCESS); });
}

void HomeView::OnRestore() {
    UserData::Single().RestorePurchase([] { MsgHandle::Instance().Dispatcher(Define::Msg::On_PAI_SUCCESS); });
}

void HomeView::OnPAISuccess() {
    popupnodes::SetShown(isNoADSBtn.Get(), false);
    CheckRestore();
}

// Only ever hides: without the bundle the buttons keep the state Awake gave them.
void HomeView::CheckRestore() {
    if (!UserData::Single().CheckGiftPackageBought()) return;
    popupnodes::SetShown(restoreToggle.Get(), false);
    popupnodes::SetShown(ShopButton.Get(), false);
}

// A toggle that is on means voice off. Turning it off runs in this order: background enabled,
// voice stored as on, then the click sound, which doubles as proof that sound is back and so must
// follow SetVoice.
void HomeView::OnVoice(bool isOn) {
    SetBackground(voiceToggle.Get(), !isOn);
    Voice::SetVoice(!isOn);
    if (!isOn) Common::PlaySoundEffect("Common:button");
}

void HomeView::OnMusic(bool isOn) {
    SetBackground(musicToggle.Get(), !isOn);
    Voice::SetMusic(!isOn, true);
}

void HomeView::OnSnake(bool isOn) {
    SetBackground(shakeToggle.Get(), !isOn);
    UserData::Single().SetIsShake(!isOn);
    // The tap feedback plays after the setting is stored, and only when vibration has just been
    // switched on.
    if (!isOn) Common::PlayUIImpactFeedback(2);
}

// The toggle serves as a plain button here, so its value is ignored. The domestic package opens a
// privacy page, with the partner edition using its own address; the rest go to the consent scene.
void HomeView::OnGdpr(bool) {
    if (Common::IsDomesticAdPackage()) {
        const std::string url =
            Common::IsFeyrinVersion() ? std::string(kPartnerPrivacyUrl) : Common::GetString("10029");
        ARDEO::ZRNative::Instance().OpenURL(url, true);
        return;
    }
    OpenConsentPage();
}

// Static, and neither callback captures anything, so the page does not depend on a home screen
// that is still alive.
void HomeView::OpenConsentPage() {
    TopGdprTips::isshow = false;
    Gdpr::ChangeToThis(
        kConsentSettingsPage, [] { MiniFramework::API::StartGame(); },
        [](int type, const std::string& text) { MiniFramework::API::GDPR_YK(type, text); });
}
