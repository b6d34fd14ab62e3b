#pragma once
// One pooled template: its settings, the node its free instances wait under and the free instances.
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ObjectPool;

struct TemplateConfig {
    // The object copied for each instance ("template" is taken by the language).
    engine::Ref<engine::GameObject> templateObject;
    int preloadNumber = 20;
    bool willGrow = true;
    // 0: no limit on the free instances kept.
    int poolCapacity = 0;
    engine::Ref<engine::Transform> parentNode;
    std::deque<engine::Ref<engine::GameObject>> freeQueue;
    engine::Ref<ObjectPool> owner;
    bool hasCleared = false;
};
