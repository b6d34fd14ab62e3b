#pragma once
// A home floor's resident: walks to and fro across the floor until the floor's key piece is owned,
// then stands at that piece and plays the floor's animation layer.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Animator;
}
class Furniture;

class Room : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Room)

public:
    static constexpr const char* kNpc = "Npc";
    static constexpr const char* kResident = "zhentan";
    static constexpr const char* kDoor = "DoorNode";

    engine::Ref<engine::Transform> NpcNode;
    engine::Ref<engine::Animator> NpcAnimator;
    std::vector<engine::Ref<Furniture>> FurnitureList;
    engine::Ref<engine::Transform> StartPosNode;
    engine::Ref<engine::Transform> EndPosNode;
    int FloorNum = -1;
    engine::Sequence MoveSequence;
    // Seconds of one leg of the walk.
    float MoveTime = 5.0f;
    engine::Ref<engine::Transform> DoorNode;

    void Fields(engine::FieldVisitor& f) {
        f.Field("StartPosNode", StartPosNode);
        f.Field("EndPosNode", EndPosNode);
        f.Field("FloorNum", FloorNum);
        f.Field("MoveTime", MoveTime);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first piece of the list that is this floor's key piece and owned on it.
    bool CheckHaveKeyFurniture(engine::Vector3& pos, int& keyId) const;
    void PlayMoveAnimation();
    void OnPlayNpcAnimation(int floorNum, engine::Vector3 pos);
};
