/*
 * Builds a scrolling grid of level cells from a prefab and keeps it in step with the level ids.
 * Awake finds the nodes, loads the cell template and sizes the grid, so it has to run before Init,
 * which lists the ids and hands them to the shared refresh helper with one callback that makes a
 * cell and one that refreshes it. The cells made are remembered in LevelItemList. Closing shuts
 * the window and then hands control back to the home screen.
 */
#include "screens/LevelView.h"

#include <string>

#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/ViewItemRefreshHelper.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/RectTransform.h"
#include "native/ZRNative.h"
#include "screens/HomeView.h"
#include "screens/LevelItem.h"
#include "screens/PopupNodes.h"

using MiniFramework::MsgHandle;

namespace {
constexpr const char* kName = "LevelView";
}

float LevelView::AspectFactor() {
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    if (w <= 0 || h <= 0) return 1.0f;
    // A 1080 by 2400 screen has an aspect of 0.45, which gives a factor of about 0.804.
    return (static_cast<float>(w) / static_cast<float>(h)) / kReferenceAspect;
}

void LevelView::Awake() {
    engine::Transform* root = transform();
    scrolCon = popupnodes::Node(root, "Con/ScrollView/Viewport/Content", kName);
    if (scrolCon) group = scrolCon->gameObject()->GetComponent<engine::GridLayoutGroup>();
    if (scrolCon && !group) engine::Debug::LogError("LevelView: the level grid has no grid layout");
    if (group) {
        // The template's own spacing and cell size are kept so that FitGrid scales from them;
        // running it again does not compound the shrink.
        space = group->spacing;
        size = group->cellSize;
    }
    ItemPrefab = engine::Resources::Load<engine::Template>(kItemPath);
    if (!ItemPrefab) engine::Debug::LogError(std::string("LevelView: no cell template ") + kItemPath);

    FitGrid();
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    if (native.IsIphoneXSeries() || native.IsAndroidNotchSupport()) {
        // The cast gives null both for a missing node and for one that is not a RectTransform, and
        // the title then stays where it is.
        if (auto* title = dynamic_cast<engine::RectTransform*>(popupnodes::Node(root, "Con/Tittle", kName))) {
            const engine::Vector2 at = title->AnchoredPosition();
            title->SetAnchoredPosition({at.x, at.y - kNotchDrop});
        }
    }
    if (engine::Transform* close = popupnodes::Node(root, "Con/CloseBtn", kName))
        EventHandle::RegistEvent<EventHandle::Click>(close, [this](engine::GameObject* go) { OnClose(go); });
    MsgHandle::Instance().Dispatcher(Define::Msg::GUIDE_SHOW, false);
}

// Only screens narrower than the reference shrink the grid; wider ones keep the template's cells.
void LevelView::FitGrid() {
    if (!group) return;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    if (w <= 0 || h <= 0 || w / h >= kReferenceAspect) return;
    const float a = AspectFactor();
    // With a factor of 0.804, a 200 by 300 cell becomes about 161 by 241.
    group->cellSize = size * a;
    group->spacing = space * a;
}

void LevelView::Init(const ViewArgs& args) {
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
    BaseView::Init(args);
    std::vector<int> levels;
    // The count is clamped at zero because a negative one cast to size_t would become a huge
    // reservation.
    levels.reserve(static_cast<size_t>(Define::MAX_LEVEL_CNT > 0 ? Define::MAX_LEVEL_CNT : 0));
    // Level ids start at 1001, so level 12 has id 1012.
    for (int i = 1; i <= Define::MAX_LEVEL_CNT; ++i) levels.push_back(1000 + i);
    ViewItemRefreshHelper::RefreshItem<LevelItem, int>(
        LevelItemList, levels, [this](const int& id) { GenerateDressItem(id); },
        [this](LevelItem* cell, const int& id) { RefreshDressItem(cell, id); });
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, kCrossSlot, false);
}

void LevelView::GenerateDressItem(int levelId) {
    if (!ItemPrefab || !scrolCon) return;
    engine::GameObject* go = engine::Instantiate(ItemPrefab, scrolCon.Get());
    if (!go) return;
    go->name = std::to_string(levelId);
    go->transform()->SetLocalScale({1, 1, 1});
    LevelItem* item = go->GetComponent<LevelItem>();
    if (!item) {
        engine::Debug::LogError(std::string("LevelView: the cell template has no LevelItem: ") + kItemPath);
        return;
    }
    // The cell gets its id before it enters the list, so each listed cell has been given its data.
    item->SetData({levelId});
    LevelItemList.push_back(item);
}

void LevelView::RefreshDressItem(IBaseItem* cell, int levelId) {
    if (cell) cell->Refresh({levelId});
}

void LevelView::OnClose(engine::GameObject*) {
    UIManager::CloseWindow<LevelView>(false);
    HomeView::BackFromList(kCrossSlot);
}

void LevelView::OnDestroy() {
    LevelItemList.clear();
    BaseView::OnDestroy();
}
