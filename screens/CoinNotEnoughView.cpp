/*
 * Looks up the popup's nodes once in Awake, fills in both tip texts and binds the taps. Init then
 * runs on opening and puts the popup on its tip page. Closing keeps the object, so whatever Init
 * does not reset carries over to the next opening.
 */
#include "screens/CoinNotEnoughView.h"

#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/LocalizatioTex.h"
#include "screens/PopupNodes.h"

namespace {
constexpr const char* kName = "CoinNotEnoughView";
}

void CoinNotEnoughView::Awake() {
    engine::Transform* root = transform();
    TipNode = popupnodes::Node(root, "Node/TipNode", kName);
    FinishedNode = popupnodes::Node(root, "Node/FinishedNode", kName);
    CoinIcon = popupnodes::Node(root, "Node/TipNode/CoinIcon/Image", kName);
    Tip1 = popupnodes::Part<engine::Text>(root, "Node/TipNode/Tip", kName);
    Tip2 = popupnodes::Part<engine::Text>(root, "Node/FinishedNode/Tip", kName);
    // The table has no rows for these two tips; they read as empty, and the popup's title says why.
    if (Tip1) LocalizatioTex::SetTex(Tip1.Get(), Common::GetString("10033"));
    if (Tip2) LocalizatioTex::SetTex(Tip2.Get(), Common::GetString("10034"));
    popupnodes::OnTap(popupnodes::Node(root, "Node/BG/Close", kName), [this] { OnClose(); });
    popupnodes::OnTap(popupnodes::Node(root, "Node/FinishedNode/Close/BG", kName), [this] { OnClose(); });
    popupnodes::OnTap(popupnodes::Node(root, "Node/TipNode/GetButton/BG", kName), [this] { OnVideo(); });
}

void CoinNotEnoughView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    // Both pages are set explicitly, because the hidden popup may still be in the state it was
    // closed in.
    popupnodes::SetShown(TipNode.Get(), true);
    popupnodes::SetShown(FinishedNode.Get(), false);
}

void CoinNotEnoughView::OnClose() {
    // False hides the window instead of destroying it, so the nodes found in Awake stay usable.
    UIManager::CloseWindow<CoinNotEnoughView>(false);
}
