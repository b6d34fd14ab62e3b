/*
 * Keeps one on/off state and draws it by showing or hiding the "on" background and moving the
 * knob. Clicks and SetIson both change Ison and then call Switch, which does the drawing. The
 * knob's resting place must be remembered before the first Switch, because only its x is replaced.
 */
#include "services/SwitchButton.h"

#include "MiniFramework/EventHandle.h"
#include "engine/core/GameObject.h"
#include "engine/resources/FieldVisitor.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

void SwitchButton::Fields(engine::FieldVisitor& f) {
    f.Field("openbg", openbg);
    f.Field("closebg", closebg);
    f.Field("dot", dot);
    f.Field("Ison", Ison);
}

void SwitchButton::Start() {
    init = true;
    RememberKnob();
    Switch();
    engine::Ref<SwitchButton> self(this);
    // The knob and both backgrounds all flip the switch, and a missing one is skipped.
    for (const engine::Ref<engine::Button>& button : {dot, openbg, closebg}) {
        if (!button) continue;
        EventHandle::RegistEvent<EventHandle::Click>(button->transform(), [self](engine::GameObject*) {
            if (self) self->Click();
        });
    }
}

void SwitchButton::SetIson(bool ison) {
    // Before Start has run, dotVec does not yet hold the knob's y and z, so Switch would move the
    // knob off its line.
    if (!init) RememberKnob();
    Ison = ison;
    Switch();
}

void SwitchButton::Click() {
    Ison = !Ison;
    // Switch comes last, so if the callback calls SetIson, the state it leaves is the one drawn.
    if (OnChange) OnChange(Ison);
    Switch();
}

void SwitchButton::Switch() {
    if (openbg) openbg->gameObject()->SetActive(Ison);
    if (!dot) return;
    dotVec.x = Ison ? openPos : closePos;
    // A UI knob is placed by its anchored position; the layout would undo a plain local move.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(dot->transform()))
        rect->SetAnchoredPosition({dotVec.x, dotVec.y});
    else
        dot->transform()->SetLocalPosition(dotVec);
}

void SwitchButton::RememberKnob() {
    if (!dot) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(dot->transform()))
        dotVec = {rect->AnchoredPosition().x, rect->AnchoredPosition().y,
                  dot->transform()->LocalPosition().z};
    else
        dotVec = dot->transform()->LocalPosition();
}
