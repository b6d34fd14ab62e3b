/*
 * Fills the offer popups and carries a purchase from the button to the closing of the window. The
 * base class does the shared work and asks the derived class for the product key and the price in
 * the warning through virtual methods. GiftTipView calls the base Awake and Init first, then adds
 * its two price labels. Texts are checked before use, so a missing label leaves the rest of the
 * popup working.
 */
#include "screens/GiftTipView.h"

#include "MiniFramework/API.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/LocalizatioTex.h"
#include "data/UserData.h"
#include "data/tables/StoreTemplate.h"
#include "engine/core/Debug.h"
#include "engine/data/StringFormat.h"
#include "screens/PopupNodes.h"

using MiniFramework::MsgHandle;

void GiftTipBase::Awake() {
    MiniFramework::API::HideNewCrossHop();
    // The concrete class's name, passed along with each lookup and used again as the window name
    // when closing.
    const char* name = TypeName();
    engine::Transform* root = transform();
    GetBtn = popupnodes::Node(root, "btns/Change", name);
    NoThanksBtn = popupnodes::Node(root, "btns/NoThanks", name);
    SkinTip = popupnodes::Part<engine::Text>(root, "Content/Grid/Skin/Count", name);
    FurnitureTip = popupnodes::Part<engine::Text>(root, "Content/Grid/Furniture/Count", name);
    WarningTip = popupnodes::Part<engine::Text>(root, "Tip", name);
    popupnodes::OnTap(GetBtn.Get(), [this] { OnGet(); });
    popupnodes::OnTap(NoThanksBtn.Get(), [this] { OnThanks(); });
}

void GiftTipBase::Init(const ViewArgs& args) {
    BaseView::Init(args);
    if (SkinTip)
        LocalizatioTex::SetTex(SkinTip.Get(), engine::Format(Common::GetString("10065"), kBundleCount));
    if (FurnitureTip)
        LocalizatioTex::SetTex(FurnitureTip.Get(), engine::Format(Common::GetString("10066"), kBundleCount));
    if (WarningTip)
        LocalizatioTex::SetTex(WarningTip.Get(), engine::Format(Common::GetString("10069"), RevertPrice()));
}

void GiftTipBase::OnGet() {
    const std::string key = ProductKey();
    const StoreTemplate* row = StoreTemplate::Tem(key);
    if (!row) {
        engine::Debug::LogError(std::string(TypeName()) + ": the store table has no product " + key);
        return;
    }
    const std::string screen = TypeName();
    // The callback captures the window name and not this, since the purchase may finish after the
    // popup is gone. It announces the success before closing the window by that name.
    UserData::Single().Buy(row->key, kFromOffer, row->IapId, [screen] {
        MsgHandle::Instance().Dispatcher(Define::Msg::On_PAI_SUCCESS);
        UIManager::CloseWindow(screen, true);
    });
}

void GiftTipBase::OnThanks() {
    UIManager::CloseWindow(TypeName(), true);
}

void GiftTipView::Awake() {
    GiftTipBase::Awake();
    OldTxt = popupnodes::Part<engine::Text>(transform(), "btns/Change/OldPrice", TypeName());
    NewTxt = popupnodes::Part<engine::Text>(transform(), "btns/Change/NewPrice", TypeName());
}

void GiftTipView::Init(const ViewArgs& args) {
    GiftTipBase::Init(args);
    // RevertPrice returns the same OldPrice, so this label and the warning quote one price, $4.99
    // unless the layout overrides it.
    if (OldTxt) OldTxt->SetText(OldPrice);
    if (NewTxt) NewTxt->SetText(NewPrice);
}
