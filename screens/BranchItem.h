#pragma once
// One cell of the side-story list: the side story's name, picture, progress and completion, or a
// "Coming Soon" placeholder (index 0). A tap starts the side story's next level after a rewarded video.
#include <vector>

#include "data/IBaseItem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class BranchTemplate;

class BranchItem : public engine::MonoBehaviour, public IBaseItem {
    ENGINE_COMPONENT(BranchItem)

public:
    static constexpr const char* kIconFolder = "BranchIcon/";

    std::vector<engine::Ref<engine::Transform>> BarList;
    const BranchTemplate* Config = nullptr;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Transform> VideoIcon;
    engine::Ref<engine::Text> NameTxt;
    engine::Ref<engine::Text> ProgressTxt;
    engine::Ref<engine::Transform> ProgressNode;
    engine::Ref<engine::Transform> BoxNode;
    engine::Ref<engine::Transform> FinishedNode;
    // A rewarded video was asked for and its result is pending.
    bool IsClick = false;
    int Index = -1;

    void SetData(const std::vector<std::any>& args) override;
    void Refresh(const std::vector<std::any>& args) override;
    void Hide() override;
    void OnIntoLevel(engine::GameObject* clicked);

    void Awake() override;
    void Fields(engine::FieldVisitor&) {}
};

namespace branchcells {
// "frontier/count" of a side story, e.g. "1/3".
std::string ProgressText(int index);
// The picture of the side story's level at its frontier; null (logged) when there is none.
std::shared_ptr<engine::Sprite> FrontierIcon(int index);
// Puts the side story's next level into the level engine's side-story position; false (logged) when
// the side story has no record or no level there.
bool SetBranchPosition(int index);
}  // namespace branchcells
