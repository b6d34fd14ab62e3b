#pragma once
// Sits on scene assets whose animations name it; it does nothing.
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

class AniEvent : public engine::MonoBehaviour {
    ENGINE_COMPONENT(AniEvent)
};
