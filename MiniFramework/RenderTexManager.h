#pragma once
// Shows a camera rig's picture in a UI raw image through a render texture. Rigs are made from
// "Prefabs/Render" under the manager, spread out along detlaVec so they do not see each other.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"
#include "engine/ui/Graphic.h"

namespace MiniFramework {

class RenderTexManager : public engine::MonoBehaviour {
    ENGINE_COMPONENT(RenderTexManager)
    static inline engine::Ref<RenderTexManager> _instance;

    engine::Vector3 detlaVec{50, 0, 0};
    std::shared_ptr<engine::Template> renderPrefab;
    int posIndex = 0;

    // The manager, made on an object of its own at (100, 100, 0) when there is none.
    static RenderTexManager* GetInstance();
    // Gives the image a rig of its own; returns the rig's child "point", where the shown object goes.
    // Null (logged) when no rig can be made.
    engine::Transform* AddEntityToRender(engine::RawImage* image);
    // One rig, named by its running number ("1", "2", ...).
    engine::GameObject* CreateRender();

    void Awake() override;
    void Fields(engine::FieldVisitor& f) {
        f.Field("detlaVec", detlaVec);
        f.Field("posIndex", posIndex);
    }
};

}  // namespace MiniFramework
