#pragma once
// One day cell of the seven-day sign-in strip: its coins, its day number and whether its award was
// taken, is due now or is still to come. A plain object over the cell's existing nodes.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Widget {

class SignItem {
public:
    enum class State { HasAward = 0, Award = 1, UnAward = 2 };

    // A cell over the node; null (logged) without a node.
    static std::unique_ptr<SignItem> Create(engine::Transform* node);

    engine::Ref<engine::Transform> trs;
    engine::Ref<engine::Transform> icon;
    engine::Ref<engine::Transform> mask;
    engine::Ref<engine::Transform> curr;
    engine::Ref<engine::Text> goldTex;
    engine::Ref<engine::Text> dayTex;

    // The coins in their plain number form.
    void SetGold(float gold);
    // The taken mark shows for HasAward, the highlight for Award.
    void SetState(State state);
    State GetState() const { return state_; }
    void SetDay(int day);

private:
    SignItem() = default;
    State state_ = State::UnAward;
};

}  // namespace Widget
