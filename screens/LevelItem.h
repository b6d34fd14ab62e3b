#pragma once
// One cell of the level list: the level's number, or a lock beyond the highest unlocked level; the
// current level's cell pulses. A tap makes an unlocked level current and starts it.
#include "data/IBaseItem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

class LevelItem : public engine::MonoBehaviour, public IBaseItem {
    ENGINE_COMPONENT(LevelItem)

public:
    // The current cell grows to this scale and back, each way over kPulseSeconds, without end.
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.6f;

    engine::Ref<engine::Transform> NormalIcon;
    engine::Ref<engine::Text> NameTxt;
    engine::Ref<engine::Transform> CurrentIcon;
    engine::Ref<engine::Transform> LockIcon;
    int Index = 0;

    void SetData(const std::vector<std::any>& args) override;
    void Refresh(const std::vector<std::any>& args) override;
    void Hide() override;
    void OnClick(engine::GameObject* clicked);

    void Awake() override;
    void Fields(engine::FieldVisitor&) {}

private:
    void StopPulse();
    bool pulsing_ = false;
    // The level was started from this cell; the scene change is under way and further taps are ignored.
    bool starting_ = false;
};
