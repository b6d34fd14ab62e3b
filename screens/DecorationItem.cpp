/*
 * Shows one sale slot and carries out its purchase. DecorationView calls SetData once to give the
 * button its owner and position, then Refresh whenever the slot's content may have changed. A tap
 * runs through OnClick, which checks the locks and the kind of payment. Both the coin path and the
 * video path end in Grant, which records the piece and reports back through the owner's
 * BuySucceed.
 */
#include "screens/DecorationItem.h"

#include <charconv>
#include <string>

#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "data/tables/FurnitureTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "screens/PopupNodes.h"
#include "services/AdsManager.h"

namespace {

constexpr const char* kName = "DecorationItem";
// Keys into the string table, not texts; Toast looks the text up at the moment it is shown.
constexpr const char* kTooOften = "10000";
constexpr const char* kVideoUnfinished = "10026";
constexpr const char* kNotEnoughMoney = "10032";
constexpr const char* kSoldOut = "10046";

void Toast(const char* key) {
    MessageBox::Create(Common::GetString(key));
}

}  // namespace

void DecorationItem::Awake() {
    engine::Transform* root = transform();
    popupnodes::OnTap(root, [this] { OnClick(gameObject()); });
    GoldNode = popupnodes::Node(root, "GoldNode", kName);
    VideoNode = popupnodes::Node(root, "VideoNode", kName);
    SoldOutNode = popupnodes::Node(root, "SoldOutNode", kName);
    IconNode = popupnodes::Node(root, "Icon", kName);
}

void DecorationItem::SetData(DecorationView* owner, int index) {
    // The index is zero-based and goes back to the owner in BuySucceed, where it selects the
    // button to shrink.
    Owner = owner;
    Index = index;
}

void DecorationItem::Refresh(FurnitureInfo* info) {
    // The pointer is kept, not a copy, so the slot must outlive its display here. OnClick later
    // reads BuyType through it.
    Info = info;
    // A null slot and an id of 0 both mean an empty slot. Only a nonzero id that the table lacks
    // is logged, but all three cases show the sold-out mark.
    Config = info && info->Id != 0 ? FurnitureTemplate::Tem(info->Id) : nullptr;
    if (info && info->Id != 0 && !Config)
        engine::Debug::LogError(std::string(kName) + ": the furniture table has no piece " +
                                std::to_string(info->Id) + "; its slot reads as sold out");
    if (!Config) {
        popupnodes::SetShown(SoldOutNode.Get(), true);
        popupnodes::SetShown(GoldNode.Get(), false);
        popupnodes::SetShown(VideoNode.Get(), false);
        popupnodes::SetShown(IconNode.Get(), false);
        return;
    }
    popupnodes::SetShown(SoldOutNode.Get(), false);
    popupnodes::SetShown(IconNode.Get(), true);
    if (auto* icon = IconNode ? IconNode->GetComponent<engine::Image>() : nullptr) {
        icon->sprite = Utils::GetSprite(kIconFolder + Config->IconResource);
        // The native size comes from the sprite, so it is applied only when one was found.
        if (icon->sprite) icon->SetNativeSize();
        icon->SetAllDirty();
    }
    // A BuyType other than these two leaves the gold and video nodes as they were, and OnClick
    // ignores taps on such a piece.
    if (info->BuyType == kBuyForVideo) {
        popupnodes::SetShown(GoldNode.Get(), false);
        popupnodes::SetShown(VideoNode.Get(), true);
    } else if (info->BuyType == kBuyForCoins) {
        popupnodes::SetShown(GoldNode.Get(), true);
        if (engine::Transform* count = GoldNode ? GoldNode->Find("MoneyIcon/MoneyCount") : nullptr) {
            if (auto* text = count->GetComponent<engine::Text>()) {
                text->SetText(std::to_string(Config->BuyPrice));
                // Decided now: coins earned while the screen is open show at the next refresh.
                text->color = UserData::Single().Gold() < Config->BuyPrice ? kShortColor : kPriceColor;
                text->SetAllDirty();
            }
        }
        popupnodes::SetShown(VideoNode.Get(), false);
    }
}

void DecorationItem::OnClick(engine::GameObject*) {
    // The reveal lock comes first and is silent. The running video, the empty slot and the payment
    // are checked after it, the first two with a message.
    if (DressSceneController::IsShowingEffect) return;
    if (IsClick) {
        Toast(kTooOften);
        return;
    }
    if (!Config || !Info) {
        Toast(kSoldOut);
        return;
    }
    if (Info->BuyType == kBuyForVideo) {
        // Taken before the ad is requested, so a second tap during the video gets the "too often"
        // message instead of a second ad.
        IsClick = true;
        // The callbacks may run after the screen has gone. They hold this reference and check it
        // instead of using the raw object.
        engine::Ref<DecorationItem> self(this);
        AdsManager::ShowRewardAds(
            AdsManager::ERewardVideoType::GetFurniture_shop,
            [self](bool rewarded) {
                if (!self) return;
                if (rewarded)
                    self->Grant(kBuyForVideo);
                else
                    Toast(kVideoUnfinished);
                // Released whether or not the reward was earned, so the player can try again after
                // an unfinished video.
                self->IsClick = false;
            },
            [self] {
                // This callback only releases the lock; it neither grants the piece nor shows a
                // message.
                if (self) self->IsClick = false;
            },
            nullptr, true);
        return;
    }
    if (Info->BuyType != kBuyForCoins) return;
    UserData& user = UserData::Single();
    const int price = Config->BuyPrice;
    // Having exactly the price is enough: 300 coins buy a piece costing 300 and leave 0.
    if (user.Gold() < price) {
        Toast(kNotEnoughMoney);
        return;
    }
    user.SetGold(user.Gold() - price);
    // Sent after the new balance is stored, so listeners that read it get the reduced amount.
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::REFRESH_GOLD);
    Grant(kBuyForCoins);
}

void DecorationItem::Grant(int getType) {
    if (!Config) return;
    const std::string& key = Config->key;
    int id = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
    // The whole key has to be a nonzero number: "12" passes, while "12a", "0" and an empty key are
    // logged and grant nothing.
    if (ec != std::errc() || end != key.data() + key.size() || id == 0) {
        engine::Debug::LogError(std::string(kName) + ": furniture key '" + key + "' is not a piece id");
        return;
    }
    UserData& user = UserData::Single();
    int skinId = 0;
    // Passes skinId along with the piece and returns whether the next floor is unlocked. An id
    // still 0 afterwards means no outfit comes with this piece.
    const bool unlockNext = user.AddDecoration(id, skinId);
    user.SendGetFurniture(std::to_string(id), getType, UserData::Furniture::FURNITURE);
    if (skinId != 0) user.SendGetSkin(std::to_string(skinId), 3, UserData::SkinSource::FURNITURE);
    // The piece is already recorded and reported at this point; the owner only plays the reveal,
    // so a closed screen loses just the animation.
    if (DecorationView* owner = Owner.Get()) owner->BuySucceed(unlockNext, Index, id, skinId);
}
