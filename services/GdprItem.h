#pragma once
// One line of the consent page's link list: shows its address and opens it when tapped.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

class GdprItem : public engine::MonoBehaviour {
    ENGINE_COMPONENT(GdprItem)
public:
    std::string url;

    void Awake() override;
    void SetUrl(const std::string& address);
    void OnClick();
};
