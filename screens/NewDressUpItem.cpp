/*
 * Shows one outfit's state in a cell and forwards taps to the view that made it. Awake looks up
 * the child nodes, SetData stores the owner and passes the index on to Refresh, and Refresh reads
 * the outfit's row and the player's data to decide which nodes are visible. The cell changes no
 * player data itself: OnBuy gives the row to the owner, which acts on it and can call Refresh
 * again.
 */
#include "screens/NewDressUpItem.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "data/UserData.h"
#include "data/Utils.h"
#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "screens/NewDressUpView.h"
#include "screens/PopupNodes.h"

namespace {

constexpr const char* kName = "NewDressUpItem";

// The pointer form of any_cast matches the exact type only and gives null instead of throwing, so
// IndexOf can try one type after another.
template <class T>
std::optional<int> AsInt(const std::any& value) {
    const T* v = std::any_cast<T>(&value);
    if (!v) return std::nullopt;
    // A value that does not fit an int is refused rather than narrowed: an unsigned 3000000000
    // exceeds 2147483647 and gives no index.
    if (!std::in_range<int>(*v)) return std::nullopt;
    return static_cast<int>(*v);
}

// The outfit index a caller boxed, whatever integer type or decimal text it used.
std::optional<int> IndexOf(const std::vector<std::any>& args, size_t at) {
    if (args.size() <= at) return std::nullopt;
    const std::any& value = args[at];
    if (auto v = AsInt<int>(value)) return v;
    if (auto v = AsInt<long>(value)) return v;
    if (auto v = AsInt<long long>(value)) return v;
    if (auto v = AsInt<short>(value)) return v;
    if (auto v = AsInt<unsigned>(value)) return v;
    if (const std::string* text = std::any_cast<std::string>(&value)) {
        int index = 0;
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), index);
        // The whole text has to be consumed: "12" gives 12, while "12a" stops at the letter and is
        // refused. Empty text fails through ec.
        if (ec == std::errc() && end == text->data() + text->size()) return index;
    }
    return std::nullopt;
}

}  // namespace

void NewDressUpItem::Awake() {
    engine::Transform* root = transform();
    NewNode = popupnodes::Node(root, "New", kName);
    SelectNode = popupnodes::Node(root, "Select", kName);
    BuyNode = popupnodes::Node(root, "BuyNode", kName);
    CoinNode = popupnodes::Node(root, "BuyNode/Coin", kName);
    VideoNode = popupnodes::Node(root, "BuyNode/Video", kName);
    PriceTxt = popupnodes::Part<engine::Text>(root, "BuyNode/Coin/Text", kName);
    FurnitureNode = popupnodes::Node(root, "FurnitureNode", kName);
    BranchNode = popupnodes::Node(root, "BranchNode", kName);
    Content = popupnodes::Part<engine::Image>(root, "Content", kName);
    // The background and the three nodes that show how to get the outfit share one handler, so a
    // tap on whichever of them is showing does the same thing. Nodes that were not found are
    // skipped by OnTap.
    for (engine::Transform* tap :
         {popupnodes::Node(root, "BG", kName), BuyNode.Get(), FurnitureNode.Get(), BranchNode.Get()})
        popupnodes::OnTap(tap, [this] { OnBuy(); });
}

void NewDressUpItem::SetData(const std::vector<std::any>& args) {
    if (!args.empty()) {
        if (NewDressUpView* const* owner = std::any_cast<NewDressUpView*>(&args[0]))
            Owner = *owner;
        else
            engine::Debug::LogError(std::string(kName) + ": the first argument is not the wardrobe");
    }
    // The index is the second argument here but the first one in Refresh, so it is repacked as a
    // plain int. A bad owner is logged without stopping the cell from being drawn.
    const std::optional<int> index = IndexOf(args, 1);
    if (!index) {
        engine::Debug::LogError(std::string(kName) + ": the outfit index is not a number");
        return;
    }
    Refresh({*index});
}

