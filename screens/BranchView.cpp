/*
 * Builds the scrolling grid of side stories and gives control back to the home screen on leaving.
 * Awake binds the nodes, fits grid and cell template to the screen and turns the table's keys into
 * a list of indexes. Init then announces the opening by messages and has the list matched with
 * cells through two callbacks, one that makes a cell and one that refills it. Awake has to come
 * first, because Init works from the list and nodes it prepared.
 */
#include "screens/BranchView.h"

#include <charconv>
#include <string>

#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/ViewItemRefreshHelper.h"
#include "data/tables/BranchTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "native/ZRNative.h"
#include "screens/BranchItem.h"
#include "screens/HomeView.h"
#include "screens/LevelView.h"
#include "screens/PopupNodes.h"

using MiniFramework::MsgHandle;

namespace {
constexpr const char* kName = "BranchView";
}

void BranchView::Awake() {
    engine::Transform* root = transform();
    ItemNode = popupnodes::Node(root, "Con/ScrollView/Viewport/Content", kName);
    ItemPrefab = popupnodes::Node(root, "Con/ScrollView/Viewport/BranchItem", kName);
    if (ItemNode) LayoutGroup = ItemNode->gameObject()->GetComponent<engine::GridLayoutGroup>();
    if (ItemNode && !LayoutGroup)
        engine::Debug::LogError("BranchView: the side-story grid has no grid layout");
    if (engine::Transform* close = popupnodes::Node(root, "Con/CloseBtn", kName))
        EventHandle::RegistEvent<EventHandle::Click>(close, [this](engine::GameObject* go) { OnClose(go); });
    FitGrid();
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    if (native.IsIphoneXSeries() || native.IsAndroidNotchSupport()) {
        // Moves the title 90 units down from wherever the template put it, clear of the notch; a y
        // of -60 becomes -150.
        if (auto* title = dynamic_cast<engine::RectTransform*>(popupnodes::Node(root, "Con/Tittle", kName))) {
            const engine::Vector2 at = title->AnchoredPosition();
            title->SetAnchoredPosition({at.x, at.y - kNotchDrop});
        }
    }

    Indexlist.clear();
    for (const auto& [key, row] : BranchTemplate::Dic()) {
        int index = 0;
        // The whole key must be a positive number: "12" gives 12, while "12a", "-3" and a value
        // too large for int are logged and skipped. "0" is refused too, since 0 is the index of a
        // placeholder cell.
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
        if (error != std::errc() || end != key.data() + key.size() || index <= 0) {
            engine::Debug::LogError("BranchView: side-story key '" + key + "' is not a number");
            continue;
        }
        Indexlist.push_back(index);
    }
    // Added after the loop so that the placeholders follow the real side stories.
    for (int i = 0; i < kPlaceholders; ++i) Indexlist.push_back(0);
}

// The side-story grid follows the screen's shape both ways, cells and spacing alike.
void BranchView::FitGrid() {
    // The factor multiplies the current values in place, so this must run once per instance. With
    // a factor of 0.9, a second call would leave 0.81 of the template's size.
    const float a = LevelView::AspectFactor();
    if (LayoutGroup) {
        LayoutGroup->cellSize = LayoutGroup->cellSize * a;
        LayoutGroup->spacing = LayoutGroup->spacing * a;
    }
    if (ItemPrefab) {
        const engine::Vector3 s = ItemPrefab->LocalScale();
        ItemPrefab->SetLocalScale({s.x * a, s.y * a, s.z});
    }
}

void BranchView::Init(const ViewArgs& args) {
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
    BaseView::Init(args);
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, kCrossSlot, false);
    RefreshItem();
}

void BranchView::RefreshItem() {
    ViewItemRefreshHelper::RefreshItem<BranchItem, int>(
        ItemList, Indexlist, [this](const int& index) { GenerateDressItem(index); },
        [this](BranchItem* cell, const int& index) { RefreshDressItem(cell, index); });
}

void BranchView::GenerateDressItem(int index) {
    if (!ItemPrefab || !ItemNode) return;
    engine::GameObject* go = engine::Instantiate(ItemPrefab->gameObject(), ItemNode.Get());
    if (!go) return;
    go->name = std::to_string(index);
    go->SetActive(true);
    BranchItem* item = go->AddComponent<BranchItem>();
    item->SetData({index});
    ItemList.push_back(item);
}

void BranchView::RefreshDressItem(IBaseItem* cell, int index) {
    if (cell) cell->Refresh({index});
}

void BranchView::OnClose(engine::GameObject*) {
    // The slot given back here is the one Init switched off with HOME_CROSS.
    UIManager::CloseWindow<BranchView>(false);
    HomeView::BackFromList(kCrossSlot);
}
