/*
 * Switches one piece between its unowned and owned looks in one of three ways: scaling it,
 * cross-fading two textures in its material, or swapping two nodes. Awake subscribes to the
 * message bus, stores Node and spreads the piece on wide screens; Start then picks the look from
 * the saved ownership. Later changes arrive as messages with a furniture id, and a piece ignores
 * ids other than its own. ChangeType selects the branch in Reset, ShowOwned and OnChangeFurniture,
 * so a new kind needs a case in all three.
 */
#include "screens/Furniture.h"

#include <cmath>

#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "data/tables/FurnitureTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

constexpr const char* kSourceTex = "_SourceTex";
constexpr const char* kTargetTex = "_TargetTex";
constexpr const char* kValue = "_Value";

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

// The piece a level reward has just granted waits, unrevealed, for the decoration screen to play it.
bool JustGranted(int furnitureId) {
    return DressSceneController::IsFromGameScene && DressSceneController::FurnitureId == furnitureId;
}

}  // namespace

void Furniture::Awake() {
    // Each Add here pairs with a Remove in OnDestroy for the same message, object and method;
    // change them together.
    MsgHandle::Instance().Add(Define::Msg::CHANGE_FURNITURE,
                              GllobalDelegate<int, bool>(this, &Furniture::OnChangeFurniture));
    MsgHandle::Instance().Add(Define::Msg::HIDE_FURNITURE,
                              GllobalDelegate<int>(this, &Furniture::OnHideFurniture));
    // Node has to be set before Start runs, because Reset and ShowOwned return without doing
    // anything while it is empty.
    Node = transform();
    ResetScale();
}

void Furniture::OnDestroy() {
    MsgHandle::Instance().Remove(Define::Msg::CHANGE_FURNITURE,
                                 GllobalDelegate<int, bool>(this, &Furniture::OnChangeFurniture));
    MsgHandle::Instance().Remove(Define::Msg::HIDE_FURNITURE,
                                 GllobalDelegate<int>(this, &Furniture::OnHideFurniture));
    // The fade's getter and setter use this object on its updates, so a tween left running would
    // call into a destroyed piece.
    FurnitureShowTween.Kill();
    FurnitureFadeTween.Kill();
    FurnitureImmediatelyTween.Kill();
}

// Moves a Left piece towards negative x and a Right piece towards positive x, in proportion to its
// distance from x = 0. On a 1536 by 2048 screen a is 0.75 / 0.462, about 1.62, so a Left piece at
// x = -2 moves by about 1.25 to -3.25. The shift starts from the current position, so a second
// call would add a second shift.
void Furniture::ResetScale() {
    const float height = static_cast<float>(engine::Screen::Height());
    if (height <= 0) return;
    const float a = (static_cast<float>(engine::Screen::Width()) / height) / (OriginalWidth / OriginalHight);
    if (a <= 1.0f || AdjustType == FurnitureAdjustType::Maintain) return;
    engine::Vector3 position = transform()->Position();
    const float shift = std::fabs((a - 1.0f) * position.x);
    position.x += AdjustType == FurnitureAdjustType::Left ? -shift : shift;
    transform()->SetPosition(position);
}

// An owned piece that was just granted still starts in the unowned look, so that its reveal has
// something to change from.
void Furniture::Start() {
    if (UserData::Single().CheckIsOwnFurniture(FurnitureId) && !JustGranted(FurnitureId))
        ShowOwned();
    else
        Reset();
}

void Furniture::ShowOwned() {
    engine::Transform* node = Node.Get();
    if (!node) return;
    node->SetLocalScale(engine::Vector3::One());
    switch (ChangeType) {
        case FurnitureChangeType::ScaleTo:
            break;
        case FurnitureChangeType::FadeTo:
            // _Value stays at the material's default, which shows the source picture.
            SetTexture(kSourceTex, NewSprite);
            break;
        case FurnitureChangeType::ImmediatelyTo:
            SetActive(OldFurnitureNode, false);
            SetActive(NewFurnitureNode, true);
            break;
    }
}

// Prepares the reveal as well as the look. ScaleTo grows from the zero scale set here, and FadeTo
// needs both textures in place because its reveal only moves _Value. The other two kinds need full
// scale, since their reveals never touch it.
void Furniture::Reset() {
    engine::Transform* node = Node.Get();
    if (!node) return;
    switch (ChangeType) {
        case FurnitureChangeType::ScaleTo:
            node->SetLocalScale(engine::Vector3::Zero());
            break;
        case FurnitureChangeType::FadeTo:
            node->SetLocalScale(engine::Vector3::One());
            SetTexture(kSourceTex, OldSprite);
            SetTexture(kTargetTex, NewSprite);
            break;
        case FurnitureChangeType::ImmediatelyTo:
            node->SetLocalScale(engine::Vector3::One());
            SetActive(OldFurnitureNode, true);
            SetActive(NewFurnitureNode, false);
            break;
    }
}

