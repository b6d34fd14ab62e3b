/*
 * Wires the button's click to the consent change, handing Gdpr::ChangeToThis two MiniFramework
 * callbacks.
 */
#include "services/GDPRButton.h"

#include "MiniFramework/API.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "services/Gdpr.h"
#include "services/TopGdprTips.h"

void GDPRButton::Start() {
    engine::Button* button = gameObject()->GetComponent<engine::Button>();
    if (!button) {
        engine::Debug::LogError("GDPRButton: no Button on " + gameObject()->name);
        return;
    }
    engine::Ref<engine::Button> ref(button);
    // The button is disabled first, so a second click cannot repeat the change. The Ref covers a
    // button that is already gone.
    button->onClick.Add([ref] {
        if (ref) ref->SetInteractable(false);
        TopGdprTips::isshow = false;
        Gdpr::ChangeToThis(4, MiniFramework::API::StartGame, MiniFramework::API::GDPR_YK);
    });
}
