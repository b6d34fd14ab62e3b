/*
 * Keeps a queue of free instances for each template and finds the right queue through two maps:
 * instance id to template id, then template id to entry. GetFreeObject takes from the front of the
 * queue and may grow it; SetFreeObject deactivates an instance, parks it under the template's node
 * and appends it. Unneeded instances leave in two steps: ReleaseUnusedInstance moves them to
 * releaseQueue, and repeated calls of UpdateReleaseQueue destroy them one by one, which spreads
 * the cost.
 */
#include "services/ObjectPool.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/resources/Instantiate.h"
#include "services/IRecyclableInstance.h"

using engine::GameObject;

void ObjectPool::Awake() {
    // The first pool to wake stays registered. A later one removes just its own component, not the
    // object it sits on, and registers no templates.
    if (_instance) {
        engine::Object::Destroy(this);
        return;
    }
    _instance = this;
    for (const TemplateConfig& config : templateConfigList)
        RegisterTemplate(config.templateObject.Get(), config.preloadNumber, config.willGrow,
                         config.poolCapacity);
}

TemplateConfig* ObjectPool::Entry(const GameObject* templateObject) const {
    if (!templateObject) return nullptr;
    auto it = templateDictionary.find(templateObject->GetInstanceID());
    return it == templateDictionary.end() ? nullptr : it->second.get();
}

void ObjectPool::RegisterTemplate(GameObject* templateObject, int preloadNumber, bool willGrow,
                                  int capacity) {
    if (!templateObject) {
        engine::Debug::LogError("ObjectPool: no template to register");
        return;
    }
    auto config = std::make_unique<TemplateConfig>();
    config->templateObject = templateObject;
    config->preloadNumber = preloadNumber;
    config->willGrow = willGrow;
    config->poolCapacity = capacity;
    config->owner = this;
    GameObject* node = GameObject::New(templateObject->name, freeNode.Get());
    node->transform()->SetLocalPosition({0, 0, 0});
    config->parentNode = node->transform();
    // The entry lives on the heap, so this reference stays valid after the unique_ptr is moved
    // into the map.
    TemplateConfig& entry = *config;
    templateDictionary[templateObject->GetInstanceID()] = std::move(config);
    // Preloaded instances pass through SetFreeObject and obey the capacity: a preload of 5 with a
    // capacity of 3 leaves 3 free instances, and the other 2 are destroyed at once.
    for (int i = 0; i < preloadNumber; ++i) AddInstance(entry);
}

void ObjectPool::AddInstance(TemplateConfig& config) {
    GameObject* original = config.templateObject.Get();
    GameObject* instance = original ? engine::Instantiate(original, config.parentNode.Get()) : nullptr;
    if (!instance) {
        engine::Debug::LogError("ObjectPool: the template is gone; no instance was made");
        return;
    }
    // The link to the template has to exist before SetFreeObject runs, which would otherwise treat
    // the new instance as unknown and destroy it.
    instanceDictionary[instance->GetInstanceID()] = original->GetInstanceID();
    SetFreeObject(instance);
}

bool ObjectPool::CheckTemplateInPool(const GameObject* templateObject) const {
    return Entry(templateObject) != nullptr;
}

void ObjectPool::SetPoorCapacity(const GameObject* templateObject, int capacity) {
    if (TemplateConfig* config = Entry(templateObject)) config->poolCapacity = capacity;
}

GameObject* ObjectPool::GetFreeObject(GameObject* templateObject) {
    if (!templateObject) return nullptr;
    TemplateConfig* config = Entry(templateObject);
    if (!config) {
        // A template seen for the first time is registered on demand: nothing preloaded, allowed
        // to grow, and at most defaultCapacity free instances kept.
        RegisterTemplate(templateObject, 0, true, defaultCapacity);
        config = Entry(templateObject);
    }
    // Instances destroyed behind the pool's back read as null: drop them.
    auto dropDead = [config] {
        while (!config->freeQueue.empty() && !config->freeQueue.front()) config->freeQueue.pop_front();
    };
    dropDead();
    // A new instance also goes through the queue, so the caller gets it in the same inactive state
    // as a reused one and has to activate it.
    if (config->freeQueue.empty() && config->willGrow) AddInstance(*config);
    dropDead();
    if (config->freeQueue.empty()) return nullptr;
    GameObject* instance = config->freeQueue.front().Get();
    config->freeQueue.pop_front();
    instance->transform()->SetParent(nullptr);
    return instance;
}

void ObjectPool::CallDeactivate(GameObject* instance) {
    // The argument true includes inactive children, which matters because SetFreeObject has
    // already switched the instance off by the time it calls this.
    for (engine::Component* c : instance->GetComponentsInChildren<engine::Component>(true))
        if (auto* recyclable = dynamic_cast<IRecyclableInstance*>(c)) recyclable->DeactivateInstance();
}

void ObjectPool::SetFreeObject(GameObject* instance) {
    if (!instance) return;
    auto known = instanceDictionary.find(instance->GetInstanceID());
    auto entry =
        known == instanceDictionary.end() ? templateDictionary.end() : templateDictionary.find(known->second);
    if (entry == templateDictionary.end()) {
        CallDeactivate(instance);
        engine::Object::Destroy(instance);
        return;
    }
    TemplateConfig& config = *entry->second;
    auto& queue = config.freeQueue;
    // Returning an object that is already free does nothing; queued twice, it could be handed to
    // two callers at once.
    if (std::any_of(queue.begin(), queue.end(),
                    [instance](const auto& ref) { return ref.Get() == instance; }))
        return;
    // A capacity of 0 or less means no limit. With a capacity of 10 the tenth free instance is
    // still queued and the next one is destroyed, its map entry going first.
    if (config.poolCapacity > 0 && static_cast<int>(queue.size()) >= config.poolCapacity) {
        instanceDictionary.erase(known);
        engine::Object::Destroy(instance);
        return;
    }
    instance->SetActive(false);
    instance->transform()->SetParent(config.parentNode.Get(), false);
    instance->transform()->SetLocalPosition({0, 0, 0});
    CallDeactivate(instance);
    queue.emplace_back(instance);
}

void ObjectPool::ReleaseUnusedInstance(const std::vector<GameObject*>& holdTemplates) {
    for (auto& [id, config] : templateDictionary) {
        // Templates that may not grow keep their free instances, since GetFreeObject could not
        // replace them.
        if (!config->willGrow) continue;
        GameObject* tpl = config->templateObject.Get();
        if (tpl && std::find(holdTemplates.begin(), holdTemplates.end(), tpl) != holdTemplates.end())
            continue;
        for (auto& instance : config->freeQueue) releaseQueue.push_back(instance);
        config->freeQueue.clear();
    }
}

void ObjectPool::UpdateReleaseQueue() {
    while (!releaseQueue.empty()) {
        engine::Ref<GameObject> next = releaseQueue.front();
        releaseQueue.pop_front();
        // References to objects already destroyed are skipped without ending the call, so each
        // call destroys one live object or empties the queue.
        if (GameObject* go = next.Get()) {
            instanceDictionary.erase(go->GetInstanceID());
            engine::Object::Destroy(go);
            return;
        }
    }
}
