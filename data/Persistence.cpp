/*
 * Makes the holder reachable through Ins, keeps its object across scene loads and listens for
 * HOME_CROSS from Awake to OnDestroy. A message changes one slot of the shared state first and
 * then tells the home screen, if one is open, so that the screen finds the new value.
 */
#include "data/Persistence.h"

#include "MiniFramework/GllobalDelegate.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "screens/HomeView.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

void Persistence::Awake() {
    Ins = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    MsgHandle::Instance().Add(Define::Msg::HOME_CROSS,
                              GllobalDelegate<int, bool>(this, &Persistence::OnHomeCrossActive));
}

void Persistence::OnDestroy() {
    // Names the same object and method as Awake did, so that the bus no longer calls an object
    // that is gone.
    MsgHandle::Instance().Remove(Define::Msg::HOME_CROSS,
                                 GllobalDelegate<int, bool>(this, &Persistence::OnHomeCrossActive));
}

void Persistence::OnHomeCrossActive(int i, bool isActive) {
    if (i < 0 || i >= kCrossSlots) {
        engine::Debug::LogError("Persistence: cross-promotion slot " + std::to_string(i) + " is not 0 to " +
                                std::to_string(kCrossSlots - 1));
        return;
    }
    // The flag is turned round: an opening screen sends false, which is stored as 1.
    crossState[static_cast<size_t>(i)] = isActive ? 0 : 1;
    if (HomeView* home = UIManager::GetWindow<HomeView>()) home->OnHomeCrossActive();
}
