/*
 * Builds the floors once in Start, then runs on two values: the current floor number, which
 * decides whose resident shows, and LerpPos, which Update eases the camera towards while
 * IsInDecoration is set. Entry from the home screen, entry from a level, a drag release and Focus
 * each set both and then refresh the furnishing screen if needed. The level entry and the lock
 * sequence are chains of delayed steps that read the controller's fields when each step fires, so
 * the floor must be chosen before a chain starts. room_upgrade picks the mode: 0 builds one plain
 * scene without floors, and 2 skips door covers and the lock animation.
 */
#include "screens/DressSceneController.h"

#include <cmath>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/BlackView.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/StaticUtils.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/LocalizatioTex.h"
#include "data/PlayerDecorationInfo.h"
#include "data/RoomInfo.h"
#include "data/UserData.h"
#include "data/tables/RoomTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/resources/Instantiate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/world/Animator.h"
#include "engine/world/Physics.h"
#include "screens/BranchView.h"
#include "screens/DecorationView.h"
#include "screens/HomeView.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

// Paths below a floor's root. The next floor in the stack is hung from this node of the floor
// before it.
constexpr const char* kAnchor = "Node";
constexpr const char* kLerpPoint = "CameraLerpPos";
constexpr const char* kNpc = "Npc";
constexpr const char* kDoor = "DoorNode";
constexpr const char* kLockNode = "DoorNode/LockNode";
constexpr const char* kLock = "DoorNode/LockNode/Lock";
constexpr const char* kLockIcon = "DoorNode/LockNode/icon_suo";
constexpr const char* kLockLabel = "DoorNode/LockNode/Canvas/Free";
constexpr const char* kResident = "Npc/Body/zhentan";

// A null floor passes through silently, while a missing node is logged. Both give null, so lookups
// can be chained into SetActive without a check between.
engine::Transform* Child(engine::Transform* floor, const char* path) {
    if (!floor) return nullptr;
    engine::Transform* node = floor->Find(path);
    if (!node)
        engine::Debug::LogError(std::string("DressSceneController: floor '") + floor->gameObject()->name +
                                "' has no " + path);
    return node;
}

void SetActive(engine::Transform* node, bool active) {
    if (node) node->gameObject()->SetActive(active);
}

// Does nothing unless the furnishing screen is already open, so callers that need the refresh must
// open the window first.
void RefreshOpenDecorationView() {
    if (DecorationView* view = UIManager::GetWindow<DecorationView>()) view->RefreshFloor();
}

// Fills in the first {0} only; a text without the placeholder is returned unchanged.
std::string LockLabel(int labelValue) {
    std::string text = Common::GetString(DressSceneController::kLockLabelKey);
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(labelValue));
    return text;
}

}  // namespace

void DressSceneController::Awake() {
    _ins = this;
    // The flag is cleared as it is read, so the side-story list opens once and the next home scene
    // starts with HomeView again.
    if (ActionMap::IsFinishedFlag) {
        ActionMap::IsFinishedFlag = false;
        UIManager::OpenWindow<BranchView>(-1);
    } else {
        UIManager::OpenWindow<HomeView>(-1);
    }
    // Taken before anything moves the camera: AimAt measures each floor's target from this place
    // and OnReturn tweens back to it.
    if (engine::Camera* camera = ControlCamera.Get()) OriginPos = camera->transform()->Position();
    MsgHandle::Instance().Add(Define::Msg::REFRESH_UNLOCKED,
                              GllobalDelegate<>(this, &DressSceneController::RefreshUnlock));
}

void DressSceneController::OnDestroy() {
    MsgHandle::Instance().Remove(Define::Msg::REFRESH_UNLOCKED,
                                 GllobalDelegate<>(this, &DressSceneController::RefreshUnlock));
    // Its completion opens HomeView, which must not happen after this scene has gone.
    ReturnTween.Kill();
}

void DressSceneController::Start() {
    UIManager::OpenWindow<BlackView>(-1, {true});
    // DressList stays empty in this mode, so Floor returns null for each number and the floor code
    // has nothing to act on.
    if (UserData::room_upgrade == 0) {
        CreateNormalScene();
        return;
    }
    // The floors must exist before ResetNpc, which walks DressList to hide the residents and then
    // shows the current one.
    CreateDress();
    ResetNpc();
    if (IsFromGameScene) {
        UIManager::CloseWindow<HomeView>(true);
        DelayInto();
        return;
    }
    LastUpgradeRoomNum = UserData::Single().GetCurrentFloorNum();
    RefreshUnlock();
}

