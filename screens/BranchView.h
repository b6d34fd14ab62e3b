#pragma once
// The side-story list of the home scene: every side story of the table with its progress, then three
// "Coming Soon" cells. Leaving it goes back to the home screen.
#include <vector>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/GridLayoutGroup.h"

class BranchItem;
class IBaseItem;

class BranchView : public BaseView {
    ENGINE_COMPONENT(BranchView)

public:
    static constexpr int kCrossSlot = 8;
    static constexpr int kPlaceholders = 3;
    static constexpr float kNotchDrop = 90.0f;

    std::vector<BranchItem*> ItemList;
    std::vector<int> Indexlist;
    engine::Ref<engine::Transform> ItemNode;
    engine::Ref<engine::Transform> ItemPrefab;
    engine::Ref<engine::GridLayoutGroup> LayoutGroup;

    void Init(const ViewArgs& args) override;
    void RefreshItem();
    void OnClose(engine::GameObject* clicked);
    void GenerateDressItem(int index);
    void RefreshDressItem(IBaseItem* cell, int index);

    void Awake() override;
    void Fields(engine::FieldVisitor&) {}

private:
    void FitGrid();
};
