/*
 * Moves, resizes, shakes and fades the story camera, either for script nodes or by direct calls.
 * PlayMovement and PlayFade turn a node into MoveTo, SizeTo, ShakeTo or FadeTo; each of these
 * starts a coroutine that waits for the delay and then starts a tween, and the last tween to end
 * runs the node's follow-ups. The fade writes FadeAlpha, which OnOverlayDraw paints over the
 * screen while IsFading is set. Awake must run first, since it stores the start position and size
 * and the screen ratio that the later calls use.
 */
#include "MiniFramework/CameraController.h"

#include <memory>
#include <string>
#include <utility>

#include "MiniFramework/CameraFadeAction.h"
#include "MiniFramework/CameraMovementAction.h"
#include "MiniFramework/LevelScriptText.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/present/OverlayContext.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace MiniFramework {

using engine::Vector3;

void CameraController::Awake() {
    _ins = this;
    _trs = transform();
    _myCamera = gameObject()->GetComponent<engine::Camera>();
    if (!_myCamera) engine::Debug::LogError("CameraController: no Camera on " + gameObject()->name);
    _towardToStartPos = LocalPosition();
    SourcePos = LocalPosition();
    SourceSize = _myCamera ? _myCamera->orthographicSize : 0;
    TargetPos = Vector3(0, 0, -1);
    const float screenAspect =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // This is 1 on a screen of the design's shape and above 1 on a wider one. Sizes are divided by
    // it, which keeps the visible width: at 1.25 a size of 5 becomes 4, so the view is less tall
    // and just as wide.
    CameraSizeRate = screenAspect / (SourceWidth / SourceHight);
}

void CameraController::Start() {
    // The level opens out of black; not kept in FadeTween, so a script's first fade does not cut it.
    engine::Ref<CameraController> self = this;
    FadeAlpha = 1;
    engine::Tweens::To([self] { return self ? self->FadeAlpha : 0.0f; },
                       [self](float a) {
                           if (self) self->FadeAlpha = a;
                       },
                       0.0f, kFirstFadeSeconds)
        .SetTarget(this);
}

void CameraController::OnOverlayDraw(void* context) {
    auto* overlay = static_cast<engine::OverlayContext*>(context);
    if (!overlay || !IsFading || !FadeTexture) return;
    const float sw = static_cast<float>(overlay->ScreenWidth()),
                sh = static_cast<float>(overlay->ScreenHeight());
    const float tw = static_cast<float>(FadeTexture->Width()), th = static_cast<float>(FadeTexture->Height());
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return;
    // Scaled to cover the screen: the texture's surplus side is cropped around its middle.
    engine::Rect uv{0, 0, 1, 1};
    const float screenAspect = sw / sh, textureAspect = tw / th;
    if (textureAspect > screenAspect) {
        // A texture of aspect 2 on a screen of aspect 0.5 gives width 0.25 and x 0.375, so the
        // middle quarter of the columns is shown.
        uv.width = screenAspect / textureAspect;
        uv.x = (1 - uv.width) / 2;
    } else if (textureAspect < screenAspect) {
        // A square texture on a screen of aspect 2 gives height 0.5 and y 0.25, the middle half of
        // the rows.
        uv.height = textureAspect / screenAspect;
        uv.y = (1 - uv.height) / 2;
    }
    overlay->DrawTexture(engine::Rect{0, 0, sw, sh}, FadeTexture, engine::Color(1, 1, 1, FadeAlpha), uv);
}

void CameraController::OnDestroy() {
    MoveTween = {};
    FadeTween = {};
    SizeTween = {};
}

Vector3 CameraController::LocalPosition() const {
    return _trs ? _trs->LocalPosition() : Vector3();
}

void CameraController::SetLocalPosition(Vector3 pos) {
    if (_trs) _trs->SetLocalPosition(pos);
}

void CameraController::SetOrthographicSize(float size) {
    if (_myCamera) _myCamera->orthographicSize = size;
}

void CameraController::Adatp() {
    SetOrthographicSize(kBaseSize / CameraSizeRate);
}

void CameraController::ResetPos() {
    SetLocalPosition(SourcePos);
    SetOrthographicSize(SourceSize / CameraSizeRate);
}

void CameraController::MoveTo(FollowUp actions, Vector3 sourcePos, Vector3 targetPos, float duration,
                              float delay) {
    StartCoroutine(DoMove(std::move(actions), sourcePos, targetPos, duration, delay));
}

void CameraController::SizeTo(FollowUp actions, float sourceSize, float targetSize, float duration,
                              float delay) {
    // Script sizes are fitted to the screen here, so DoSize must not divide again.
    StartCoroutine(DoSize(std::move(actions), sourceSize / CameraSizeRate, targetSize / CameraSizeRate,
                          duration, delay));
}

void CameraController::ShakeTo(float delay) {
    StartCoroutine(DoShake(delay));
}

