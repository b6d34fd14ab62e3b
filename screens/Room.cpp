/*
 * Decides at start whether a floor's resident walks or stands at its key furniture, and drives
 * both states. Awake collects the nodes and furniture and subscribes to PLAY_NPC_ANIMATION; Start
 * then searches that furniture and either calls the message handler directly or starts the endless
 * walk. The handler can also be called later by message, and it ends the walk for good unless
 * PlayMoveAnimation is called again. MoveSequence is the shared state, and it is killed before the
 * resident is moved in another way.
 */
#include "screens/Room.h"

#include <cstdlib>
#include <string>

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/tables/FurnitureTemplate.h"
#include "data/tables/RoomTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/world/Animator.h"
#include "screens/DressSceneController.h"
#include "screens/Furniture.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

// The resident's animator may sit a few levels below its node (under the node that sizes the picture).
engine::Transform* FindBelow(engine::Transform* root, const std::string& name) {
    // Searches depth first: a child is tested before its own subtree, and that subtree before the
    // next sibling. The root itself is not tested, and a null root gives null, so a missing Npc
    // node can be passed in.
    if (!root) return nullptr;
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name == name) return child;
        if (engine::Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

void SetScale(const engine::Ref<engine::Animator>& animator, engine::Vector3 scale) {
    if (engine::Animator* a = animator.Get()) a->transform()->SetLocalScale(scale);
}

}  // namespace

void Room::Awake() {
    DoorNode = transform()->Find(kDoor);
    NpcNode = transform()->Find(kNpc);
    engine::Transform* resident = FindBelow(NpcNode.Get(), kResident);
    NpcAnimator = resident ? resident->GetComponent<engine::Animator>() : nullptr;
    // A missing resident is only logged here; the later steps check both references again and do
    // without them.
    if (!NpcNode || !NpcAnimator)
        engine::Debug::LogError("Room: floor '" + gameObject()->name + "' has no " + kNpc +
                                " with an animator at " + kResident);
    FurnitureList.clear();
    for (Furniture* piece : GetComponentsInChildren<Furniture>()) FurnitureList.emplace_back(piece);
    if (engine::Transform* door = DoorNode.Get()) {
        // The door is switched on unless room_upgrade is 2; in that case its state is left as it
        // was.
        if (UserData::room_upgrade != 2) door->gameObject()->SetActive(true);
    }
    MsgHandle::Instance().Add(Define::Msg::PLAY_NPC_ANIMATION,
                              GllobalDelegate<int, engine::Vector3>(this, &Room::OnPlayNpcAnimation));
}

void Room::OnDestroy() {
    MsgHandle::Instance().Remove(Define::Msg::PLAY_NPC_ANIMATION,
                                 GllobalDelegate<int, engine::Vector3>(this, &Room::OnPlayNpcAnimation));
    // The walk loops without end, so it is stopped here rather than left to run past the room's
    // life.
    MoveSequence.Kill();
}

void Room::Start() {
    engine::Vector3 pos;
    int keyId = -1;
    // Relies on Awake having filled FurnitureList; pos and keyId are only meaningful when this
    // returns true.
    const bool found = CheckHaveKeyFurniture(pos, keyId);
    // A key piece just granted by a level reward is still to be revealed; its reveal calls the resident.
    if (found && !(DressSceneController::IsFromGameScene && DressSceneController::FurnitureId == keyId))
        OnPlayNpcAnimation(FloorNum, pos);
    else
        PlayMoveAnimation();
}

bool Room::CheckHaveKeyFurniture(engine::Vector3& pos, int& keyId) const {
    pos = engine::Vector3::Zero();
    keyId = -1;
    for (const auto& ref : FurnitureList) {
        const Furniture* piece = ref.Get();
        if (!piece || !UserData::Single().CheckIsOwnFurniture(FloorNum, piece->FurnitureId)) continue;
        const FurnitureTemplate* row = FurnitureTemplate::Tem(piece->FurnitureId);
        if (!row || row->IsKeyFurniture != 1) continue;
        engine::Transform* spot = piece->transform()->Find(Furniture::kNpcAniPos);
        if (!spot) {
            engine::Debug::LogError("Room: key piece " + std::to_string(piece->FurnitureId) + " has no " +
                                    Furniture::kNpcAniPos);
            // A key piece without a standing spot does not end the search; a later owned key piece
            // can still be chosen.
            continue;
        }
        pos = spot->Position();
        keyId = piece->FurnitureId;
        return true;
    }
    return false;
}

// Builds a two-leg loop: to the end node, then to the start node. The first leg begins wherever
// the resident stands now. With MoveTime at 5, a leg takes 5 seconds and a full round 10.
void Room::PlayMoveAnimation() {
    engine::Transform* npc = NpcNode.Get();
    engine::Transform* end = EndPosNode.Get();
    engine::Transform* start = StartPosNode.Get();
    if (!npc || !end || !start) {
        engine::Debug::LogError("Room: floor " + std::to_string(FloorNum) + " has no walk to play");
        return;
    }
    // Without this a second call would leave two sequences moving the same node.
    MoveSequence.Kill();
    // The update callbacks hold their own copy of the reference and look the animator up on each
    // use, so they do nothing once it is gone. The x scale of -1 mirrors the picture for the way
    // back.
    engine::Ref<engine::Animator> animator = NpcAnimator;
    // The resident faces the way it walks.
    MoveSequence = engine::Tweens::Sequence()
                       .Append(engine::DOMove(npc, end->Position(), MoveTime)
                                   .SetEase(engine::Ease::Linear)
                                   .OnUpdate([animator] { SetScale(animator, engine::Vector3::One()); }))
                       .Append(engine::DOMove(npc, start->Position(), MoveTime)
                                   .SetEase(engine::Ease::Linear)
                                   .OnUpdate([animator] { SetScale(animator, engine::Vector3(-1, 1, 1)); }))
                       .SetLoops(-1)
                       .SetTarget(this);
}

void Room::OnPlayNpcAnimation(int floorNum, engine::Vector3 pos) {
    // The message carries a floor number because every subscribed room gets it; the others drop
    // out here.
    if (floorNum != FloorNum) return;
    // The walk has to stop before the position is set, or its next update would pull the resident
    // away from the spot.
    MoveSequence.Kill();
    if (engine::Transform* npc = NpcNode.Get()) {
        npc->SetLocalScale(engine::Vector3::One());
        npc->SetPosition(pos);
    }
    // The way back may have left the picture mirrored, so the scale is set to normal again.
    SetScale(NpcAnimator, engine::Vector3::One());
    const RoomTemplate* row = RoomTemplate::Tem(FloorNum);
    engine::Animator* animator = NpcAnimator.Get();
    if (!row || !animator) {
        engine::Debug::LogError("Room: floor " + std::to_string(FloorNum) +
                                " has no animation layer to play");
        return;
    }
    // Takes the number before the first comma: "2,3" gives 2. Without a comma the whole text is
    // read, and text that does not begin with a number gives 0.
    const int layer = std::atoi(row->Layer.substr(0, row->Layer.find(',')).c_str());
    if (layer < 0 || layer >= animator->LayerCount()) {
        engine::Debug::LogError("Room: floor " + std::to_string(FloorNum) + " names animation layer " +
                                std::to_string(layer) + ", which its resident lacks");
        return;
    }
    // Only this layer's weight is raised; the weights of the other layers are not touched.
    animator->SetLayerWeight(layer, 1.0f);
}
