/*
 * Plays one particle effect on this character for a part waiting in UserData's UnlockDress, then
 * takes that part off the set. Start runs Handle once for a part already waiting and then
 * subscribes it to SHOW_DRESS_EFF, so later messages take the same path.
 */
#include "screens/RoleDressChange.h"

#include <string>

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "engine/core/GameObject.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

void RoleDressChange::Start() {
    mr = GetComponent<engine::Renderer>();
    // Layer 0 picks the wider offsets and leaves the effect on the layer it was made with.
    Handle(0);
    MsgHandle::Instance().Add(Define::Msg::SHOW_DRESS_EFF,
                              GllobalDelegate<int>(this, &RoleDressChange::Handle));
    subscribed_ = true;
}

void RoleDressChange::OnDestroy() {
    if (subscribed_)
        MsgHandle::Instance().Remove(Define::Msg::SHOW_DRESS_EFF,
                                     GllobalDelegate<int>(this, &RoleDressChange::Handle));
}

void RoleDressChange::Handle(int layer) {
    UserData& user = UserData::Single();
    std::string part;
    float offset = 0;
    // One call handles one part, in the order role, hair, shoe; a second waiting part stays in the
    // set for a later call.
    if (user.UnlockDress.Contains("role")) {
        part = "role";
    } else if (user.UnlockDress.Contains("hair")) {
        part = "hair";
        // On layer 5 hair sparkles 0.7 above the centre, on another layer 2.5 above it; shoes
        // mirror this below.
        offset = layer == kCloseLayer ? 0.7f : 2.5f;
    } else if (user.UnlockDress.Contains("shoe")) {
        part = "shoe";
        offset = layer == kCloseLayer ? -0.7f : -2.5f;
    } else {
        return;
    }
    engine::Renderer* renderer = mr.Get();
    const engine::Vector3 centre = renderer ? renderer->GetBounds().center : transform()->Position();
    engine::GameObject* effect = Utils::PlayEffect(kEffect, centre + engine::Vector3::Up() * offset,
                                                   engine::Vector3::One(), kEffectSeconds, transform());
    if (effect && layer != 0) Utils::SetLayer(effect->transform(), layer);
    user.UnlockDress.Remove(part);
}
