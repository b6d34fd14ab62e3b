#pragma once
// The revive offer after a wrong answer at a later choice: five seconds to revive for coins or for a
// rewarded video, which offers the failed choice again, or to decline, which replays the level from its
// beginning. Running out of time declines. Every failure opens a fresh one.
#include "MiniFramework/BaseView.h"
#include "data/UserData.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

class RelifeView : public BaseView {
    ENGINE_COMPONENT(RelifeView)

public:
    static constexpr float kSeconds = 5.0f;
    // "Thanks" shows from this many seconds left on.
    static constexpr float kThanksFrom = 2.0f;

    engine::Ref<engine::Image> timeImg;
    engine::Ref<engine::Text> timeValue;
    engine::Ref<engine::Transform> goldImg;
    engine::Ref<engine::Transform> videoImg;
    engine::Ref<engine::Transform> thanksImg;
    float TotalTime = kSeconds;
    bool CanCountDown = true;

    void Init(const ViewArgs& args) override;
    void Update() override;
    void Close() override;

    void OnThanks(engine::GameObject*);
    void OnGoldRelife(engine::GameObject*);
    void OnVideoRelife(engine::GameObject*);

    void Fields(engine::FieldVisitor&) {}

private:
    void Bind();
    void ShowTime();
    void Revive(UserData::GameStartType type);

    bool bound = false;
    // A video request is pending.
    bool isVideo = false;
    // Revived or declined: the offer takes no more taps.
    bool isDone = false;
};
