/*
 * Runs the coin offer that can follow a won level, up to the hand-over to the next reward. Awake
 * binds the child nodes and the two buttons; Init then reads the level id and the sum and places
 * the character. A fully watched video pays through GoldView and ends in OnThanks, the same exit
 * the refusal button takes. From there CurrentLevel, set in Init, decides whether a furniture
 * screen opens.
 */
#include "screens/RemunerationView.h"

#include <charconv>
#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/PlayerDecorationInfo.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "data/tables/CommonTemplate.h"
#include "data/tables/LevelResourceTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/RectTransform.h"
#include "screens/ChangeFurnitureView.h"
#include "screens/GoldView.h"
#include "services/AdsManager.h"

namespace {

engine::Transform* Child(engine::Transform* root, const char* path) {
    engine::Transform* child = root->Find(path);
    if (!child) engine::Debug::LogError(std::string("RemunerationView: no child ") + path);
    return child;
}

// The whole text must be a number: "120" gives 120, while "120x", " 120", an empty text or a value
// too large for int gives the fallback. The end check rejects trailing characters, since
// from_chars alone would read "120x" as 120.
int ToInt(const std::string& text, int fallback) {
    int value = fallback;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

// The level id given by the opener, as a number or its decimal text.
int LevelOf(const ViewArgs& args) {
    if (args.empty()) return 0;
    const std::any& arg = args[0];
    if (const int* id = std::any_cast<int>(&arg)) return *id;
    if (const std::string* text = std::any_cast<std::string>(&arg)) return ToInt(*text, 0);
    // A string literal put into a std::any is held as const char*, not as std::string, so it needs
    // a cast of its own. A null pointer counts as level 0.
    if (const char* const* text = std::any_cast<const char*>(&arg)) return *text ? ToInt(*text, 0) : 0;
    return 0;
}

}  // namespace

void RemunerationView::Awake() {
    MiniFramework::API::HideNewCrossHop();
    if (engine::Transform* number = Child(transform(), "btns/Change/Number"))
        MoneyCountTxt = number->gameObject()->GetComponent<engine::Text>();
    NpcPos = Child(transform(), "NpcPos");
    using Click = EventHandle::Click;
    if (engine::Transform* no = Child(transform(), "btns/NoThanks"))
        EventHandle::RegistEvent<Click>(no, [this](engine::GameObject* go) { OnThanks(go); });
    if (engine::Transform* take = Child(transform(), "btns/Change"))
        EventHandle::RegistEvent<Click>(take, [this](engine::GameObject* go) { OnGet(go); });
}

void RemunerationView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    CurrentLevel = LevelOf(args);
    const CommonTemplate* row = CommonTemplate::Tem("Tips_gold");
    MoneyCount = row ? ToInt(row->Value, 0) : 0;
    if (!row || MoneyCount <= 0) engine::Debug::LogError("RemunerationView: no usable Tips_gold row");
    if (MoneyCountTxt) MoneyCountTxt->SetText(std::to_string(MoneyCount));
    isClick = false;
    ShowNpc();
}

void RemunerationView::ShowNpc() {
    // The old character goes before any check, so a reopened screen does not stack two, and an
    // early return below leaves the place empty instead of showing the character of another level.
    if (npc) engine::Object::Destroy(npc.Get());
    npc = nullptr;
    if (!NpcPos) return;
    const LevelResourceTemplate* level = LevelResourceTemplate::Tem(CurrentLevel);
    if (!level) {
        engine::Debug::LogError("RemunerationView: level " + std::to_string(CurrentLevel) +
                                " has no row in the level table");
        return;
    }
    const std::string path = kNpcFolder + level->GoldBonusNPC;
    auto tpl = engine::Resources::Load<engine::Template>(path);
    if (!tpl) {
        engine::Debug::LogError("RemunerationView: no character template " + path);
        return;
    }
    engine::GameObject* go = engine::Instantiate(tpl, NpcPos.Get());
    if (!go) return;
    Utils::SetLayer(go->transform(), kUiLayer);
    go->transform()->SetLocalPosition({0, 0, 0});
    npc = go;
}

void RemunerationView::OnGet(engine::GameObject*) {
    if (isClick) {
        MessageBox::Create(Common::GetString("10000"));
        return;
    }
    // Set before the request so that a second tap gets a message instead of a second video. Both
    // callbacks clear it, which lets the player try again after a refused or failed video.
    isClick = true;
    // The video can end after this screen is gone, so the callbacks hold a Ref and test it rather
    // than use a bare this.
    engine::Ref<RemunerationView> self(this);
    AdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::GetTip_levelEnd,
        [self](bool rewarded) {
            if (!self) return;
            self->isClick = false;
            if (!rewarded) {
                MessageBox::Create(Common::GetString("10026"));
                return;
            }
            engine::Transform* icon = self->transform()->Find("btns/Change/MoneyIcon");
            // Paid before OnThanks closes the screen, because the icon handed over belongs to it.
            GoldView::AddGold(self->MoneyCount, dynamic_cast<engine::RectTransform*>(icon),
                              UserData::CoinChange::CoinTip);
            self->OnThanks(nullptr);
        },
        [self] {
            if (self) self->isClick = false;
        },
        nullptr, true);
}

void RemunerationView::OnThanks(engine::GameObject*) {
    // The destruction waits for the frame's end, so the screen's own fields still read here.
    UIManager::CloseWindow<RemunerationView>(true);
    ShowFurnitureView();
}

// Opens nothing unless the level's row has Bonus 1, room_upgrade is not 0 and a furniture id is
// left to give; an id of 0 means there is none.
void RemunerationView::ShowFurnitureView() {
    const LevelResourceTemplate* level = LevelResourceTemplate::Tem(CurrentLevel);
    if (!level || level->Bonus != 1 || UserData::room_upgrade == 0) return;
    const int id = UserData::Single().GetDecorationInfo().GetNextNotOwnFurnitureId();
    if (id == 0) return;
    // A missing reward screen only logs, and the player stays in the level.
    UIManager::OpenWindow<ChangeFurnitureView>(-1, {id});
}
