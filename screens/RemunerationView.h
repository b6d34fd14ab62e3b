#pragma once
// The tip bonus after a won level: args [level id]. A character of the level offers a fixed sum of
// coins for a rewarded video; taking it or saying no may lead on to a furniture reward.
#include <string>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

class RemunerationView : public BaseView {
    ENGINE_COMPONENT(RemunerationView)

public:
    static constexpr const char* kNpcFolder = "RemunerationNpc/";
    static constexpr int kUiLayer = 5;

    engine::Ref<engine::Text> MoneyCountTxt;
    int MoneyCount = 0;
    bool isClick = false;
    int CurrentLevel = 0;
    engine::Ref<engine::Transform> NpcPos;

    void Awake() override;
    void Init(const ViewArgs& args) override;

    void ShowNpc();
    void OnThanks(engine::GameObject*);
    void ShowFurnitureView();
    void OnGet(engine::GameObject*);

    void Fields(engine::FieldVisitor&) {}

private:
    // The character placed last, replaced on the next opening.
    engine::Ref<engine::GameObject> npc;
};
