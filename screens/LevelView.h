#pragma once
// The story level list of the home scene: one cell per story level, from which an unlocked level is
// started directly. Leaving it goes back to the home screen.
#include <vector>

#include "MiniFramework/BaseView.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/GridLayoutGroup.h"

class IBaseItem;
class LevelItem;
namespace engine {
class Template;
}

class LevelView : public BaseView {
    ENGINE_COMPONENT(LevelView)

public:
    static constexpr int kCrossSlot = 1;
    // Width over height of the screen the lists were laid out for.
    static constexpr float kReferenceAspect = 0.5597945f;
    static constexpr float kNotchDrop = 90.0f;
    static constexpr const char* kItemPath = "UI/Prefab/LevelItem/LevelItem";

    engine::Ref<engine::Transform> scrolCon;
    engine::Ref<engine::GridLayoutGroup> group;
    engine::Vector2 space;
    engine::Vector2 size;
    std::shared_ptr<engine::Template> ItemPrefab;
    std::vector<LevelItem*> LevelItemList;

    // The screen's width over height divided by the reference aspect; 1 when the screen has no size.
    static float AspectFactor();

    void Init(const ViewArgs& args) override;
    void OnClose(engine::GameObject* clicked);
    void GenerateDressItem(int levelId);
    void RefreshDressItem(IBaseItem* cell, int levelId);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor&) {}

private:
    void FitGrid();
};