engine::Transform* DressSceneController::Floor(int floorNum) const {
    if (floorNum < 1 || floorNum > FloorCount()) return nullptr;
    return DressList[floorNum - 1].Get();
}

// A missing floor or point counts as height 0, so callers that need a real floor check Floor
// first, as AimAt does.
float DressSceneController::LerpPointY(int floorNum) const {
    engine::Transform* point = Child(Floor(floorNum), kLerpPoint);
    return point ? point->Position().y : 0.0f;
}

void DressSceneController::CreateDress() {
    BuildFloors(false);
}

void DressSceneController::CreateDress_Up() {
    BuildFloors(true);
}

void DressSceneController::BuildFloors(bool upwards) {
    // A rebuild removes the old floor objects first; clearing the list alone would leave them
    // standing in the scene.
    for (const auto& floor : DressList)
        if (engine::Transform* t = floor.Get()) engine::Object::Destroy(t->gameObject());
    DressList.clear();
    for (const RoomTemplate* row : RoomTemplate::Lis()) {
        // The label comes from the row key, not the list position. Downwards, keys 2, 3 and 4 give
        // 1, -1 and -2; upwards, they give 1, 2 and 3.
        const int index = std::atoi(row->key.c_str());
        engine::GameObject* go = engine::InstantiatePath(kFloorPrefix + row->ResourceIndex, ModelNode.Get());
        if (!go) continue;  // logged by the loader
        engine::Transform* floor = go->transform();
        // Floors are named 1, -1, -2, ... from the top; each lock names the floor above it.
        const int labelValue = upwards ? index - 1 : (index == 2 ? 1 : 2 - index);
        if (engine::Transform* label = Child(floor, kLockLabel))
            LocalizatioTex::SetTex(label->GetComponent<engine::Text>(), LockLabel(labelValue));
        // Set before placing, because the anchor's local height is added below as if it were a
        // world distance, which needs a scale of one.
        floor->SetLocalScale(engine::Vector3::One());
        if (DressList.empty()) {
            floor->SetPosition(engine::Vector3::Zero());
        } else {
            engine::Transform* previous = Child(DressList.back().Get(), kAnchor);
            engine::Transform* own = Child(floor, kAnchor);
            // The floor takes x and z from the previous anchor and shifts y by its own anchor's
            // local height. With the previous anchor at y -10 and an own offset of -5, it lands at
            // y -15.
            engine::Vector3 at = previous ? previous->Position() : engine::Vector3::Zero();
            if (own) at.y += own->LocalPosition().y;
            floor->SetPosition(at);
        }
        DressList.emplace_back(floor);
    }
    if (FloorCount() < 2) {
        engine::Debug::LogError("DressSceneController: the house needs at least two floors");
        FlipLength = 0;
    } else {
        // Floors 10 units apart give a flip length of 3, measured between the first two floors and
        // used for the whole house.
        FlipLength = std::fabs(Floor(2)->Position().y - Floor(1)->Position().y) * FlipRate;
    }
    if (FloorCount() == 0) return;
    // These bounds clamp drags in ListMove. The sums reduce to the last floor's height; the
    // direction decides which end is top, since ListMove needs BottomPosY to be the lower one.
    const float first = LerpPointY(1);
    const float last = LerpPointY(FloorCount());
    if (upwards) {
        BottomPosY = first;
        TopPosY = BottomPosY + (last - first);
    } else {
        TopPosY = first;
        BottomPosY = TopPosY + (last - first);
    }
    if (engine::Transform* point = Child(Floor(1), kLerpPoint)) LerpPos = point->Position();
}

// The scene is not added to DressList, so floor lookups, residents and camera flips do not apply
// to it.
void DressSceneController::CreateNormalScene() {
    engine::GameObject* go = engine::InstantiatePath(kNormalScene, ModelNode.Get());
    if (!go) return;
    go->transform()->SetLocalPosition(engine::Vector3::Zero());
    go->transform()->SetLocalScale(engine::Vector3::One());
    SetActive(Child(go->transform(), kDoor), false);
}

