/*
 * Shows a consent reminder whose tap leads to the consent page. Awake marks the window as kept,
 * Start wires the tap on con/bg and lowers the content on notched screens, and OnClick asks Gdpr
 * for page 3, the one with the two switches. When asBanner is set, Start and OnDestroy skip the
 * window's own work.
 */
#include "services/GDPRView.h"

#include "MiniFramework/API.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/GameLoad.h"
#include "MiniFramework/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Animator.h"
#include "native/ZRNative.h"
#include "services/Gdpr.h"
#include "services/TopGdprTips.h"

void GDPRView::Awake() {
    // The screen manager's close requests leave the reminder up until the consent page is loaded.
    IsForever = true;
}

void GDPRView::Start() {
    // asBanner has to be set before Start runs: with it set, con and ani stay empty and no tap
    // handler is registered here.
    if (asBanner) return;
    con = transform()->Find("con");
    engine::Transform* bgNode = transform()->Find("con/bg");
    ani = bgNode ? bgNode->gameObject()->GetComponent<engine::Animator>() : nullptr;
    if (!con || !bgNode) {
        engine::Debug::LogError("GDPRView: the template needs con and con/bg");
        return;
    }
    engine::Ref<GDPRView> self(this);
    EventHandle::RegistEvent<EventHandle::Click>(bgNode, [self](engine::GameObject*) {
        if (self) self->OnClick();
    });
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    // The content moves down by NotchOffset, so an anchored y of -50 becomes -170. A node without
    // a RectTransform is moved by its local position instead and keeps its z.
    if (native.IsIphoneXSeries() || native.IsAndroidNotchSupport()) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(con.Get())) {
            engine::Vector2 p = rect->AnchoredPosition();
            rect->SetAnchoredPosition({p.x, p.y - NotchOffset});
        } else {
            engine::Vector3 p = con->LocalPosition();
            con->SetLocalPosition({p.x, p.y - NotchOffset, p.z});
        }
    }
}

void GDPRView::OnClick() {
    TopGdprTips::isshow = false;
    // Refused while the window is kept; the consent page's load removes it.
    UIManager::CloseWindow<GDPRView>(true);
    Gdpr::ChangeToThis(3, MiniFramework::API::StartGame, MiniFramework::API::GDPR_YK);
}

void GDPRView::OnDestroy() {
    BaseView::OnDestroy();
    if (!asBanner) GameLoad::isSHowGdprTip = false;
}

engine::Routine GDPRView::DelayDestroy() {
    co_await engine::WaitForSeconds{5.3f};
    if (ani) ani->Play("bg_up");
    co_await engine::WaitForSeconds{1.0f};
    UIManager::CloseWindow<GDPRView>(true);
}
