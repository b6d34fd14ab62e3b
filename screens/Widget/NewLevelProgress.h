#pragma once
// The play screen's row of answer marks: one item per choice of the level, each marked right or wrong
// as the player answers, with the level's number at the row's start and the next level's at its end.
// A plain object over the screen's existing "progress" node; the screen owns it.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Template;
}

namespace Widget {

class NewLevelProgress {
public:
    static constexpr const char* kItemTemplate = "UI/Prefab/LevelProgressItem/ProgressItem";

    // A bar on the node, with its item template loaded and no items yet; null (logged) without a node.
    static std::unique_ptr<NewLevelProgress> Create(engine::Transform* node);

    engine::Ref<engine::Transform> trs;
    int _cnt = 0;
    int _pro = 0;
    std::shared_ptr<engine::Template> ProgressItem;
    engine::Ref<engine::Transform> proCon;
    engine::Ref<engine::Transform> StartLevelNode;
    engine::Ref<engine::Transform> EndLevelNode;
    std::vector<engine::Ref<engine::Transform>> ItemList;

    int Cnt() const { return _cnt; }
    // Rebuilds the row with that many unmarked items; the marks count stays as it is.
    void SetCnt(int count);
    // The story level id, or inside a side story the level's index within it.
    void SetLevel(int value);
    // Marks the next item right or wrong; a mark beyond the last item is ignored.
    void SetProgressAdd(bool right);
    // Takes the last mark back; nothing without a mark.
    void ProgressReduce();
    // Keeps the two level labels at the ends of the row; the owner calls it every frame.
    void Update();
    // Counts the marks from 0 again; the signs stay until the next SetCnt rebuilds the items.
    void Reset() { _pro = 0; }
    void Clear();

private:
    NewLevelProgress() = default;
    void SetLabels(const std::string& start, const std::string& end);
};

}  // namespace Widget
