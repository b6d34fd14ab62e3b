#pragma once
// Scene objects pooled by template: free instances wait, inactive, under a node of their template below
// freeNode, and are handed out again instead of being made anew. One pool is registered per run.
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "services/TemplateConfig.h"

class ObjectPool : public engine::MonoBehaviour {
    ENGINE_COMPONENT(ObjectPool)
public:
    static constexpr int defaultCapacity = 10;

    // The registered pool, or null.
    static ObjectPool* Instance() { return _instance.Get(); }

    // Templates to register when the pool is made; empty when it is added by code.
    std::vector<TemplateConfig> templateConfigList;
    engine::Ref<engine::Transform> freeNode;
    std::deque<engine::Ref<engine::GameObject>> releaseQueue;
    // Instance id of a pooled object -> instance id of its template.
    std::unordered_map<uint64_t, uint64_t> instanceDictionary;
    // Instance id of a template -> its entry.
    std::unordered_map<uint64_t, std::unique_ptr<TemplateConfig>> templateDictionary;

    void RegisterTemplate(engine::GameObject* templateObject, int preloadNumber, bool willGrow, int capacity);
    bool CheckTemplateInPool(const engine::GameObject* templateObject) const;
    void SetPoorCapacity(const engine::GameObject* templateObject, int capacity);
    // A free instance taken out of the pool and detached from its parent; null when none can be had.
    engine::GameObject* GetFreeObject(engine::GameObject* templateObject);
    // Back into the pool; an object the pool does not know is destroyed.
    void SetFreeObject(engine::GameObject* instance);
    // The free instances of every growing template not held move to the release queue.
    void ReleaseUnusedInstance(const std::vector<engine::GameObject*>& holdTemplates);
    // Destroys one object of the release queue.
    void UpdateReleaseQueue();

    void Awake() override;

private:
    TemplateConfig* Entry(const engine::GameObject* templateObject) const;
    void AddInstance(TemplateConfig& config);
    static void CallDeactivate(engine::GameObject* instance);

    static inline engine::Ref<ObjectPool> _instance;
};
