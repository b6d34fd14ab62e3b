/*
 * Marks a screen active or inactive and unregisters it on destruction.
 */
#include "MiniFramework/BaseView.h"

#include "MiniFramework/UIManager.h"

void BaseView::Init(const ViewArgs&) {
    IsActive = true;
}

void BaseView::Close() {
    IsActive = false;
}

void BaseView::OnDestroy() {
    UIManager::RemoveView(this);
}
