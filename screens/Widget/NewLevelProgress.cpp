/*
 * Builds a row of items from a template and moves a cursor, _pro, along it. SetProgressAdd marks
 * the item under the cursor and steps on; ProgressReduce steps back and clears that item. SetCnt
 * rebuilds the items but leaves the cursor alone, so a fresh row needs Reset as well. Update pins
 * the two level labels to anchor nodes inside the first and last items.
 */
#include "screens/Widget/NewLevelProgress.h"

#include <string>

#include "MiniFramework/ActionMap.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Text.h"

namespace Widget {

namespace {

// Silent on a null parent; only a path missing under a real parent is logged.
engine::Transform* Child(engine::Transform* parent, const char* path) {
    engine::Transform* found = parent ? parent->Find(path) : nullptr;
    if (parent && !found)
        engine::Debug::LogError(std::string("NewLevelProgress: no child ") + path + " under " +
                                parent->gameObject()->name);
    return found;
}

void Show(engine::Transform* item, const char* path, bool visible) {
    if (engine::Transform* node = Child(item, path)) node->gameObject()->SetActive(visible);
}

void Write(engine::Transform* label, const std::string& text) {
    engine::Transform* node = label ? label->Find("Text") : nullptr;
    engine::Text* t = node ? node->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (!t) {
        engine::Debug::LogError("NewLevelProgress: a level label has no Text");
        return;
    }
    t->SetText(text);
}

}  // namespace

std::unique_ptr<NewLevelProgress> NewLevelProgress::Create(engine::Transform* node) {
    if (!node) {
        engine::Debug::LogError("NewLevelProgress.Create: no node for the bar");
        return nullptr;
    }
    std::unique_ptr<NewLevelProgress> bar(new NewLevelProgress());
    bar->trs = node;
    // Loaded once and reused by each SetCnt, which also deals with a null template.
    bar->ProgressItem = engine::Resources::Load<engine::Template>(kItemTemplate);
    bar->proCon = Child(node, "bg");
    bar->StartLevelNode = Child(node, "StartLevelNode");
    bar->EndLevelNode = Child(node, "EndLevelNode");
    return bar;
}

void NewLevelProgress::SetCnt(int count) {
    if (count < 0) {
        engine::Debug::LogError("NewLevelProgress: a level cannot have " + std::to_string(count) +
                                " choices");
        count = 0;
    }
    _cnt = count;
    // Cleared before the early returns below, so without a container or a template the list is
    // empty and later marks are refused.
    ItemList.clear();
    engine::Transform* con = proCon.Get();
    if (!con) return;
    // Destroyed now, not at the frame's end, so that the new row is the only one laid out.
    while (con->ChildCount() > 0)
        engine::Object::DestroyImmediate(con->GetChild(con->ChildCount() - 1)->gameObject());
    if (!ProgressItem) {
        if (count > 0)
            engine::Debug::LogError(std::string("NewLevelProgress: no item template ") + kItemTemplate);
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::Instantiate(ProgressItem, con);
        // A failed copy is left out, which can make ItemList shorter than _cnt.
        if (!go) continue;
        engine::Transform* item = go->transform();
        const bool first = i == 0;
        Show(item, "MaskNode/First", first);
        if (first) {
            // Hiding the whole NotFirst node covers its Line too. On later items only the Line is
            // hidden, until SetProgressAdd shows it.
            Show(item, "MaskNode/NotFirst", false);
        } else {
            Show(item, "MaskNode/NotFirst/Line", false);
        }
        Show(item, "SelectResultNode/Error", false);
        Show(item, "SelectResultNode/Right", false);
        go->SetActive(true);
        ItemList.emplace_back(item);
    }
}

void NewLevelProgress::SetLevel(int value) {
    if (ActionMap::IsInBranch) {
        const int total = UserData::Single().GetCurrentBranchLevelTotalCount(ActionMap::BranchIndex);
        // Side stories are numbered from 1, as their table rows are; an unknown one has no next level,
        // which would pass for the last level's dash unless it is told.
        if (total <= 0)
            engine::Debug::LogError("NewLevelProgress: side story " + std::to_string(ActionMap::BranchIndex) +
                                    " has no levels");
        // The value is a zero-based index here: with 5 levels, index 3 shows 4 and 5, while index
        // 4 shows 5 and a dash.
        SetLabels(std::to_string(value + 1), value + 1 < total ? std::to_string(value + 2) : "-");
        return;
    }
    UserData& user = UserData::Single();
    // Story ids carry an offset of 1000. With a maxLevelCnt of 50, a highest unlocked id of 1051
    // gives 51, and both labels become dashes whatever value was passed.
    if (user.MaxUnlockLevel() - 1000 > user.maxLevelCnt) {
        SetLabels("-", "-");
        return;
    }
    // Id 1007 shows 7 at the start and 8 at the end.
    SetLabels(std::to_string(value - 1000), std::to_string(value - 999));
}

void NewLevelProgress::SetLabels(const std::string& start, const std::string& end) {
    Write(StartLevelNode.Get(), start);
    Write(EndLevelNode.Get(), end);
}

void NewLevelProgress::SetProgressAdd(bool right) {
    if (_pro < 0 || _pro >= static_cast<int>(ItemList.size())) {
        engine::Debug::LogWarning("NewLevelProgress: no item left for mark " + std::to_string(_pro + 1));
        return;
    }
    engine::Transform* item = ItemList[static_cast<size_t>(_pro)].Get();
    const bool first = _pro == 0;
    ++_pro;
    // The cursor has already moved, so a null item still uses up its mark and ProgressReduce stays
    // in step.
    if (!item) return;
    if (!first) Show(item, "MaskNode/NotFirst/Line", true);
    Show(item, right ? "SelectResultNode/Right" : "SelectResultNode/Error", true);
}

void NewLevelProgress::ProgressReduce() {
    if (_pro <= 0) return;
    --_pro;
    // The cursor can lie beyond a row that SetCnt made shorter: 5 marks over 3 items step back to
    // 4 and touch no item.
    if (_pro >= static_cast<int>(ItemList.size())) return;
    engine::Transform* item = ItemList[static_cast<size_t>(_pro)].Get();
    if (!item) return;
    if (_pro != 0) Show(item, "MaskNode/NotFirst/Line", false);
    // Which sign was shown is not stored, so both are hidden.
    Show(item, "SelectResultNode/Right", false);
    Show(item, "SelectResultNode/Error", false);
}

void NewLevelProgress::Update() {
    if (ItemList.empty()) return;
    engine::Transform* first = ItemList.front().Get();
    engine::Transform* last = ItemList.back().Get();
    // In a row of one item, first and last are the same node, which then supplies both anchors.
    engine::Transform* startPos = first ? first->Find("MaskNode/StartPos") : nullptr;
    engine::Transform* endPos = last ? last->Find("MaskNode/EndPos") : nullptr;
    if (StartLevelNode && startPos) StartLevelNode->SetPosition(startPos->Position());
    if (EndLevelNode && endPos) EndLevelNode->SetPosition(endPos->Position());
}

// Destroys nothing. With the list empty, Update returns at once and new marks only log a warning.
void NewLevelProgress::Clear() {
    trs = nullptr;
    ItemList.clear();
}

}  // namespace Widget
