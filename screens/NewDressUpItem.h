#pragma once
// One outfit cell of the wardrobe: the outfit's icon, the mark of the worn one, and how a missing one
// is got (its coin price, a video, a home floor or a side story). Every tap on it goes to the wardrobe.
#include <any>
#include <vector>

#include "data/IBaseItem.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class DressUpItemTemplate;
class NewDressUpView;

class NewDressUpItem : public engine::MonoBehaviour, public IBaseItem {
    ENGINE_COMPONENT(NewDressUpItem)

public:
    // The price of an outfit the player cannot afford yet.
    static constexpr engine::Color kShortColor = engine::Color::Red();
    static constexpr engine::Color kPriceColor = engine::Color::White();

    engine::Ref<engine::Transform> NewNode;
    engine::Ref<engine::Transform> SelectNode;
    engine::Ref<engine::Transform> BuyNode;
    engine::Ref<engine::Transform> CoinNode;
    engine::Ref<engine::Transform> VideoNode;
    engine::Ref<engine::Text> PriceTxt;
    engine::Ref<engine::Transform> FurnitureNode;
    engine::Ref<engine::Transform> BranchNode;
    engine::Ref<engine::Image> Content;
    // The cell's outfit; null until a refresh finds its row.
    const DressUpItemTemplate* Config = nullptr;
    engine::Ref<NewDressUpView> Owner;
    int Index = 0;

    // args: [wardrobe, outfit index].
    void SetData(const std::vector<std::any>& args) override;
    // args[0]: the outfit index, as any integer type or decimal text.
    void Refresh(const std::vector<std::any>& args) override;
    void Hide() override;
    void OnBuy();

    void Awake() override;
    void Fields(engine::FieldVisitor&) {}
};