void Furniture::OnHideFurniture(int id) {
    if (id == FurnitureId) Reset();
}

void Furniture::OnChangeFurniture(int id, bool isUnlocked) {
    if (id != FurnitureId) return;
    const Define::Msg endMessage =
        isUnlocked ? Define::Msg::UNLOCKED_NEXT : Define::Msg::CHANGE_FURNITURE_FINISHED;
    // Holds its own copy of the message, because the tween runs it after this method has returned.
    auto sendEnd = [endMessage] { MsgHandle::Instance().Dispatcher(endMessage); };
    switch (ChangeType) {
        case FurnitureChangeType::ImmediatelyTo: {
            SetActive(OldFurnitureNode, false);
            SetActive(NewFurnitureNode, true);
            // Nothing moves: the swap is at once and the second is only a wait.
            auto count = std::make_shared<int>(0);
            FurnitureImmediatelyTween.Kill();
            // The tween is only a timer: it takes an int from 0 to 1 for the sake of its duration
            // and OnComplete. Both lambdas share ownership of the counter, which keeps it alive
            // after this method returns.
            FurnitureImmediatelyTween = engine::Tweens::To([count] { return *count; },
                                                           [count](int v) { *count = v; }, 1, kRevealSeconds)
                                            .SetTarget(this)
                                            .OnComplete(sendEnd);
            break;
        }
        case FurnitureChangeType::FadeTo:
            SetChangeValue(0);
            FurnitureFadeTween.Kill();
            // The start value comes from the changeValue field, which stays at 0 here and so
            // agrees with the 0 just written to the material. With linear easing _Value is 0.5
            // after half a second.
            FurnitureFadeTween =
                engine::Tweens::To([this] { return changeValue; }, [this](float v) { SetChangeValue(v); },
                                   1.0f, kRevealSeconds)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(this)
                    .OnComplete(sendEnd);
            break;
        case FurnitureChangeType::ScaleTo: {
            engine::Transform* node = Node.Get();
            if (!node) break;
            const int furnitureId = FurnitureId;
            // The completion uses a copied id and this reference instead of members, because
            // sendEnd runs other handlers first and the piece may be gone when they return.
            engine::Ref<engine::Transform> self(node);
            FurnitureShowTween.Kill();
            FurnitureShowTween =
                engine::DOScale(node, engine::Vector3::One(), kRevealSeconds)
                    .SetEase(engine::Ease::InOutBack)
                    .SetTarget(this)
                    .OnComplete([sendEnd, furnitureId, self] {
                        sendEnd();
                        const FurnitureTemplate* row = FurnitureTemplate::Tem(furnitureId);
                        if (!row || row->IsKeyFurniture != 1) return;
                        engine::Transform* piece = self.Get();
                        engine::Transform* spot = piece ? piece->Find(kNpcAniPos) : nullptr;
                        if (!spot) {
                            engine::Debug::LogError("Furniture: key piece " + std::to_string(furnitureId) +
                                                    " has no " + kNpcAniPos);
                            return;
                        }
                        MsgHandle::Instance().Dispatcher(Define::Msg::PLAY_NPC_ANIMATION,
                                                         static_cast<int>(row->IsWhichFloor),
                                                         spot->Position());
                    });
            break;
        }
    }
    PlayRevealEffect();
    Common::PlaySoundEffect(kSound);
}

void Furniture::PlayRevealEffect() {
    if (IsEffectPlus) {
        if (DecorationView* view = UIManager::GetWindow<DecorationView>()) view->PlayEffect();
        return;
    }
    // The grandparent is passed rather than the piece's own transform, whose scale is still near
    // zero when a ScaleTo reveal begins. It is null when the piece has no parent.
    engine::Transform* parent = transform()->Parent();
    Utils::PlayEffect(kEffect, transform()->Position(),
                      engine::Vector3(kEffectScale, kEffectScale, kEffectScale), kEffectSeconds,
                      parent ? parent->Parent() : nullptr);
}

float Furniture::ChangeValue() const {
    engine::SpriteRenderer* renderer = SpRender.Get();
    return renderer && renderer->sharedMaterial ? renderer->sharedMaterial->GetFloat(kValue) : 0.0f;
}

void Furniture::SetChangeValue(float value) {
    engine::SpriteRenderer* renderer = SpRender.Get();
    if (!renderer) return;
    if (auto material = renderer->GetMaterial()) material->SetFloat(kValue, value);
}

void Furniture::SetTexture(const char* property, const std::shared_ptr<engine::Texture2D>& texture) {
    engine::SpriteRenderer* renderer = SpRender.Get();
    if (!renderer) {
        engine::Debug::LogError("Furniture " + std::to_string(FurnitureId) +
                                ": no SpRender to cross-fade on");
        return;
    }
    if (auto material = renderer->GetMaterial()) material->SetTexture(property, texture);
}