// Only the height changes; x and z stay those of OriginPos. With OriginPos.y 2 and points at 0 for
// floor 1 and -20 for floor 3, the target is y -18. On a missing floor the old target stays,
// though the timer has restarted.
void DressSceneController::AimAt(int floorNum) {
    CurrentLerpTime = 0;
    if (!Floor(floorNum) || !Floor(1)) {
        engine::Debug::LogError("DressSceneController: no floor " + std::to_string(floorNum) + " to aim at");
        return;
    }
    LerpPos = OriginPos + engine::Vector3(0, LerpPointY(floorNum) - LerpPointY(1), 0);
}

void DressSceneController::RefreshDecorationFloor() {
    RefreshOpenDecorationView();
}

// ---- residents ----

void DressSceneController::SetCurrentFloorNumber(int floorNum) {
    // Asking for the same floor leaves the residents as they are; ResetNpc is the way to apply the
    // rule again.
    if (floorNum == currentFloorNumber) return;
    ResetNpcVisible(false);
    // Must be set before ShowNpc, which looks up the resident through this field.
    currentFloorNumber = floorNum;
    if (UserData::room_upgrade == 2 || floorNum <= UserData::Single().GetCurrentFloorNum()) ShowNpc();
}

// Hides by zero scale instead of deactivating, so a resident's object stays active while unseen.
void DressSceneController::ResetNpcVisible(bool visible) {
    const engine::Vector3 scale = visible ? engine::Vector3::One() : engine::Vector3::Zero();
    for (const auto& floor : DressList)
        if (engine::Transform* npc = Child(floor.Get(), kNpc)) npc->SetLocalScale(scale);
}

void DressSceneController::ResetNpc() {
    ResetNpcVisible(false);
    if (UserData::room_upgrade == 2 || currentFloorNumber <= UserData::Single().GetCurrentFloorNum())
        ShowNpc();
}

void DressSceneController::ShowNpc() {
    engine::Transform* npc = Child(Floor(currentFloorNumber), kNpc);
    if (!npc) return;
    if (!IsShowingEffect) {
        npc->SetLocalScale(engine::Vector3::One());
        return;
    }
    // The resident waits for the reward effect; a throw-away count stands in for the timer.
    auto count = std::make_shared<int>(0);
    // The floor may be destroyed during the delay, so the callback holds a Ref and checks it
    // instead of keeping the raw pointer.
    engine::Ref<engine::Transform> shown(npc);
    engine::Tweens::To([count] { return *count; }, [count](int v) { *count = v; }, 3, kNpcDelaySeconds)
        .SetTarget(this)
        .OnComplete([shown] {
            if (engine::Transform* t = shown.Get()) t->SetLocalScale(engine::Vector3::One());
        });
}

engine::Animator* DressSceneController::GetCurrentRoomNpcAnimator() const {
    engine::Transform* resident = Child(Floor(currentFloorNumber), kResident);
    return resident ? resident->GetComponent<engine::Animator>() : nullptr;
}

// Floor n drives animator layer n. With three layers, floors 1 and 2 pass the check and floor 3 is
// skipped, since layers count from 0.
void DressSceneController::OnPlayNpcAnimation(const std::string&) {
    engine::Animator* animator = GetCurrentRoomNpcAnimator();
    if (animator && currentFloorNumber < animator->LayerCount())
        animator->SetLayerWeight(currentFloorNumber, 1.0f);
}

// ---- camera ----