void CameraController::FadeTo(FollowUp actions, float sourceAlpha, float targetAlpha, float duration,
                              float delay) {
    StartCoroutine(DoFade(std::move(actions), sourceAlpha, targetAlpha, duration, delay));
}

engine::Routine CameraController::DoMove(FollowUp actions, Vector3 sourcePos, Vector3 targetPos,
                                         float duration, float delay) {
    // The arguments are taken by value because the coroutine resumes after its caller has
    // returned.
    co_await engine::WaitForSeconds{delay};
    // The replaced move's follow-ups are dropped with it.
    MoveTween.Kill(false);
    // The jump to the start comes after the wait, so the camera stays where it was during the
    // delay.
    SetLocalPosition(sourcePos);
    if (!_trs) co_return;
    MoveTween = engine::DOLocalMove(_trs.Get(), targetPos, duration)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([actions = std::move(actions)] {
                        if (actions) actions();
                    });
}

engine::Routine CameraController::DoSize(FollowUp actions, float sourceSize, float targetSize, float duration,
                                         float delay) {
    co_await engine::WaitForSeconds{delay};
    // Kill(false) stops the old change without completing it, so its callback does not run and the
    // two do not fight over the size.
    SizeTween.Kill(false);
    SetOrthographicSize(sourceSize);
    engine::Ref<engine::Camera> camera = _myCamera;
    if (!camera) co_return;
    SizeTween = engine::Tweens::To([camera] { return camera ? camera->orthographicSize : 0.0f; },
                                   [camera](float s) {
                                       if (camera) camera->orthographicSize = s;
                                   },
                                   targetSize, duration)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(camera.Get())
                    .OnComplete([actions = std::move(actions)] {
                        if (actions) actions();
                    });
}

engine::Routine CameraController::DoShake(float delay) {
    co_await engine::WaitForSeconds{delay};
    if (!_trs) co_return;
    // Only x has a strength, so the camera shakes sideways; nothing waits for the shake to end.
    engine::DOShakePosition(_trs.Get(), kShakeSeconds, Vector3(1.5f, 0, 0), 10, 90, false, true);
}

engine::Routine CameraController::DoFade(FollowUp actions, float sourceAlpha, float targetAlpha,
                                         float duration, float delay) {
    co_await engine::WaitForSeconds{delay};
    FadeTween.Kill(false);
    IsFading = true;
    FadeAlpha = sourceAlpha;
    engine::Ref<CameraController> self = this;
    FadeTween = engine::Tweens::To([self] { return self ? self->FadeAlpha : 0.0f; },
                                   [self](float a) {
                                       if (self) self->FadeAlpha = a;
                                   },
                                   targetAlpha, duration)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(this)
                    .OnComplete([self, actions = std::move(actions)] {
                        // The cover goes at once, whatever alpha the fade ended on.
                        if (self) self->IsFading = false;
                        if (actions) actions();
                    });
}

bool CameraController::PlayMovement(const CameraMovementAction& node, FollowUp followUps) {
    const float currentY = LocalPosition().y;
    // Stays empty when there is nothing to move or the node's data cannot be used; size and shake
    // then still run.
    std::optional<float> moveDuration;
    Vector3 start;
    Vector3 target;
    if (!node.TargetPos.empty() &&
        (node.moveDriveType == MoveDriveType::TIME_POSITION ||
         (node.moveDriveType == MoveDriveType::SPEED_POSITION && !node.Speed.empty()))) {
        std::optional<engine::Vector2> from = LevelScriptText::ParsePosition(node.SourcePos, currentY);
        std::optional<engine::Vector2> to = LevelScriptText::ParsePosition(node.TargetPos, currentY);
        if (!from || !to) {
            engine::Debug::LogError("CameraController: camera node " + std::to_string(node.Id) +
                                    " needs a start and a target position to move");
        } else {
            start = Vector3(from->x, from->y, kNodeDepth);
            target = Vector3(to->x, to->y, kNodeDepth);
            if (node.moveDriveType == MoveDriveType::TIME_POSITION) {
                moveDuration = node.d;
            } else {
                std::optional<float> speed = LevelScriptText::ParseSpeed(node.Speed);
                // Zero would divide to an endless move and a negative speed to a negative time, so
                // both are refused.
                if (!speed || *speed <= 0) {
                    engine::Debug::LogError("CameraController: camera node " + std::to_string(node.Id) +
                                            " has no usable speed \"" + node.Speed + "\"");
                } else {
                    // Speed is in units per second: from x 0 to x 30 at equal height and speed 10
                    // takes 3 seconds. Both ends share kNodeDepth, so depth adds nothing.
                    moveDuration = Vector3::Distance(start, target) / *speed;
                }
            }
        }
    }
    const bool sizes = node.TargetSize != node.SourceSize;

    // Both start after the same delay, so the longer one ends last and carries the follow-ups.
    const bool moveCarries = moveDuration && (!sizes || *moveDuration >= node.d);
    // One of the two carries the follow-ups, or the story would go on twice. A 3 second move with
    // a 2 second size change gives them to the move, a 1 second move to the size change, and equal
    // times to the move.
    if (moveDuration) MoveTo(moveCarries ? followUps : FollowUp{}, start, target, *moveDuration, node.de);
    if (sizes)
        SizeTo(moveCarries ? FollowUp{} : followUps, node.SourceSize, node.TargetSize, node.d, node.de);
    if (node.NeedShake) ShakeTo(node.de);
    // True when a tween will call the follow-ups; a shake alone counts as false, because it has
    // none to run.
    return moveDuration || sizes;
}

