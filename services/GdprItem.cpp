/*
 * Makes a link line tappable: Awake registers the tap, SetUrl stores and shows the address, and
 * OnClick opens it.
 */
#include "services/GdprItem.h"

#include "MiniFramework/EventHandle.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"

void GdprItem::Awake() {
    engine::Ref<GdprItem> self(this);
    EventHandle::RegistEvent<EventHandle::Click>(transform(), [self](engine::GameObject*) {
        if (self) self->OnClick();
    });
}

void GdprItem::SetUrl(const std::string& address) {
    url = address;
    // The address is stored even without a Text component, so the tap still works then.
    if (engine::Text* text = gameObject()->GetComponent<engine::Text>()) text->SetText(address);
}

void GdprItem::OnClick() {
    // A tap can come before SetUrl has supplied an address.
    if (url.empty()) {
        engine::Debug::LogError("Error!!! No Url!!!");
        return;
    }
    // The opener refuses anything but a web or mail address.
    engine::UrlOpener::Open(url);
}