void DressSceneController::Update() {
    if (!IsInDecoration) return;
    engine::Camera* camera = ControlCamera.Get();
    if (!camera) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        // Leaves the whole update, so the camera does not approach its target in that frame
        // either.
        if (IsShowingEffect) return;
        const engine::Vector3 pointer = engine::Input::MousePosition();
        engine::RaycastHit hit;
        // A drag starts only on a collider in the scene and not through a UI element lying over
        // it.
        if (engine::Physics::Raycast(camera->ScreenPointToRay(pointer), hit) &&
            !Common::IsPointerOverUiElement()) {
            IsMouseDown = true;
            IsDragging = true;
            CurrentMousePos = pointer;
        }
    }
    // IsMouseDown limits this to releases whose press was accepted above; letting go of a button
    // on the screen does not flip floors.
    if (engine::Input::GetMouseButtonUp(0) && IsMouseDown) {
        IsDragging = false;
        CurrentLerpTime = 0;
        // The distance dragged from the resting height. With a flip length of 3, releasing floor 2
        // at 3.5 above its target goes to floor 1, while 2 above keeps the floor and Approach
        // pulls the camera back. One drag flips at most one floor.
        const float d = camera->transform()->Position().y - LerpPos.y;
        const int n = currentFloorNumber;
        if (d > FlipLength && n > 1) {
            // Moves the target by the spacing of the two floors, keeping whatever offset it
            // already had.
            LerpPos.y += LerpPointY(n - 1) - LerpPointY(n);
            SetCurrentFloorNumber(n - 1);
        } else if (d < -FlipLength && n < FloorCount()) {
            LerpPos.y += LerpPointY(n + 1) - LerpPointY(n);
            SetCurrentFloorNumber(n + 1);
        }
        RefreshDecorationFloor();
        IsMouseDown = false;
    }
    if (IsDragging) {
        const engine::Vector3 pointer = engine::Input::MousePosition();
        // Both pointer positions are converted with the camera where it is now, so its own
        // movement since the last frame does not count as dragging.
        const engine::Vector3 delta =
            camera->ScreenToWorldPoint(pointer) - camera->ScreenToWorldPoint(CurrentMousePos);
        CurrentMousePos = pointer;
        ListMove(delta);
    } else {
        Approach();
    }
}

void DressSceneController::ListMove(engine::Vector3 delta) {
    engine::Camera* camera = ControlCamera.Get();
    if (!camera) return;
    engine::Vector3 at = camera->transform()->Position();
    // The camera moves against the pointer, which makes the house appear to follow the finger.
    at.y -= delta.y * MoveRate;
    if (at.y > TopPosY)
        at.y = TopPosY;
    else if (at.y < BottomPosY)
        at.y = BottomPosY;
    camera->transform()->SetPosition(at);
}

void DressSceneController::Approach() {
    engine::Transform* camera = ControlCamera ? ControlCamera->transform() : nullptr;
    if (!camera) return;
    CurrentLerpTime += engine::Time::DeltaTime();
    // The blend starts from the present position each frame, not from where the move began, so 0.1
    // seconds in, a frame covers a tenth of what remains. The timer keeps growing, so a new target
    // needs it reset or the camera would jump.
    engine::Vector3 at = engine::Vector3::Lerp(camera->Position(), LerpPos, CurrentLerpTime / LerpTime);
    // Only the height is tested, but the snap takes over x and z as well.
    if (std::fabs(at.y - LerpPos.y) < kSnapHeight) at = LerpPos;
    camera->SetPosition(at);
}

void DressSceneController::Focus(int floorNum) {
    CurrentLerpTime = 0;
    if (floorNum == currentFloorNumber) return;
    SetCurrentFloorNumber(floorNum);
    AimAt(floorNum);
    RefreshDecorationFloor();
}

// ---- into and out of furnishing ----

void DressSceneController::IntoDressByFloorNumber() {
    UIManager::CloseWindow<HomeView>(true);
    CurrentLerpTime = 0;
    // Opened before the refreshes below, which reach only a window that is already open.
    UIManager::OpenWindow<DecorationView>(-1);
    const int floorNum = UserData::Single().GetDecorationInfo().CurrentUnlockedFloorNum();
    if (floorNum != currentFloorNumber) {
        SetCurrentFloorNumber(floorNum);
        RefreshDecorationFloor();
    } else if (floorNum == 1) {
        RefreshDecorationFloor();
    }
    AimAt(currentFloorNumber);
    IsFromGameScene = false;
    IsInDecoration = true;
}

void DressSceneController::DelayInto() {
    RefreshUnlockFromGameScene();
    // Mode 2 has no door covers to show first, so the entry goes on without the one-second pause.
    StaticUtils::DelayToDo(this, UserData::room_upgrade == 2 ? 0.0f : kStepSeconds,
                           [this] { IntoFloorFromGameScene(); });
}

