/*
 * Switches the child Image on and off as GUIDE_SHOW messages arrive; Start subscribes and
 * OnDestroy removes the same object and method pair, so the bus does not call a destroyed view.
 */
#include "screens/GuidView.h"

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

void GuidView::Start() {
    img = transform()->Find("Image");
    if (!img) engine::Debug::LogError("GuidView: no child Image on " + gameObject()->name);
    MsgHandle::Instance().Add(Define::Msg::GUIDE_SHOW, GllobalDelegate<bool>(this, &GuidView::Show));
    listening_ = true;
}

void GuidView::Show(bool isActive) {
    // Without an Image, already logged in Start, the message has no effect.
    if (img) img->gameObject()->SetActive(isActive);
}

void GuidView::OnDestroy() {
    // A node destroyed before its first frame never listened.
    if (listening_)
        MsgHandle::Instance().Remove(Define::Msg::GUIDE_SHOW, GllobalDelegate<bool>(this, &GuidView::Show));
    BaseView::OnDestroy();
}
