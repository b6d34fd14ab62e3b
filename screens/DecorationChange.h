#pragma once
// The interchangeable pictures of the first floor (curtain, wall, ground, sofa, light, table, carpet):
// each child shows the variant the player has equipped, and a newly unlocked variant sparkles once.
#include <map>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/world/Renderer.h"

class DecorationChange : public engine::MonoBehaviour {
    ENGINE_COMPONENT(DecorationChange)

public:
    static constexpr const char* kParts[] = {"curtain", "wall", "ground", "sofa", "light", "table", "carpet"};
    static constexpr const char* kEffect = "Particles/da";
    static constexpr float kEffectSeconds = 10.0f;
    static constexpr float kRiseSeconds = 0.8f;

    // The size the artwork was laid out for.
    float SourceWidth = 1125.0f;
    float SourceHight = 2436.0f;
    std::map<std::string, engine::Ref<engine::SpriteRenderer>> DecorationRendererDic;

    void Fields(engine::FieldVisitor& f) {
        f.Field("SourceWidth", SourceWidth);
        f.Field("SourceHight", SourceHight);
    }

    void Start() override;
    void OnDestroy() override;

    void SetDecorationRenderer();
    void InitDecoration();
    void ResetScale();
    void ChangeDecorationBySelect(int index, std::string itemNames);
    // Raises the effect by about height over kRiseSeconds.
    engine::Routine Up(engine::Ref<engine::Transform> trs, float height);

private:
    bool subscribed_ = false;
};
