/*
 * Drives the loading bar and runs the boot's callback once before removing the screen. Create
 * instantiates the template and stores the callback; Awake finds the bar and marker, listens on
 * the message bus and starts a linear tween that moves both. Two paths lead to OnFinish, the bus
 * message and the delayed call from OnFilled, and isFinish lets the first one through. OnDestroy
 * undoes what Awake started, so neither the bus nor the tween keeps a call to a removed screen.
 */
#include "services/LoadView.h"

#include "MiniFramework/GllobalDelegate.h"
#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "services/GdprInit.h"
#include "services/PellwickHelper.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

LoadView* LoadView::Create(std::function<void()> call) {
    engine::GameObject* go = engine::InstantiatePath(TemplatePath);
    LoadView* view = go ? go->GetComponent<LoadView>() : nullptr;
    if (!view) {
        engine::Debug::LogError(std::string("LoadView: the template ") + TemplatePath +
                                " is missing or has no LoadView");
        // A template without the component has still produced an object; it is destroyed here so
        // that a failed call leaves nothing in the scene.
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    view->callBack = std::move(call);
    engine::Object::DontDestroyOnLoad(go);
    return view;
}

float LoadView::TravelFor(float preferredWidth) {
    float height = static_cast<float>(engine::Screen::Height());
    // A zero height would make the aspect a division by zero, so the preferred width is used
    // unscaled. Otherwise 1080 x 1920 gives 0.5625 / 0.5598, about 1.005, and a 600 wide bar gets
    // a travel of about 603.
    if (height <= 0) return preferredWidth;
    return preferredWidth * (static_cast<float>(engine::Screen::Width()) / height / ReferenceAspect);
}

void LoadView::Awake() {
    MsgHandle::Instance().Listen(Define::Msg::ABTest_Init,
                                 std::make_shared<GllobalDelegate<>>(this, &LoadView::OnFinish));
    engine::Transform* bar = transform()->Find("LoadView/Progress");
    engine::Transform* marker = transform()->Find("LoadView/Progress/Women");
    progressImg = bar ? bar->gameObject()->GetComponent<engine::Image>() : nullptr;
    women = marker ? dynamic_cast<engine::RectTransform*>(marker) : nullptr;
    if (engine::Transform* logo = transform()->Find("LoadView/logo")) logo->gameObject()->SetActive(false);
    if (!progressImg || !women) {
        // Without a bar the bus message still finishes the screen.
        engine::Debug::LogError("LoadView: the template needs LoadView/Progress (an image) and its Women");
        return;
    }
    width = TravelFor(engine::LayoutUtility::GetPreferredWidth(progressImg->rectTransform()));
    progressImg->SetFillAmount(0);
    PlaceMarker();
    engine::Ref<LoadView> self(this);
    engine::Ref<engine::Image> img = progressImg;
    // The tween's functions hold Refs and test them, so a destroyed image reads as already full
    // and is not written to.
    LoadingTween = engine::Tweens::To([img] { return img ? img->FillAmount() : 1.0f; },
                                      [img](float v) {
                                          if (img) img->SetFillAmount(v);
                                      },
                                      1.0f, FillSeconds)
                       .SetEase(engine::Ease::Linear)
                       .SetTarget(gameObject())
                       .OnUpdate([self] {
                           if (self) self->PlaceMarker();
                       })
                       .OnComplete([self] {
                           if (self) self->OnFilled();
                       });
}

void LoadView::PlaceMarker() {
    if (!progressImg || !women) return;
    // The fill is shifted by half so the marker moves around the bar's centre: with a width of
    // 600, fill 0 gives -300, 0.5 gives 0 and 1 gives 300.
    women->SetAnchoredPosition({width * (progressImg->FillAmount() - 0.5f), 0});
}

void LoadView::OnFilled() {
    // The client that started before the screen existed sent its bus message to no one.
    if (PellwickHelper::inited && GdprInit::GDPRChecked) Invoke([this] { OnFinish(); }, FinishDelay);
}

void LoadView::OnFinish() {
    // The bus message may arrive while the delayed call from OnFilled is pending; the flag is set
    // before the callback so that a nested or later call does nothing.
    if (isFinish) return;
    isFinish = true;
    if (callBack) callBack();
    Invoke([this] { Destr(); }, DestroyDelay);
}

void LoadView::Destr() {
    engine::Object::Destroy(gameObject());
}

void LoadView::OnDestroy() {
    MsgHandle::Instance().RemoveChild(Define::Msg::ABTest_Init, GllobalDelegate<>(this, &LoadView::OnFinish));
    LoadingTween.Kill();
}
