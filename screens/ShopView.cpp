/*
 * Runs the store window: finds its nodes, fills in prices and counts, hides what the player
 * already owns, and sends purchases to UserData. Awake does the one-time wiring, while Init sets
 * up what depends on the screen and the player. Init hides the home cross slot and the gold
 * display, and OnClose shows them again before it goes back to HomeView. A successful purchase
 * ends in the same OnClose.
 */
#include "screens/ShopView.h"

#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/LocalizatioTex.h"
#include "data/UserData.h"
#include "data/tables/StoreTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/StringFormat.h"
#include "native/ZRNative.h"
#include "screens/HomeView.h"
#include "screens/PopupNodes.h"
#include "services/IapManager.h"

using MiniFramework::MsgHandle;
using popupnodes::Node;
using popupnodes::OnTap;
using popupnodes::Part;

namespace {
constexpr const char* kName = "ShopView";
// Fills the placeholder in both the skin and the furniture count texts.
constexpr int kBundleCount = 3;
}  // namespace

void ShopView::Awake() {
    engine::Transform* root = transform();
    PackageNode = Node(root, "PackageNode", kName);
    CloseBtn = Node(root, "CloseBtn", kName);
    GiftBtn = Node(root, "PackageNode/Gift", kName);
    NoAdsBtn = Node(root, "PackageNode/NoAds", kName);
    PriceTxt = Part<engine::Text>(root, "PackageNode/Gift/Price/Text", kName);
    NoAdsPriceTxt = Part<engine::Text>(root, "PackageNode/NoAds/Price/Text", kName);
    SkinTip = Part<engine::Text>(root, "PackageNode/Gift/Grid/Skin/Count", kName);
    FurnitureTip = Part<engine::Text>(root, "PackageNode/Gift/Grid/Furniture/Count", kName);
    OnTap(CloseBtn.Get(), [this] { OnClose(); });
    OnTap(GiftBtn.Get(), [this] { OnBuyGift(); });
    OnTap(NoAdsBtn.Get(), [this] { OnNoAds(); });
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    // On phones with a notch the title moves down by kNotchDrop. This is relative to its current
    // place, so it belongs in Awake, which runs once, and not in Init.
    if (native.IsIphoneXSeries() || native.IsAndroidNotchSupport()) {
        if (engine::Transform* title = Node(root, "Tittle", kName))
            title->SetLocalPosition(title->LocalPosition() - engine::Vector3(0, kNotchDrop, 0));
    }
}

void ShopView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    AdjustPackageNodeScale();
    MsgHandle& bus = MsgHandle::Instance();
    bus.Dispatcher(Define::Msg::HOME_CROSS, kCrossSlot, false);
    bus.Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
    // Without a catalogue entry the template's price stays.
    if (const IapManager::SkuInfo* info = IapManager::GetSkuInfo(kNoAdsSku); info && NoAdsPriceTxt)
        LocalizatioTex::SetTex(NoAdsPriceTxt.Get(), info->fullPrice);
    if (SkinTip)
        LocalizatioTex::SetTex(SkinTip.Get(), engine::Format(Common::GetString("10065"), kBundleCount));
    if (FurnitureTip)
        LocalizatioTex::SetTex(FurnitureTip.Get(), engine::Format(Common::GetString("10066"), kBundleCount));
    RefreshBtn();
}

void ShopView::AdjustPackageNodeScale() {
    // A width of zero would make the division below meaningless, so the scale is then left alone.
    if (!PackageNode || engine::Screen::Width() <= 0) return;
    const float aspect =
        static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
    // A 1080 by 2340 screen has an aspect of about 2.17, which gives x of about 0.82, so the
    // packages shrink to 82 percent. A 16:9 or wider screen gives about 1 or more and is not
    // enlarged.
    const float x = kReferenceAspect / aspect;
    if (x < 1) PackageNode->SetLocalScale(PackageNode->LocalScale() * x);
}

void ShopView::RefreshBtn() {
    UserData& user = UserData::Single();
    popupnodes::SetShown(GiftBtn.Get(), !user.CheckGiftPackageBought());
    popupnodes::SetShown(NoAdsBtn.Get(), !user.IsNoADS());
}

void ShopView::OnBuyGift() {
    BuyProduct("Bundle499");
}

void ShopView::OnNoAds() {
    BuyProduct("NoAds");
}

void ShopView::OnBuyGiftTest() {
    BuyProduct("AllInOneBundle699");
}

void ShopView::BuyProduct(const std::string& productKey) {
    const StoreTemplate* row = StoreTemplate::Tem(productKey);
    if (!row) {
        engine::Debug::LogError("ShopView: the store table has no product " + productKey);
        return;
    }
    // The purchase may finish after the store is gone, so the callback holds a reference it can
    // test instead of a bare this. The success message goes out in either case; only the closing
    // step needs the window.
    engine::Ref<ShopView> self(this);
    UserData::Single().Buy(row->key, kFromStore, row->IapId, [self] {
        MsgHandle::Instance().Dispatcher(Define::Msg::On_PAI_SUCCESS);
        if (ShopView* shop = self.Get()) shop->OnClose();
    });
}

void ShopView::OnClose() {
    MsgHandle& bus = MsgHandle::Instance();
    bus.Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, true);
    bus.Dispatcher(Define::Msg::HOME_CROSS, kCrossSlot, true);
    // The store is closed before the home view is opened, and the cross and gold display are
    // already back by then.
    UIManager::CloseWindow<ShopView>(true);
    UIManager::OpenWindow<HomeView>();
}
