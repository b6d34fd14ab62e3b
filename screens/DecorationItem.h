#pragma once
// One sale button of the furnishing screen: the piece on offer in one sale slot of the floor being
// furnished, for coins or for a rewarded video, or the sold-out mark of an empty slot.
#include "data/FurnitureInfo.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

class DecorationView;
class FurnitureTemplate;

namespace engine {
class GameObject;
}

class DecorationItem : public engine::MonoBehaviour {
    ENGINE_COMPONENT(DecorationItem)

public:
    static constexpr const char* kIconFolder = "DressIcon/";
    static constexpr int kBuyForCoins = 1;
    static constexpr int kBuyForVideo = 2;
    // The price of a piece the player cannot afford yet.
    static constexpr engine::Color kShortColor = engine::Color::Red();
    static constexpr engine::Color kPriceColor = engine::Color::White();

    engine::Ref<engine::Transform> GoldNode;
    engine::Ref<engine::Transform> VideoNode;
    engine::Ref<engine::Transform> SoldOutNode;
    engine::Ref<engine::Transform> IconNode;
    // The piece on offer; null for an empty slot.
    const FurnitureTemplate* Config = nullptr;
    // The slot shown: the saved decoration record's own slot, so that a refill shows through it.
    FurnitureInfo* Info = nullptr;
    // A rewarded video for this button is under way.
    bool IsClick = false;
    engine::Ref<DecorationView> Owner;
    int Index = -1;

    void SetData(DecorationView* owner, int index);
    void Refresh(FurnitureInfo* info);
    void OnClick(engine::GameObject* target);

    void Awake() override;
    void Fields(engine::FieldVisitor&) {}

private:
    // The piece is the player's: owned on the floor, reported and revealed by the owner screen.
    void Grant(int getType);
};
