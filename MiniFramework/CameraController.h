#pragma once
// The story camera of a level scene. The level runner pans, zooms, shakes and fades it; each effect
// waits its delay, replaces a running effect of its kind, and calls its follow-up when its tween ends.
// View sizes from level data and the editor are design sizes, applied divided by CameraSizeRate so that
// every screen shows the width of the 1526 x 2726 design.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/world/Camera.h"
#include "engine/world/Texture2D.h"

namespace MiniFramework {

class CameraFadeAction;
class CameraMovementAction;

class CameraController : public engine::MonoBehaviour {
    ENGINE_COMPONENT(CameraController)
    // What an effect calls when its tween completes (the runner passes the node's follow-up list).
    using FollowUp = std::function<void()>;

    static constexpr float kBaseSize = 18;
    static constexpr float kNodeDepth = -50;
    static constexpr float kShakeSeconds = 1;
    static constexpr float kFirstFadeSeconds = 4;
    static inline float offet = -0.2f;
    static inline float designAspect = 0.55979455f;
    static inline engine::Ref<CameraController> _ins;

    std::shared_ptr<engine::Texture2D> FadeTexture;
    engine::Ref<engine::Transform> _trs;
    float _speed = 2;
    engine::Ref<engine::Camera> _myCamera;
    engine::Vector3 _towardPos;
    engine::Vector3 _towardToStartPos;
    engine::Vector3 SourcePos;
    float SourceSize = 0;
    engine::Vector3 TargetPos;
    float FadeAlpha = 1;
    bool IsFading = false;
    engine::Tween MoveTween;
    engine::Tween FadeTween;
    engine::Tween SizeTween;
    float CameraSizeRate = 1;
    float SourceWidth = 1526;
    float SourceHight = 2726;
    engine::Vector3 SavePos;

    static CameraController* Instanse() { return _ins.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // While a fade runs, FadeTexture covers the screen at FadeAlpha.
    void OnOverlayDraw(void* context) override;
    void Fields(engine::FieldVisitor& f) { f.Field("FadeTexture", FadeTexture); }

    // Orthographic size = the base design size 18, adapted to the screen.
    void Adatp();
    // Back to the start view (a level's first node, restarts).
    void ResetPos();
    // Sizes are design sizes; the others take them as given.
    void MoveTo(FollowUp actions, engine::Vector3 sourcePos, engine::Vector3 targetPos, float duration,
                float delay);
    void SizeTo(FollowUp actions, float sourceSize, float targetSize, float duration, float delay);
    void ShakeTo(float delay);
    void FadeTo(FollowUp actions, float sourceAlpha, float targetAlpha, float duration, float delay);

    // The routines behind those; sizes here are already divided by CameraSizeRate.
    engine::Routine DoMove(FollowUp actions, engine::Vector3 sourcePos, engine::Vector3 targetPos,
                           float duration, float delay);
    engine::Routine DoSize(FollowUp actions, float sourceSize, float targetSize, float duration, float delay);
    engine::Routine DoShake(float delay);
    engine::Routine DoFade(FollowUp actions, float sourceAlpha, float targetAlpha, float duration,
                           float delay);

    // A camera node of a level: move (by time or by speed), size change and shake, at z -50. The
    // follow-up runs once, carried by whichever of the move and the size change ends last. False (logged
    // for bad data) when neither starts, so the follow-up never runs.
    bool PlayMovement(const CameraMovementAction& node, FollowUp followUps);
    // A fade node; false when its alphas are equal (nothing starts).
    bool PlayFade(const CameraFadeAction& node, FollowUp followUps);

    // Editor.
    void SetPos(engine::Vector3 pos);
    engine::Vector3 GetPos() const;
    void SetCameraSize(float size);
    engine::Vector3 TowardPos() const { return _towardPos; }
    void SetTowardPos(engine::Vector3 value);
    void SavePlayPos();
    // Test play stops: effects dropped without their follow-ups, the fade cleared, back to SavePos.
    void ResetData();

    // Not used by the game.
    engine::Camera* Mycamera() const { return _myCamera.Get(); }
    float ViewField() const;
    void SetViewField(float value);
    void MoveCamera();
    void ResetCamera();
    void CameraMoveTo(engine::Vector3 targetPos, float duration);
    void CameraMoveToX(float deltaX, float duration);
    void CameraMoveToY(float deltaY, float duration, engine::Ease moveEase);
    void SetCameraPos(engine::Vector3 pos);
    void ResetToSavePos();
    void SetCameraAlpha(float alpha, bool isFading);
    void Near(std::function<void()> call);
    void Mark() {}
    void Reset(bool isMark) {}
    void UpdateTween(float num) {}
    void UpdateData() {}

private:
    engine::Vector3 LocalPosition() const;
    void SetLocalPosition(engine::Vector3 pos);
    void SetOrthographicSize(float size);
};

}  // namespace MiniFramework
