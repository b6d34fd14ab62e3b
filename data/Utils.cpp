/*
 * Works straight on the engine's objects; the functions here keep no state between calls.
 * SetUIGrey and SetLayer treat one node and then recurse into its children, and a null transform
 * means nothing to do. The screen conversion needs a main camera and a parent, while the other
 * geometry works on plain vectors.
 */
#include "data/Utils.h"

#include <chrono>
#include <cmath>

#include "base/EngineHelper.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Camera.h"
#include "engine/world/Material.h"
#include "engine/world/Sprite.h"

namespace {
std::string TwoDigits(int64_t value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}
}  // namespace

std::string Utils::TimeFormat(int64_t seconds) {
    // A countdown read a moment after it ran out must not show negative parts.
    if (seconds < 0) seconds = 0;
    // For example, 90061 seconds are 25 hours, 1 minute and 1 second; 25 % 24 drops the day and
    // the text is "01:01:01".
    int64_t hours = seconds / 3600 % 24;
    int64_t minutes = seconds / 60 % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds % 60);
}

double Utils::GetCurrTimeStamp() {
    using Seconds = std::chrono::duration<double>;
    double utc = std::chrono::duration_cast<Seconds>(engine::Clock::Now().time_since_epoch()).count();
    return utc + static_cast<double>(engine::Clock::LocalOffsetSeconds());
}

engine::Vector3 Utils::ScreenToLocalPos(engine::Vector3 screenPos, engine::Transform* parent) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !parent) {
        engine::Debug::LogError(std::string("Utils.ScreenToLocalPos: no ") +
                                (camera ? "parent" : "main camera"));
        return engine::Vector3::Zero();
    }
    // The z passed on is the distance from the camera. For a camera at z = -10 looking along +z it
    // is 10, which puts the point on the plane z = 0.
    float depth = -camera->transform()->Position().z;
    engine::Vector3 world = camera->ScreenToWorldPoint({screenPos.x, screenPos.y, depth});
    return parent->InverseTransformPoint(world);
}

void Utils::RemoveAllChildren(engine::Transform* trs) {
    if (!trs) return;
    // Walking down from the last index keeps the remaining indexes valid even if a child leaves
    // the list at once.
    for (int i = trs->ChildCount() - 1; i >= 0; --i) engine::Object::Destroy(trs->GetChild(i)->gameObject());
}

std::shared_ptr<engine::Sprite> Utils::GetSprite(const std::string& path) {
    return engine::Resources::Load<engine::Sprite>("UI/Texture/" + path);
}

engine::Vector3 Utils::GetIntersectWithLineAndPlane(engine::Vector3 point, engine::Vector3 direct,
                                                    engine::Vector3 planeNormal, engine::Vector3 planePoint) {
    engine::Vector3 d = direct.Normalized();
    // The length of planeNormal cancels out, but the line must not run parallel to the plane,
    // where the divisor is 0. From (0,0,5) along (0,0,-1) to the plane z = 0: -5 / -1 = 5, the
    // origin.
    float distance =
        engine::Vector3::Dot(planePoint - point, planeNormal) / engine::Vector3::Dot(d, planeNormal);
    return point + d * distance;
}

void Utils::SetUIGrey(engine::Transform* trs, bool isGrey, bool isChild) {
    if (!trs) return;
    if (auto* image = trs->gameObject()->GetComponent<engine::Image>()) {
        image->material = isGrey ? engine::Resources::Load<engine::Material>("Materials/UIGrey") : nullptr;
        image->raycastTarget = !isGrey;
        image->SetAllDirty();
    }
    if (!isChild) return;
    for (int i = 0; i < trs->ChildCount(); ++i) SetUIGrey(trs->GetChild(i), isGrey, true);
}

void Utils::SetLayer(engine::Transform* trs, int layer) {
    if (!trs) return;
    trs->gameObject()->SetLayer(layer);
    for (int i = 0; i < trs->ChildCount(); ++i) SetLayer(trs->GetChild(i), layer);
}

float Utils::GetVectorAngle360(engine::Vector3 from, engine::Vector3 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    float angle = 0;
    if (denominator >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos gives NaN.
        float cosine = std::clamp(engine::Vector3::Dot(from, to) / denominator, -1.0f, 1.0f);
        angle = std::acos(cosine) * engine::Mathf::Rad2Deg;
    }
    // acos covers only 0 to 180, so the sign of the cross product's z picks the side: +x to +y
    // gives 90, +y to +x gives 360 - 90 = 270. A zero vector reads 360.
    return engine::Vector3::Cross(from, to).z > 0 ? angle : 360.0f - angle;
}

engine::GameObject* Utils::PlayEffect(const std::string& path, engine::Vector3 worldPos,
                                      engine::Vector3 scale, float duration, engine::Transform* parent) {
    engine::GameObject* effect = parent ? ARDEO::EngineHelper::InstantiatePrefab(path, parent->gameObject())
                                        : ARDEO::EngineHelper::InstantiatePrefab(path);
    if (!effect) return nullptr;
    if (parent && effect->transform()->Parent() != parent) effect->transform()->SetParent(parent);
    // The effect timer of the screens is not in the build yet; a delayed destroy ends it on the same time.
    if (duration > 0) engine::Object::Destroy(effect, duration);
    // Placed after parenting, so that a change of parent cannot disturb the world position.
    effect->transform()->SetPosition(worldPos);
    effect->transform()->SetLocalScale(scale);
    return effect;
}
