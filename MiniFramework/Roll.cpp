/*
 * Moves the children collected at start against deta each frame and wraps them round.
 */
#include "MiniFramework/Roll.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Roll::Start() {
    ts.clear();
    for (int i = 0; i < transform()->ChildCount(); ++i) ts.emplace_back(transform()->GetChild(i));
}

void Roll::Update() {
    engine::Vector3 step = deta * (-engine::Time::DeltaTime() * speed);
    for (const auto& ref : ts) {
        engine::Transform* t = ref.Get();
        if (!t) continue;
        engine::Vector3 p = t->LocalPosition() + step;
        // Only x is tested, whatever the direction of deta.
        if (p.x < kWrapX) p += space;
        t->SetLocalPosition(p);
    }
}