void DressSceneController::IntoFloorFromGameScene() {
    CurrentLerpTime = 0;
    // Kept before the floor changes, so the screen opened later knows whether its floor selector
    // needs a refresh.
    const int oldFloor = currentFloorNumber;
    // In mode 2 a won piece is shown from the scene's starting camera place, and the current floor
    // stays as it was.
    if (UserData::room_upgrade == 2 && FurnitureId != 0) {
        LerpPos = OriginPos;
    } else {
        SetCurrentFloorNumber(CurrentIntoFloorNum);
        AimAt(CurrentIntoFloorNum);
    }
    MsgHandle::Instance().Dispatcher(Define::Msg::HIDE_FURNITURE, FurnitureId);
    IsInDecoration = true;
    // Input is held only when a piece was won; without one there is no reveal to wait for.
    IsShowingEffect = FurnitureId != 0;
    DelayShowDecorationView(oldFloor != CurrentIntoFloorNum);
}

void DressSceneController::DelayShowDecorationView(bool needRefreshFloor) {
    StaticUtils::DelayToDo(this, kStepSeconds, [needRefreshFloor] {
        DecorationView* view = UIManager::OpenWindow<DecorationView>(-1);
        if (view && needRefreshFloor) view->RefreshFloor();
    });
}

void DressSceneController::NextLocked() {
    if (UserData::room_upgrade == 2) {
        DoorAnimation();
        return;
    }
    // Chosen before the delayed steps, which look up the current floor when they fire; meanwhile
    // the camera has time to travel there.
    SetCurrentFloorNumber(UserData::Single().GetDecorationInfo().CurrentUnlockedFloorNum());
    AimAt(currentFloorNumber);
    UnlockAnimation();
}

void DressSceneController::UnlockAnimation() {
    StaticUtils::DelayToDo(this, kStepSeconds, [this] {
        engine::Transform* floor = Floor(currentFloorNumber);
        SetActive(Child(floor, kLock), false);
        if (engine::Transform* icon = Child(floor, kLockIcon)) {
            // The icon is activated before its animator is told to open.
            SetActive(icon, true);
            if (auto* animator = icon->GetComponent<engine::Animator>()) animator->SetBool("open", true);
        }
        Common::PlaySoundEffect(kUnlockSound);
        // Adds its own one-second wait, so the lock node disappears two seconds after NextLocked
        // starts the sequence.
        DoorAnimation();
    });
}

void DressSceneController::DoorAnimation() {
    StaticUtils::DelayToDo(this, kStepSeconds, [this] {
        SetActive(Child(Floor(currentFloorNumber), kLockNode), false);
        if (DecorationView* view = UIManager::OpenWindow<DecorationView>(-1, {1})) {
            view->RefreshFloor();
            view->ShowButton();
        }
    });
}

void DressSceneController::OnReturn() {
    // Stops Update first; otherwise Approach would keep pulling the camera to LerpPos against the
    // return tween.
    IsInDecoration = false;
    SetCurrentFloorNumber(1);
    ReturnTween.Kill();
    engine::Camera* camera = ControlCamera.Get();
    if (!camera) return;
    ReturnTween =
        engine::DOMove(camera->transform(), OriginPos, kReturnSeconds).SetTarget(this).OnComplete([] {
            UIManager::OpenWindow<HomeView>(-1);
        });
}

// ---- door covers ----

void DressSceneController::RefreshUnlock() {
    if (UserData::room_upgrade == 2) return;
    for (int i = 1; i <= FloorCount(); ++i) {
        const RoomInfo* room = UserData::Single().GetRoomInfoByFloorNum(i);
        // A floor without room data counts as locked and keeps its cover.
        SetActive(Child(Floor(i), kDoor), !(room && room->IsUnlocked));
    }
}

void DressSceneController::RefreshUnlockFromGameScene() {
    if (UserData::room_upgrade == 2) return;
    // Uses the handed-over floor instead of the saved unlock state: entering floor 2 uncovers
    // floors 1 and 2 and covers the rest.
    for (int i = 1; i <= FloorCount(); ++i) SetActive(Child(Floor(i), kDoor), CurrentIntoFloorNum < i);
}