void NewDressUpItem::Refresh(const std::vector<std::any>& args) {
    const std::optional<int> index = IndexOf(args, 0);
    if (!index) {
        engine::Debug::LogError(std::string(kName) + ": the outfit index is not a number");
        return;
    }
    Index = *index;
    gameObject()->SetActive(true);
    // Config is replaced even when the row is missing, so a reused cell cannot act on its previous
    // outfit. The cell then stays active with Index set, and a tap passes a null row to the owner.
    Config = DressUpItemTemplate::Tem(Index);
    if (!Config) {
        engine::Debug::LogError(std::string(kName) + ": the outfit table has no outfit " +
                                std::to_string(Index));
        return;
    }
    if (Content) {
        Content->sprite = Utils::GetSprite(Config->Icon);
        if (!Content->sprite)
            engine::Debug::LogError(std::string(kName) + ": no icon UI/Texture/" + Config->Icon);
        Content->SetAllDirty();
    }

    UserData& user = UserData::Single();
    // Ownership is checked before BuyType because an owned outfit needs no price or hint, however
    // it was got. Coin and Video sit under BuyNode, so hiding that one hides both.
    if (user.NewCheckIsOwn(Index)) {
        popupnodes::SetShown(BuyNode.Get(), false);
        popupnodes::SetShown(FurnitureNode.Get(), false);
        popupnodes::SetShown(BranchNode.Get(), false);
        popupnodes::SetShown(SelectNode.Get(), user.NewCheckIsEquip(Index));
        // The mark stays until the outfit's key reads 1, which the wardrobe writes when an owned
        // side-story outfit is put on.
        if (Config->BuyType == NewDressUpView::kSideStory)
            popupnodes::SetShown(NewNode.Get(),
                                 engine::PlayerPrefs::GetInt(NewDressUpView::NewSkinKey(Index)) != 1);
        return;
    }
    switch (Config->BuyType) {
        case NewDressUpView::kForCoins:
            popupnodes::SetShown(BuyNode.Get(), true);
            popupnodes::SetShown(CoinNode.Get(), true);
            popupnodes::SetShown(VideoNode.Get(), false);
            popupnodes::SetShown(FurnitureNode.Get(), false);
            popupnodes::SetShown(BranchNode.Get(), false);
            if (PriceTxt) {
                PriceTxt->SetText(std::to_string(Config->productPrice));
                // Having exactly the price is enough: with a price of 300, 300 gold shows
                // kPriceColor and 299 shows kShortColor. The wardrobe applies the same comparison
                // when the cell is tapped.
                PriceTxt->color = user.Gold() < Config->productPrice ? kShortColor : kPriceColor;
                PriceTxt->SetAllDirty();
            }
            break;
        case NewDressUpView::kForVideo:
            popupnodes::SetShown(BuyNode.Get(), true);
            popupnodes::SetShown(CoinNode.Get(), false);
            popupnodes::SetShown(VideoNode.Get(), true);
            popupnodes::SetShown(FurnitureNode.Get(), false);
            popupnodes::SetShown(BranchNode.Get(), false);
            break;
        case NewDressUpView::kFloorBonus:
            popupnodes::SetShown(BuyNode.Get(), false);
            popupnodes::SetShown(FurnitureNode.Get(), true);
            popupnodes::SetShown(BranchNode.Get(), false);
            break;
        case NewDressUpView::kSideStory:
            popupnodes::SetShown(BuyNode.Get(), false);
            popupnodes::SetShown(FurnitureNode.Get(), false);
            popupnodes::SetShown(BranchNode.Get(), true);
            break;
        // Types without a case, such as kStartingOutfit, leave the nodes as they are.
        default:
            break;
    }
}

void NewDressUpItem::Hide() {
    gameObject()->SetActive(false);
}

void NewDressUpItem::OnBuy() {
    // Config may be null here; the owner checks it before use.
    if (NewDressUpView* owner = Owner.Get())
        owner->RefreshDressByItem(Config);
    else
        engine::Debug::LogError(std::string(kName) + ": cell " + std::to_string(Index) + " has no wardrobe");
}
