/*
 * Keeps the on-screen coin counter and animates coins into it. Show creates the counter once, and
 * Awake registers it in ins, through which the static methods find it. AddGold changes the stored
 * balance at once; the flying coins and the count-up only catch the display up. REFRESH_GOLD
 * rewrites the number, SHOW_OR_SHIDE_GOLD toggles the con child, and CHANGE_SCENE destroys the
 * counter.
 */
#include "screens/GoldView.h"

#include <cmath>
#include <string>

#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Instantiate.h"
#include "engine/tween/TransformTweens.h"
#include "native/ZRNative.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

// Returns null and logs when either the child or its component is missing, so callers have to
// check the result.
template <class T>
T* Node(engine::Transform* root, const char* path) {
    engine::Transform* child = root->Find(path);
    T* found = child ? child->gameObject()->GetComponent<T>() : nullptr;
    if (!found) engine::Debug::LogError(std::string("GoldView: no ") + T::StaticTypeName() + " at " + path);
    return found;
}

}  // namespace

void GoldView::Show() {
    if (GoldView* live = ins.Get()) {
        if (live->con) live->con->gameObject()->SetActive(true);
        return;
    }
    engine::Transform* root = UIManager::UiRoot();
    if (!root) return;
    if (!engine::InstantiatePath(kTemplate, root))
        engine::Debug::LogError(std::string("GoldView: the counter could not be made from ") + kTemplate);
}

// Works without a live counter too: the gold is stored and the animation skipped. CurrentGold must
// be taken before SetGold, as the count-up starts from it. With a balance of 100 and 50 added,
// CurrentGold is 100, the stored balance 150, and the display runs from 100 to 150.
void GoldView::AddGold(int gold, engine::RectTransform* sources, CoinChange type) {
    UserData& user = UserData::Single();
    GoldView* live = ins.Get();
    if (live) live->CurrentGold = user.Gold();
    user.SetGold(user.Gold() + gold);
    if (live) live->ShowEffect(sources, gold, type);
}

void GoldView::Awake() {
    ins = this;
    engine::Transform* root = transform();
    goldTrs = Node<engine::RectTransform>(root, "con/Image");
    goldItem = Node<engine::RectTransform>(root, "GoldItem");
    con = root->Find("con");
    if (!con) engine::Debug::LogError("GoldView: no child con");
    tex = Node<engine::Text>(root, "con/Text");
    Refresh();
    MsgHandle& bus = MsgHandle::Instance();
    bus.Add(Define::Msg::REFRESH_GOLD, GllobalDelegate<>(this, &GoldView::Refresh));
    bus.Add(Define::Msg::SHOW_OR_SHIDE_GOLD, GllobalDelegate<bool>(this, &GoldView::ShowOrShide));
    bus.Add(Define::Msg::CHANGE_SCENE, GllobalDelegate<>(this, &GoldView::OnFree));
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    if (con && (native.IsIphoneXSeries() || native.IsAndroidNotchSupport()))
        con->SetLocalPosition(con->LocalPosition() - engine::Vector3(0, kNotchDrop, 0));
}

void GoldView::OnDestroy() {
    StopAllCoroutines();
    MsgHandle& bus = MsgHandle::Instance();
    bus.Remove(Define::Msg::REFRESH_GOLD, GllobalDelegate<>(this, &GoldView::Refresh));
    bus.Remove(Define::Msg::SHOW_OR_SHIDE_GOLD, GllobalDelegate<bool>(this, &GoldView::ShowOrShide));
    bus.Remove(Define::Msg::CHANGE_SCENE, GllobalDelegate<>(this, &GoldView::OnFree));
}

void GoldView::ShowOrShide(bool visible) {
    if (con) con->gameObject()->SetActive(visible);
}

void GoldView::Refresh() {
    if (tex) tex->SetText(std::to_string(UserData::Single().Gold()));
}

void GoldView::ShowEffect(engine::RectTransform* sources, int gold, CoinChange) {
    if (!sources) {
        // The coins are stored already; only the flight needs a source.
        engine::Debug::LogWarning("GoldView.ShowEffect: no source element; the balance is shown at once");
        Refresh();
        return;
    }
    // Size and position are read now and passed by value, so the routine does not need the source
    // element to outlive this call.
    StartCoroutine(GoldFly(sources->Size(), sources->Position(), gold));
}

void GoldView::OnFree() {
    engine::Object::DestroyImmediate(gameObject());
}

void GoldView::FlyOne(engine::Vector2 size, engine::Vector3 position) {
    if (!goldItem || !goldTrs) return;
    engine::GameObject* copy = engine::Instantiate(goldItem->gameObject(), transform());
    if (!copy) return;
    copy->SetActive(true);
    auto* coin = dynamic_cast<engine::RectTransform*>(copy->transform());
    engine::Transform* t = copy->transform();
    const engine::Vector2 own = coin ? coin->Size() : engine::Vector2(1, 1);
    // Starts the coin at the size of the source and lets the later scale tween bring it to 1. A
    // source 100 wide and a coin 50 wide give a starting x scale of 2. A zero-sized side uses 1 to
    // avoid dividing by zero.
    t->SetLocalScale({own.x != 0 ? size.x / own.x : 1.0f, own.y != 0 ? size.y / own.y : 1.0f, 0});
    t->SetPosition(position);
    engine::DOMove(t, goldTrs->Position(), kFlySeconds);
    // The callbacks run after the flight, when the coin or the icon may be gone, so they hold
    // references and check them. Each landing destroys its coin and pulses the icon.
    engine::Ref<engine::GameObject> coinObject(copy);
    engine::Ref<engine::RectTransform> icon = goldTrs;
    engine::DOScale(t, engine::Vector3(1, 1, 1), kFlySeconds).OnComplete([coinObject, icon] {
        if (engine::GameObject* landed = coinObject.Get()) engine::Object::Destroy(landed);
        engine::Transform* target = icon.Get();
        if (!target) return;
        engine::DOScale(target, kPulseScale, kPulseSeconds).OnComplete([icon] {
            if (engine::Transform* back = icon.Get()) engine::DOScale(back, 1.0f, kPulseSeconds);
        });
    });
}

engine::Routine GoldView::GoldFly(engine::Vector2 size, engine::Vector3 position, int gold) {
    for (int i = 0; i < kFlyingCoins; ++i) {
        FlyOne(size, position);
        co_await engine::WaitForSeconds{kCoinGapSeconds};
    }
    GoldView* counter = ins.Get();
    const int start = counter ? counter->CurrentGold : CurrentGold;
    float t = 0;
    // Shows the share of the gold that matches the elapsed time, truncated to whole coins: from
    // 100 with 50 added, half of kCountUpSeconds gives 125. The time is tested before the frame's
    // delta is added, so the last pass can go slightly past the total.
    while (t <= kCountUpSeconds) {
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
        if (tex)
            tex->SetText(std::to_string(start + static_cast<int>(std::trunc(t * gold / kCountUpSeconds))));
    }
    // Writes the exact total, replacing whatever truncation or the overlong last frame left.
    if (tex) tex->SetText(std::to_string(start + gold));
}
