/*
 * Swaps the sprites of named child renderers to match the player's equipped variants. Start
 * subscribes to CHANGE_DECORATION, indexes the children by name, applies the equipped variants and
 * then spreads some pieces out on wide screens. Later messages go straight to
 * ChangeDecorationBySelect, the same method the initial setup uses. That method also plays the
 * unlock effect for parts listed in UserData's UnlockDress, and Up lifts the effect frame by
 * frame.
 */
#include "screens/DecorationChange.h"

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/StringFormat.h"
#include "engine/resources/Resources.h"
#include "engine/world/Sprite.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

void DecorationChange::Start() {
    MsgHandle::Instance().Add(
        Define::Msg::CHANGE_DECORATION,
        GllobalDelegate<int, std::string>(this, &DecorationChange::ChangeDecorationBySelect));
    subscribed_ = true;
    // The index has to be filled first: both InitDecoration and ResetScale find their renderers
    // through it.
    SetDecorationRenderer();
    InitDecoration();
    ResetScale();
}

void DecorationChange::OnDestroy() {
    // Set only by Start, so an object destroyed before Start has nothing to remove. The delegate
    // is built from the same object and method as the one added.
    if (subscribed_)
        MsgHandle::Instance().Remove(
            Define::Msg::CHANGE_DECORATION,
            GllobalDelegate<int, std::string>(this, &DecorationChange::ChangeDecorationBySelect));
    DecorationRendererDic.clear();
    StopAllCoroutines();
}

void DecorationChange::SetDecorationRenderer() {
    DecorationRendererDic.clear();
    for (int i = 0; i < transform()->ChildCount(); ++i) {
        engine::Transform* child = transform()->GetChild(i);
        // The child's name is the key, so it must equal the part name used in messages and in
        // kParts. With duplicate names the last child wins.
        DecorationRendererDic[child->gameObject()->name] = child->GetComponent<engine::SpriteRenderer>();
    }
}

void DecorationChange::InitDecoration() {
    const auto& equipped = UserData::Single().GetEquipDressDic();
    for (const char* part : kParts) {
        // Null means the player record has no entry for this part. The part keeps the picture it
        // has and the loop goes on with the rest.
        const int* index = equipped.Find(part);
        if (!index) {
            engine::Debug::LogError(std::string("DecorationChange: no equipped variant of ") + part);
            continue;
        }
        ChangeDecorationBySelect(*index, part);
    }
}

void DecorationChange::ResetScale() {
    const float height = static_cast<float>(engine::Screen::Height());
    if (height <= 0 || SourceHight <= 0 || SourceWidth <= 0) return;
    // How much wider the screen is than the artwork, by aspect ratio. A 1536x2048 screen gives
    // 0.75 / (1125 / 2436), about 1.62; a local x of 2 then becomes about 3.25. Screens as narrow
    // as the artwork or narrower are left alone.
    const float a = (static_cast<float>(engine::Screen::Width()) / height) / (SourceWidth / SourceHight);
    if (a <= 1.0f) return;
    for (const char* part : {"sofa", "light", "table"}) {
        auto it = DecorationRendererDic.find(part);
        engine::SpriteRenderer* renderer = it == DecorationRendererDic.end() ? nullptr : it->second.Get();
        if (!renderer) continue;
        engine::Vector3 local = renderer->transform()->LocalPosition();
        // Multiplies the current position, so a second call would push the pieces out again. Start
        // calls this once.
        local.x *= a;
        renderer->transform()->SetLocalPosition(local);
    }
}

void DecorationChange::ChangeDecorationBySelect(int index, std::string itemNames) {
    // Part "sofa" with index 2 gives "decorations/sofa/sofa_02".
    const std::string path = engine::Format("decorations/{0}/{1}_0{2}", itemNames, itemNames, index);
    std::shared_ptr<engine::Sprite> sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) {
        engine::Debug::Log(engine::Format("<color=yellow>不能发现图片 路径：[{0}]</color>", path));
        return;
    }
    auto it = DecorationRendererDic.find(itemNames);
    engine::SpriteRenderer* renderer = it == DecorationRendererDic.end() ? nullptr : it->second.Get();
    if (!renderer) return;
    renderer->sprite = sprite;
    UserData& user = UserData::Single();
    // Only a part still marked as newly unlocked gets the effect; other changes end with the
    // sprite swap.
    if (!user.UnlockDress.Contains(itemNames)) return;
    // Read after the sprite is assigned, so the effect is sized and placed by the new picture. It
    // starts at the middle of the bottom edge, and a picture 10 units wide gives a scale of 2.
    const engine::Bounds bounds = renderer->GetBounds();
    const engine::Vector3 bottom = bounds.center - engine::Vector3(0, bounds.extents.y, 0);
    const float scale = bounds.Size().x / 5.0f;
    if (engine::GameObject* effect =
            Utils::PlayEffect(kEffect, bottom, engine::Vector3(scale, scale, scale), kEffectSeconds, nullptr))
        StartCoroutine(Up(engine::Ref<engine::Transform>(effect->transform()), bounds.Size().y));
    // Clearing the mark is what makes the effect play once per unlock.
    user.UnlockDress.Remove(itemNames);
}

engine::Routine DecorationChange::Up(engine::Ref<engine::Transform> trs, float height) {
    engine::Transform* node = trs.Get();
    if (!node) co_return;
    const engine::Vector3 start = node->LocalPosition();
    float t = 0;
    while (true) {
        t += engine::Time::DeltaTime();
        // The effect can be destroyed between frames, so the reference is read again before each
        // move.
        node = trs.Get();
        if (!node) co_return;
        // Measured from the start position rather than added up. The last step is not clamped: t =
        // 0.82 gives 1.025 times the height.
        node->SetLocalPosition(start + engine::Vector3::Up() * (t / kRiseSeconds) * height);
        if (t >= kRiseSeconds) co_return;
        co_await engine::NextFrame{};
    }
}
