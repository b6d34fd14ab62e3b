#pragma once
// A button of a scene object that takes the player to the consent page's last page.
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

class GDPRButton : public engine::MonoBehaviour {
    ENGINE_COMPONENT(GDPRButton)
public:
    void Start() override;
};
