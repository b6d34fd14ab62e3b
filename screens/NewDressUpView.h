#pragma once
// The wardrobe, opened from the home screen's dress button: Nora in her equipped outfit above a grid of
// outfit cells. A tap on a cell equips an owned outfit, buys a coin outfit, unlocks a video outfit after
// a rewarded video, or says where a floor or side-story outfit comes from. Closing it opens the home
// screen again; the coin counter stays on screen throughout.
//
// The list of outfits is made once, when the screen object is made: a side-story outfit won after that
// shows the next time the wardrobe opens.
#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

class DressUpItemTemplate;
class IBaseItem;
class NewDressUpItem;

namespace engine {
class Animator;
class Template;
}  // namespace engine

class NewDressUpView : public BaseView {
    ENGINE_COMPONENT(NewDressUpView)

public:
    static constexpr int kCrossSlot = 3;
    static constexpr const char* kItemPath = "UI/Prefab/NewDressUpViewItem/NewDressItem";
    // The figure node and the animator states the wardrobe plays on it.
    static constexpr const char* kFigurePath = "zhentan";
    static constexpr const char* kIdleState = "normal_daiji";
    static constexpr const char* kPleasedState = "normal_deyi";
    // The face layer (blinking) plays at full weight while the wardrobe is open.
    static constexpr int kFaceLayer = 1;
    // PlayAni waits this long after restarting the idle, then cross-fades over this share of the state.
    static constexpr float kCrossFadeDelay = 0.1f;
    static constexpr float kCrossFadeNormalized = 0.1f;
    // The dress effect's layer for the wardrobe's figure.
    static constexpr int kEffectLayer = 0;

    // How an outfit is got (the table's BuyType).
    static constexpr int kStartingOutfit = 0;
    static constexpr int kForCoins = 1;
    static constexpr int kForVideo = 2;
    static constexpr int kFloorBonus = 3;
    static constexpr int kSideStory = 4;

    // "NewSkin" + outfit index: 1 once an owned side-story outfit was put on here.
    static std::string NewSkinKey(int index);

    engine::Ref<engine::Animator> Ani;
    std::shared_ptr<engine::Template> DressUpItem;
    engine::Ref<engine::Transform> ItemNode;
    // The outfits listed, in table order; made once.
    std::vector<int> Indexlist;
    // The cells made so far, in the order of Indexlist; children of ItemNode.
    std::vector<NewDressUpItem*> ItemList;
    // A rewarded video for an outfit is pending.
    bool IsClick = false;

    void Init(const ViewArgs& args) override;
    void RefreshItem();
    void GenerateDressItem(int index);
    void RefreshDressItem(IBaseItem* cell, int index);
    // The tap rule of every cell; row is the cell's outfit.
    void RefreshDressByItem(const DressUpItemTemplate* row);
    void PlayAni(const std::string& stateName);
    void ShowCoinNotEnough();
    void OnClose();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor&) {}

private:
    // The outfit is now the player's, worn and shown: what a purchase and a rewarded video share.
    void Granted(const DressUpItemTemplate& row, int index, int getType);
    void RequestVideo(const DressUpItemTemplate* row, int index);
};
