#pragma once
// Puts the text mesh of its object into a fixed sorting order whenever it is enabled.
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/world/Renderer.h"

class TextLayer : public engine::MonoBehaviour {
    ENGINE_COMPONENT(TextLayer)
    int order = 0;
    engine::Ref<engine::MeshRenderer> mr;

    void OnEnable() override {
        mr = GetComponent<engine::MeshRenderer>();
        if (engine::MeshRenderer* renderer = mr.Get()) renderer->sortingOrder = order;
    }
    void Fields(engine::FieldVisitor& f) { f.Field("order", order); }
};
