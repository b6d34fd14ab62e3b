#pragma once
// A tip text placed at the pointer. There is at most one; every Create reuses it.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

class TipBox : public engine::MonoBehaviour {
    ENGINE_COMPONENT(TipBox)
    static inline engine::Ref<TipBox> ins;
    engine::Ref<engine::Text> text;

    // Shows the tip with the text at the pointer, making it from "UI/Prefab/TipBox" when there is none.
    static TipBox* Create(const std::string& message);
    // Removes the live tip, if any.
    static void Destroy();

    // Sets the text and moves the tip to the pointer.
    void ShowInfo(const std::string& message);

    void Awake() override;
    void OnDestroy() override;
};