bool CameraController::PlayFade(const CameraFadeAction& node, FollowUp followUps) {
    // Equal alphas start no fade: the follow-ups are not called and FadeAlpha keeps its value.
    if (node.TargetAlpha == node.SourceAlpha) return false;
    FadeTo(std::move(followUps), node.SourceAlpha, node.TargetAlpha, node.d, node.de);
    return true;
}

void CameraController::SetPos(Vector3 pos) {
    SetLocalPosition(pos);
}

Vector3 CameraController::GetPos() const {
    return LocalPosition();
}

void CameraController::SetCameraSize(float size) {
    SetOrthographicSize(size / CameraSizeRate);
}

void CameraController::SetTowardPos(Vector3 value) {
    _towardPos = value;
    // The value is an offset from the position at Awake: a start of (0, 0, -50) and a value of (3,
    // 0, 0) give (3, 0, -50).
    SetLocalPosition(value + _towardToStartPos);
}

void CameraController::SavePlayPos() {
    SavePos = LocalPosition();
}

void CameraController::ResetData() {
    MoveTween.Kill(false);
    SizeTween.Kill(false);
    FadeTween.Kill(false);
    // Stopping the coroutines as well keeps a move, size change or fade still in its delay from
    // starting after the reset; the follow-ups are dropped with them.
    StopAllCoroutines();
    FadeAlpha = 1;
    IsFading = false;
    // This is the place stored by SavePlayPos, while the size goes back to the one from Awake.
    SetLocalPosition(SavePos);
    SetOrthographicSize(SourceSize / CameraSizeRate);
}

float CameraController::ViewField() const {
    if (!_myCamera) return 0;
    return _myCamera->orthographic ? _myCamera->orthographicSize : _myCamera->fieldOfView;
}

void CameraController::SetViewField(float value) {
    if (!_myCamera) return;
    if (_myCamera->orthographic)
        _myCamera->orthographicSize = value;
    else
        _myCamera->fieldOfView = value;
}

void CameraController::MoveCamera() {
    if (_trs) engine::DOLocalMove(_trs.Get(), TargetPos, 0.2f);
}

void CameraController::ResetCamera() {
    if (_trs) engine::DOLocalMove(_trs.Get(), SourcePos, 0.2f);
}

void CameraController::CameraMoveTo(Vector3 targetPos, float duration) {
    if (!_trs) return;
    MoveTween = engine::DOLocalMove(_trs.Get(), targetPos, duration).SetEase(engine::Ease::Linear);
}

void CameraController::CameraMoveToX(float deltaX, float duration) {
    if (!_trs) return;
    // Counts from where the camera is now, so two finished moves of 5 end 10 further on.
    MoveTween = engine::DOLocalMove(_trs.Get(), LocalPosition() + Vector3(deltaX, 0, 0), duration)
                    .SetEase(engine::Ease::Linear);
}

void CameraController::CameraMoveToY(float deltaY, float duration, engine::Ease moveEase) {
    if (!_trs) return;
    // Counts from SourcePos, so a second call with 5 stays at 5 instead of 10, and x and z go back
    // to their start values as well.
    MoveTween =
        engine::DOLocalMove(_trs.Get(), SourcePos + Vector3(0, deltaY, 0), duration).SetEase(moveEase);
}

void CameraController::SetCameraPos(Vector3 pos) {
    SetLocalPosition(pos);
}

void CameraController::ResetToSavePos() {
    SetLocalPosition(SavePos);
}

void CameraController::SetCameraAlpha(float alpha, bool isFading) {
    FadeAlpha = alpha;
    IsFading = isFading;
}

void CameraController::Near(std::function<void()> call) {
    SetLocalPosition(Vector3(-32.7f, 0, -50));
    // The counter moves nothing on screen; its tween is a 2 second timer for call. It is shared
    // because both callbacks outlive this function.
    auto counter = std::make_shared<float>(0.0f);
    engine::Tweens::To([counter] { return *counter; }, [counter](float v) { *counter = v; }, 100.0f, 2.0f)
        .SetEase(engine::Ease::InQuad)
        .SetTarget(this)
        .OnComplete([call = std::move(call)] {
            if (call) call();
        });
}

}  // namespace MiniFramework
