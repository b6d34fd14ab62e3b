/*
 * Makes a toast and removes it at the end of its rise or on the CHANGE_SCENE message, whichever
 * comes first. Create fills in the message and calls Init, which shows it and starts the tween.
 * Start joins the message bus and OnDestroy leaves it, whichever way the toast went.
 */
#include "MiniFramework/MessageBox.h"

#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/resources/Instantiate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {
const char* kTemplate = "UI/Prefab/MessageBox";
const char* kTag = "MessageBox";
}  // namespace

MessageBox* MessageBox::Create(const std::string& message) {
    engine::Transform* root = UIManager::UiRoot();
    if (!root) return nullptr;
    // Scene flow finds the toasts by this tag; the tag list is reset with the engine.
    engine::Tags::Add(kTag);
    // Made under the root so that it keeps the template's local placement: that is where toasts start.
    engine::GameObject* go = engine::InstantiatePath(kTemplate, root);
    if (!go) return nullptr;
    go->SetActive(true);
    go->transform()->SetLocalScale(engine::Vector3::One());
    go->name = "MessageBox";

    auto* box = go->GetComponent<MessageBox>();
    // A template without the component still gives a working toast. The message is stored before
    // Init, which reads it.
    if (!box) box = go->AddComponent<MessageBox>();
    box->message = message;
    auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
    box->Init(rect ? rect->SizeDelta() : engine::Vector2{});
    return box;
}

void MessageBox::Init(engine::Vector2 size) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) rect->SetSizeDelta(size);
    engine::Transform* child = transform()->Find("Text");
    engine::Text* text = child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (text)
        text->SetText(message);
    else
        engine::Debug::LogError("MessageBox: the toast has no Text child to show its message");

    // The tween's callback holds a Ref rather than a bare pointer, so if the toast is already gone
    // when the tween completes, the check fails and nothing is destroyed twice.
    engine::Ref<engine::GameObject> self(gameObject());
    // The target is relative to where the toast starts: from y 50 it rises to 250.
    MoveTween = engine::DOLocalMoveY(transform(), transform()->LocalPosition().y + kRise, kRiseSeconds)
                    .OnComplete([self] {
                        if (self) engine::Object::Destroy(self.Get());
                    });
}

void MessageBox::OnFree() {
    MoveTween.Kill(false);
    engine::Object::Destroy(gameObject());
}

void MessageBox::Start() {
    MsgHandle::Instance().Listen(Define::Msg::CHANGE_SCENE,
                                 std::make_shared<GllobalDelegate<>>(this, &MessageBox::OnFree));
}

// RemoveChild matches by owner and does not compare the handler, so a newly made delegate with the
// same owner finds the entry that Start added.
void MessageBox::OnDestroy() {
    MsgHandle::Instance().RemoveChild(Define::Msg::CHANGE_SCENE,
                                      GllobalDelegate<>(this, &MessageBox::OnFree));
}
