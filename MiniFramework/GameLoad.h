#pragma once
// The start component of every play scene: opens the editor or puts the right level on stage, and
// ticks the framework's frame timers.
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

class GameLoad : public engine::MonoBehaviour {
    ENGINE_COMPONENT(GameLoad)

public:
    bool isEdit = false;  // set in the level editor's scene only

    // The consent reminder window is open: set when the game starts it, cleared when it goes.
    static inline bool isSHowGdprTip = false;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) { f.Field("isEdit", isEdit); }
};
