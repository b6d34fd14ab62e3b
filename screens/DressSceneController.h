#pragma once
// The home scene's controller: the house as a stack of floors (one per row of the room table, floor 1 on
// top), the home screen or the side-story list over it, the camera that drags and flips from floor to
// floor while the furnishing screen is open, the residents of reached floors, the door covers of locked
// floors and the door-unlock sequence.
//
// Its statics are the hand-off a finished level or a reward leaves for the next home scene; the scene
// flow clears the input lock before every scene load so that a reward effect cut short by a scene change
// never leaves the home screens locked.
#include <string>
#include <vector>

#include "data/FurnitureInfo.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/world/Camera.h"

namespace engine {
class Animator;
}

class DressSceneController : public engine::MonoBehaviour {
    ENGINE_COMPONENT(DressSceneController)

public:
    static constexpr const char* kFloorPrefix = "Dress/";
    static constexpr const char* kNormalScene = "Dress/Normal";
    static constexpr const char* kLockLabelKey = "10043";
    static constexpr const char* kUnlockSound = "SFX:unlock";
    // The approach lasts at most LerpTime seconds: its factor is the time since it started.
    static constexpr float LerpTime = 1.0f;
    // Share of the floor spacing a drag must cover to flip to the neighbouring floor.
    static constexpr float FlipRate = 0.3f;
    // Within this height of its target the camera snaps onto it.
    static constexpr float kSnapHeight = 0.1f;
    // A resident waits this long to appear while a reward effect plays.
    static constexpr float kNpcDelaySeconds = 2.5f;
    static constexpr float kReturnSeconds = 0.5f;
    // Each step of the entry from a level and of the door sequence.
    static constexpr float kStepSeconds = 1.0f;

    // ---- the hand-off into the next home scene ----
    // A furnishing or outfit reward effect is playing; drags and the decoration screen's input are held.
    static inline bool IsShowingEffect = false;
    // The home scene was entered from a level and goes straight into the decoration screen.
    static inline bool IsFromGameScene = false;
    // The sale slot (0 to 2) that held the rewarded piece; -1 when it was not on sale.
    static inline int SaleIndex = -1;
    // The floor to show on that entry.
    static inline int CurrentIntoFloorNum = 0;
    // Owned pieces of that floor before the reward, and the floor's piece count.
    static inline int LastProgressCount = 0;
    static inline int MaxProgressCount = 0;
    // The furniture piece won at the level's end; 0 when none.
    static inline int FurnitureId = 0;
    // The reward completed its floor.
    static inline bool UnlockNext = false;
    // The outfit granted with a completed floor; 0 when none.
    static inline int SkinId = 0;
    // The floor's sale slots after the reward.
    static inline std::vector<FurnitureInfo> BuyList;
    // The floor whose progress the decoration screen last showed.
    static inline int LastUpgradeRoomNum = 0;

    // The live controller; null once its scene is gone.
    static DressSceneController* Instanse() { return _ins.Get(); }

    // A new engine run in the same process (tests) starts with no hand-off.
    static void ResetStatics() {
        IsShowingEffect = false;
        IsFromGameScene = false;
        SaleIndex = -1;
        CurrentIntoFloorNum = 0;
        LastProgressCount = 0;
        MaxProgressCount = 0;
        FurnitureId = 0;
        UnlockNext = false;
        SkinId = 0;
        BuyList.clear();
        LastUpgradeRoomNum = 0;
        _ins = nullptr;
    }

    // ---- set in the scene ----
    engine::Ref<engine::Camera> ControlCamera;
    engine::Ref<engine::Transform> ModelNode;
    float MoveRate = 1.0f;

    // ---- state ----
    // Floor n at index n - 1.
    std::vector<engine::Ref<engine::Transform>> DressList;
    bool IsInDecoration = false;
    bool IsMouseDown = false;
    bool IsDragging = false;
    engine::Vector3 CurrentMousePos;
    float TopPosY = 0;
    float BottomPosY = 0;
    engine::Vector3 LerpPos;
    float CurrentLerpTime = 0;
    float FlipLength = 0;
    engine::Tween ReturnTween;
    engine::Vector3 OriginPos;

    void Fields(engine::FieldVisitor& f) {
        f.Field("ControlCamera", ControlCamera);
        f.Field("ModelNode", ModelNode);
        f.Field("MoveRate", MoveRate);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int CurrentFloorNumber() const { return currentFloorNumber; }
    // A new floor hides every resident and shows the new floor's when the player has reached it.
    void SetCurrentFloorNumber(int floorNum);
    int FloorCount() const { return static_cast<int>(DressList.size()); }
    // Floor n's root; null outside the house.
    engine::Transform* Floor(int floorNum) const;

    void Focus(int floorNum);
    void IntoDressByFloorNumber();
    void IntoFloorFromGameScene();
    void NextLocked();
    void OnReturn();
    void RefreshUnlock();
    void RefreshUnlockFromGameScene();

    void ListMove(engine::Vector3 delta);
    void ResetNpc();
    void ResetNpcVisible(bool visible);
    void ShowNpc();
    void CreateDress();
    void CreateDress_Up();
    void CreateNormalScene();
    void OnPlayNpcAnimation(const std::string& aniName);
    void ResetTime() { CurrentLerpTime = 0; }
    engine::Animator* GetCurrentRoomNpcAnimator() const;

private:
    static inline engine::Ref<DressSceneController> _ins;

    // Floors hang below (downwards) or above (upwards) the first one.
    void BuildFloors(bool upwards);
    // The camera target of a floor: the scene's camera place moved by the floor's height.
    void AimAt(int floorNum);
    float LerpPointY(int floorNum) const;
    void RefreshDecorationFloor();
    void DelayInto();
    void DelayShowDecorationView(bool needRefreshFloor);
    void UnlockAnimation();
    void DoorAnimation();
    void Approach();

    int currentFloorNumber = 1;
};
