/*
 * Wraps the existing nodes of one day cell. Create looks each one up by name and logs those it
 * can't find, leaving their refs null; the setters then skip a null ref, so the rest of the cell
 * keeps working.
 */
#include "screens/Widget/SignItem.h"

#include <string>

#include "data/Common.h"
#include "data/LocalizatioTex.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/NumberText.h"
#include "engine/data/StringFormat.h"

namespace Widget {

namespace {

engine::Transform* Child(engine::Transform* node, const char* path) {
    engine::Transform* found = node->Find(path);
    if (!found)
        engine::Debug::LogError(std::string("SignItem: no child ") + path + " under " +
                                node->gameObject()->name);
    return found;
}

engine::Text* TextAt(engine::Transform* node, const char* path) {
    engine::Transform* child = Child(node, path);
    engine::Text* text = child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
    // Logged only when the child exists, since Child has already reported a missing one.
    if (child && !text) engine::Debug::LogError(std::string("SignItem: no Text at ") + path);
    return text;
}

}  // namespace

std::unique_ptr<SignItem> SignItem::Create(engine::Transform* node) {
    if (!node) {
        engine::Debug::LogError("SignItem.Create: no node for the cell");
        return nullptr;
    }
    std::unique_ptr<SignItem> item(new SignItem());
    item->trs = node;
    item->icon = Child(node, "Image");
    item->mask = Child(node, "Mask");
    item->curr = Child(node, "Curr");
    item->goldTex = TextAt(node, "gold");
    item->dayTex = TextAt(node, "Day");
    return item;
}

void SignItem::SetGold(float gold) {
    if (goldTex) goldTex->SetText(engine::NumberText::ToString(gold));
}

void SignItem::SetState(State state) {
    state_ = state;
    // Each marker is set from its own comparison with the state, so the two are never switched on
    // together and UnAward turns both off.
    if (mask) mask->gameObject()->SetActive(state == State::HasAward);
    if (curr) curr->gameObject()->SetActive(state == State::Award);
}

void SignItem::SetDay(int day) {
    // The text under key 10028 serves as the format string that receives the day number.
    if (dayTex) LocalizatioTex::SetTex(dayTex.Get(), engine::Format(Common::GetString("10028"), day));
}

}  // namespace Widget
