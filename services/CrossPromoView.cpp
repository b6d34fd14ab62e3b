/*
 * Keeps one holder alive across scenes and forwards calls to the channel object it owns. Init
 * makes the holder and gives the scene flow a way to hide the floating promotion. With no channel
 * object, calls do nothing.
 */
#include "services/CrossPromoView.h"

#include "MiniFramework/API.h"
#include "engine/core/GameObject.h"

void CrossPromoView::Init() {
    if (_instance) return;
    engine::GameObject* go = engine::GameObject::New(ObjectName);
    _instance = go->AddComponent<CrossPromoView>();
    engine::Object::DontDestroyOnLoad(go);
    // Looks the holder up on each call instead of capturing it, so the link outlives the holder
    // without dangling.
    MiniFramework::API::links.hideCrossPromo = [] {
        if (CrossPromoView* holder = _instance.Get(); holder && holder->_crossPromoImpl)
            holder->_crossPromoImpl->Hide();
    };
}

void CrossPromoView::ResetStatics() {
    _instance.Reset();
    MiniFramework::API::links.hideCrossPromo = nullptr;
}

bool CrossPromoView::IsReady() {
    return _crossPromoImpl && _crossPromoImpl->IsReady();
}

void CrossPromoView::Show(float x, float y, float width, float height, float rotation, bool feedList,
                          const std::string& titleFontColor) {
    if (!_crossPromoImpl) return;
    // Only the feed list takes the title colour, and only the floating promotion takes the
    // rotation.
    if (feedList)
        _crossPromoImpl->ShowFeedList(x, y, width, height, titleFontColor);
    else
        _crossPromoImpl->Show(x, y, width, height, rotation);
}

void CrossPromoView::Hide(bool feedList) {
    if (!_crossPromoImpl) return;
    if (feedList)
        _crossPromoImpl->HideFeedList();
    else
        _crossPromoImpl->Hide();
}
