#pragma once
// The fail screen after a wrong answer: the fail sound for three seconds, then a wrong first answer
// replays the level from its beginning and a later one hands over to the revive offer. "btns/Reset"
// restarts the failed level at once.
#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

class GameOverView : public BaseView {
    ENGINE_COMPONENT(GameOverView)

public:
    static constexpr float kWaitSeconds = 3.0f;
    static constexpr const char* kFailSound = "SFX:fail";

    engine::Ref<engine::Transform> StaminaNode;
    engine::Ref<engine::Text> StaminaTxt;

    void Awake() override;
    void Init(const ViewArgs& args) override;
    void Close() override;
    void OnDestroy() override;

    // Replays the level that failed from its beginning, at once.
    void OnRestart(engine::GameObject*);
    // The same for the player's current story level.
    void OnContinue(engine::GameObject*);
    void ReturnHome();

    void Fields(engine::FieldVisitor&) {}

private:
    void AfterWait();
    // The failed level's start reported again, as a restart in the story's or the side story's form,
    // and the camera back at the level's start.
    static void NewAttempt();
    void Reload(int level);

    engine::RoutineHandle wait;
};
