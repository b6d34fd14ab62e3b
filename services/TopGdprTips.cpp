/*
 * Decides whether a consent banner is due and runs it. Create makes the banner object and wires
 * its click; Start, which the engine calls, finds the parts and parks the banner at its hidden
 * position; Update then slides it in, lets it rest, slides it out and destroys it. The static
 * flags outlive the object, so a later Create can tell that the banner was shown already.
 */
#include "services/TopGdprTips.h"

#include <algorithm>

#include "MiniFramework/API.h"
#include "MiniFramework/EventHandle.h"
#include "base/EngineHelper.h"
#include "data/tables/GDPRTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/GDPRView.h"

namespace {

// Searches depth first, children in order; root itself is not tested. Null when no object below
// has the name.
engine::Transform* FindBelow(engine::Transform* root, const std::string& name) {
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name == name) return child;
        if (engine::Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

void DestroyBanner() {
    if (TopGdprTips::Inst) engine::Object::Destroy(TopGdprTips::Inst->gameObject());
    TopGdprTips::Inst.Reset();
}

}  // namespace

void TopGdprTips::Create(Gdpr::StartCallback startGame, Gdpr::EventCallback gdprYk) {
    if (!Gdpr::IsEu() || Gdpr::ChartBoostHasCD()) {
        FirstInit = false;
        ButtonShow = false;
        DestroyBanner();
        return;
    }
    // The first call past the checks above hands over to Gdpr and makes no banner; only a later
    // one gets further.
    if (FirstInit) {
        FirstInit = false;
        Gdpr::ChangeToThis(1, std::move(startGame), std::move(gdprYk));
        return;
    }
    // isshow stays set after the banner has slid out by itself, so a second banner is not made and
    // ButtonShow is set instead. Close and ResetStatics clear it.
    if (isshow) {
        ButtonShow = true;
        return;
    }
    engine::GameObject* go = ARDEO::EngineHelper::InstantiatePrefab("UI/Prefab/GDPRView");
    if (!go) {
        engine::Debug::LogError("TopGdprTips: the banner template UI/Prefab/GDPRView could not be made");
        return;
    }
    // The template is the reminder window's; as a banner its window behaviour stays off.
    if (GDPRView* view = go->GetComponent<GDPRView>()) view->asBanner = true;
    go->AddComponent<TopGdprTips>();
    if (engine::Transform* bg = FindBelow(go->transform(), "bg")) {
        EventHandle::RegistEvent<EventHandle::Click>(bg, [startGame, gdprYk](engine::GameObject*) {
            Close();
            Gdpr::ChangeToThis(3, startGame, gdprYk);
        });
    } else {
        engine::Debug::LogError("TopGdprTips: the banner has no bg");
    }
}

void TopGdprTips::Close() {
    DestroyBanner();
    isshow = false;
}

void TopGdprTips::ResetStatics() {
    ButtonShow = false;
    isshow = false;
    FirstInit = true;
    Inst.Reset();
}

void TopGdprTips::Start() {
    startUpdate = true;
    isshow = true;
    Inst = this;
    if (engine::Transform* text = FindBelow(transform(), "Text")) {
        if (auto* label = text->gameObject()->GetComponent<engine::Text>()) {
            const GDPRTemplate* row = GDPRTemplate::Tem(TextKey);
            label->SetText(row ? row->text : "");
        }
    }
    engine::Object::DontDestroyOnLoad(gameObject());
    banner = FindBelow(transform(), "bg");
    if (!banner) {
        startUpdate = false;
        return;
    }
    showPos = banner->LocalPosition();
    // Without a RectTransform the height stays 0 and the hidden position is the origin.
    float height = 0;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(banner.Get())) height = rect->GetRect().height;
    hidePos = {0, height, 0};
    currentPos = hidePos;
    banner->SetLocalPosition(currentPos);
}

void TopGdprTips::Update() {
    if (!startUpdate || !banner) return;
    const float dt = engine::Time::DeltaTime();
    // Resting: once StartTime passes topTime, the slide out begins on the next frame, with
    // costTime back at 0.
    if (StartCount) {
        StartTime += dt;
        if (StartTime > topTime) StartCount = false;
        return;
    }
    costTime = std::min(costTime + dt, NeedTime);
    // NeedTime caps costTime at 0.5, so t runs from 0 to 1: 0.25 s gives 0.5, halfway.
    const float t = 2 * costTime;
    // StartTime grows only during the rest, so it tells the slide in from the slide out.
    if (StartTime <= topTime) {
        ButtonShow = false;
        currentPos = engine::Vector3::Lerp(hidePos, showPos, t);
        if (currentPos.y - showPos.y <= 1) {
            currentPos = showPos;
            StartCount = true;
            costTime = 0;
        }
        banner->SetLocalPosition(currentPos);
        return;
    }
    currentPos = engine::Vector3::Lerp(showPos, hidePos, t);
    banner->SetLocalPosition(currentPos);
    if (hidePos.y - currentPos.y <= 1) {
        ButtonShow = true;
        startUpdate = false;
        engine::Object::Destroy(gameObject());
    }
}
