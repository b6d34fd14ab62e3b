#pragma once
// The home hub over the home scene: the play button with the current level, the stamina panel (only
// with the stamina rule on), the ways to the wardrobe, furnishing, level list and store, and the
// settings panel. Every way out closes it with destruction, so each opening builds it afresh.
#include <string>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
class Toggle;
}

class HomeView : public BaseView {
    ENGINE_COMPONENT(HomeView)

public:
    // Cross-promotion slots of this screen and of its settings panel.
    static constexpr int kHomeSlot = 0;
    static constexpr int kSettingSlot = 7;
    // With the stamina rule on the level text moves out of view, above the screen.
    static constexpr float kLevelTexLift = 1600.0f;
    static constexpr float kNotchDrop = 85.0f;
    // Purchase origin of the no-ads button.
    static constexpr int kFromHome = 1;
    // The partner edition's own privacy page.
    static constexpr const char* kPartnerPrivacyUrl = "https://www.snoopwell.example/partner/privacy";

    engine::Ref<engine::Transform> StartNode;
    engine::Ref<engine::Text> levelTex;
    engine::Ref<engine::Transform> StaminaNode;
    engine::Ref<engine::Text> StaminaCountTxt;
    engine::Ref<engine::Text> StaminaCooldownTxt;
    engine::Ref<engine::Image> FrameImg;
    engine::Ref<engine::Transform> SupplementStaminaButton;
    engine::Ref<engine::Transform> TipNode;
    engine::Ref<engine::Transform> leftUp;
    engine::Ref<engine::Transform> settingCon;
    engine::Ref<engine::Transform> upCon;
    engine::Ref<engine::Toggle> voiceToggle;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> shakeToggle;
    engine::Ref<engine::Toggle> gdprToggle;
    engine::Ref<engine::Transform> restoreToggle;
    engine::Ref<engine::Transform> ContactUsNode;
    engine::Ref<engine::Transform> BranchButton;
    engine::Ref<engine::Transform> BranchGuidNode;
    engine::Ref<engine::Transform> BranchEffectNode;
    engine::Ref<engine::Transform> ShopButton;
    engine::Ref<engine::Transform> isNoADSBtn;
    engine::Ref<engine::Transform> dressBtn;
    engine::Ref<engine::Transform> DressRedPoint;
    engine::Ref<engine::Transform> DressNew;
    engine::Ref<engine::Transform> decorationBtn;
    engine::Ref<engine::Transform> DecorationRedPoint;
    engine::Ref<engine::Transform> DecorationGuidNode;
    engine::Ref<engine::Transform> levelBtn;
    engine::Ref<engine::Transform> oppo;

    // A stamina-refill video is under way.
    bool IsClick = false;
    // The store button's endless shake.
    engine::Sequence ShopBtnAnimation;

    static bool StaminaRuleOn();
    static bool FurnishingOn();
    // A row of the common table as a level id; 0 (logged) when missing or not a number.
    static int UnlockLevel(const std::string& key);

    void Init(const ViewArgs& args) override;
    void Close() override;

    void RefreshLevel();
    void OnRefreshStamina();
    void OnRefreshRedPoint();
    void RefreshGuideView();
    void OnPAISuccess();
    void CheckRestore();

    void OnStartGame();
    void OnSetting();
    void OnCloseSetting();
    void OnLevel();
    void OnDress();
    void OnShop();
    void OnDecoration();
    void OnRank();
    void OnShare();
    void OnOpenUrl(const std::string& name);
    void OnSupplementStamina();
    void OnNoAds();
    void OnRestore();
    void OnBranch() {}

    void OnVoice(bool isOn);
    void OnMusic(bool isOn);
    void OnSnake(bool isOn);
    void OnGdpr(bool isOn);
    // The consent scene at its settings page: the privacy entry of editions outside the domestic one.
    static void OpenConsentPage();
    // A list screen gives way to the home screen: its cross-promotion slot, the guide and the coin counter
    // come back, then the home screen opens. The list has closed itself first.
    static void BackFromList(int crossSlot);

    // Told of every HOME_CROSS change while the screen is open; nothing to do on this screen.
    void OnHomeCrossActive() {}
    void OnPlayAni(bool) {}
    void OnOppoTip() {}
    void LoadingCloseShowCrossPromo() {}
    void OnCloseStaminaTip() {}
    // Hides the home screen a second later, keeping it.
    void Delay();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor&) {}

private:
    static void SetBackground(engine::Toggle* toggle, bool featureOn);
    void BindToggle(engine::Toggle* toggle, void (HomeView::*handler)(bool));
    std::string CountdownText() const;
};
