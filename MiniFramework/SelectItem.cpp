/*
 * Fills an answer cell, marks it and turns a tap into a running answer. SetData stores the owner
 * and index and passes the entry to Refresh, which redraws the cell; it has to come first, because
 * the lock and the tap depend on that index. OnClick goes straight to OnRun for a free or unlocked
 * answer, and otherwise through a rewarded video and OnRewardClose. OnRun starts the node that the
 * current choice lists for this index and then reports to the owner.
 */
#include "MiniFramework/SelectItem.h"

#include <any>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/LevelScriptText.h"
#include "MiniFramework/MainView.h"
#include "data/Common.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "services/AdsManager.h"

namespace {

// Null when the argument is absent or of another type. The type must match exactly: a string
// literal stored in the any is not a std::string.
template <class T>
const T* Arg(const std::vector<std::any>& args, size_t i) {
    return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

void SetShown(const engine::Ref<engine::Transform>& node, bool visible) {
    if (engine::Transform* t = node.Get()) t->gameObject()->SetActive(visible);
}

}  // namespace

void SelectItem::Awake() {
    EventHandle::RegistEvent<EventHandle::Click>(transform(),
                                                 [this](engine::GameObject* go) { OnClick(go); });
}

void SelectItem::OnDestroy() {
    // The shine loops without end, so nothing else would finish it before the cell goes.
    shine.Kill(false);
}

void SelectItem::FindChildren() {
    if (childrenFound) return;
    // Set before the search, so a missing child is logged once and its reference simply stays
    // empty.
    childrenFound = true;
    engine::Transform* root = transform();
    auto find = [root](const char* path) {
        engine::Transform* child = root->Find(path);
        if (!child) engine::Debug::LogError(std::string("SelectItem: no child ") + path);
        return engine::Ref<engine::Transform>(child);
    };
    Select = find("Select");
    SelectVip = find("SelectVip");
    ImageIcon = find("Image");
    OkIcon = find("ok");
    FailIcon = find("fail");
    VideoIcon = find("Video");
    EffectNode = find("EffectNode");
    engine::Transform* label = find("Text").Get();
    NameTxt = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
}

SelectItem::Entry SelectItem::ParseEntry(const std::string& entry) {
    Entry out;
    const std::vector<MiniFramework::LevelScriptText::Answer> answers =
        MiniFramework::LevelScriptText::ParseAnswers(entry);
    // An entry that yields no answer gives an empty icon and label.
    if (answers.empty()) return out;
    const MiniFramework::LevelScriptText::Answer& answer = answers.front();
    out.icon = answer.picture;
    // Literal text after a '$', or a text id looked up.
    if (answer.literalLabel)
        out.label = answer.label;
    else if (!answer.label.empty())
        out.label = Common::GetString(answer.label);
    return out;
}

void SelectItem::SetData(const std::vector<std::any>& args) {
    MainView* const* owner = Arg<MainView*>(args, 0);
    const int* index = Arg<int>(args, 1);
    const std::string* entry = Arg<std::string>(args, 2);
    // All three arguments are checked before anything is stored, so a bad call leaves the cell as
    // it was.
    if (!owner || !index || !entry) {
        engine::Debug::LogError("SelectItem.SetData needs the owner, the index and the entry");
        return;
    }
    FindChildren();
    Owner = *owner;
    SelectIndex = *index;
    // Indices 0 and 1 are free; 2 and above need the video.
    IsVipSelect = SelectIndex >= kFirstVipIndex;
    // A cell given new data keeps its running shine instead of starting a second one.
    if (IsVipSelect && !shine) {
        engine::Transform* shineNode = EffectNode ? EffectNode->Find("Shine") : nullptr;
        if (shineNode)
            shine = engine::DOLocalRotate(shineNode, {0, 0, 360}, kShineTurnSeconds,
                                          engine::RotateMode::FastBeyond360)
                        .SetEase(engine::Ease::Linear)
                        .SetLoops(-1, engine::LoopType::Restart);
        else
            engine::Debug::LogError("SelectItem: no child EffectNode/Shine");
    }
    Refresh({*entry});
}

void SelectItem::Refresh(const std::vector<std::any>& args) {
    const std::string* entry = Arg<std::string>(args, 0);
    if (!entry) {
        engine::Debug::LogError("SelectItem.Refresh needs the entry");
        return;
    }
    FindChildren();
    // Clears the marks and grey of the previous answer before the new one is drawn. Reset leaves
    // the video and effect nodes alone; they are set further down.
    Reset();
    const Entry parsed = ParseEntry(*entry);
    if (ImageIcon) {
        if (auto* image = ImageIcon->gameObject()->GetComponent<engine::Image>())
            image->sprite = Utils::GetSprite(parsed.icon);
    }
    if (NameTxt) NameTxt->SetText(parsed.label);
    UserData& user = UserData::Single();
    // The video badge shows only while the answer is still locked for this level and choice.
    SetShown(VideoIcon, IsVipSelect && !user.CheckThirdOption(user.CurrLevel(), user.ChooseId()));
    SetShown(EffectNode, IsVipSelect);
    gameObject()->SetActive(true);
}

void SelectItem::Reset() {
    Utils::SetUIGrey(Select.Get(), false, true);
    Utils::SetUIGrey(SelectVip.Get(), false, true);
    Utils::SetUIGrey(transform(), false, true);
    Utils::SetUIGrey(ImageIcon.Get(), false, true);
    SetShown(Select, false);
    SetShown(SelectVip, false);
    SetShown(OkIcon, false);
    SetShown(FailIcon, false);
}

void SelectItem::OnFocus() {
    SetShown(Select, !IsVipSelect);
    SetShown(SelectVip, IsVipSelect);
    SetShown(EffectNode, false);
}

void SelectItem::Hide() {
    gameObject()->SetActive(false);
}

void SelectItem::OnClick(engine::GameObject*) {
    MainView* owner = Owner.Get();
    if (!owner) {
        engine::Debug::LogError("SelectItem: tapped without a play screen");
        return;
    }
    // Once an answer has been picked, further taps on the cells are ignored.
    if (owner->GetCurrentSelect()) return;
    UserData& user = UserData::Single();
    // Three ways past the video: a free answer, a choice already unlocked, or isPlay being set.
    if (!IsVipSelect || user.CheckThirdOption(user.CurrLevel(), user.ChooseId()) || ActionMap::isPlay) {
        OnRun();
    } else {
        // The video may outlast the cell, so the callback holds a weak handle and does nothing if
        // the cell is gone.
        engine::Ref<SelectItem> self(this);
        AdsManager::ShowRewardAds(
            AdsManager::ERewardVideoType::ThirdOption,
            [self](bool rewarded) {
                if (SelectItem* cell = self.Get()) cell->OnRewardClose(rewarded);
            },
            nullptr, nullptr, false);
    }
    // Reached on both paths, and before the video's result may be known. OnRun can have taken the
    // cell away by now, so only static state is touched.
    UserData::IsRelife = false;
}

void SelectItem::OnRewardClose(bool rewarded) {
    // Closed early: the answer stays locked and can be tapped again.
    if (!rewarded) return;
    UserData& user = UserData::Single();
    user.UnLockThirdOption(user.CurrLevel(), user.ChooseId());
    // The unlock is kept either way, but an answer picked meanwhile, or a choice that is gone, must not
    // get a second answer run.
    MainView* owner = Owner.Get();
    if (!owner || owner->GetCurrentSelect() || !gameObject()->ActiveInHierarchy()) return;
    OnRun();
}

void SelectItem::OnRun() {
    ActionMap::itemIndex = SelectIndex;
    ActionMap* map = ActionMap::Ins.Get();
    const auto& node = map ? map->currSelectAction : nullptr;
    // A choice can list fewer follow-ups than it shows answers, so the index is checked before
    // use.
    if (!node || SelectIndex < 0 || SelectIndex >= static_cast<int>(node->act.size())) {
        engine::Debug::LogError("SelectItem: the current choice has no follow-up for answer " +
                                std::to_string(SelectIndex));
        return;
    }
    // With act = {11, 12, 15}, index 2 gives node 15. The key is copied out because running the
    // node may change the current choice.
    const int key = node->act[static_cast<size_t>(SelectIndex)];
    engine::Ref<SelectItem> self(this);
    // Recording begins before the node runs.
    ActionMap::BeginRecord({key});
    ActionMap::Action({key});
    Common::PlaySoundEffect("Common:button");
    // The answer's first node may have ended the level and taken the screen with it.
    SelectItem* cell = self.Get();
    MainView* owner = cell ? cell->Owner.Get() : nullptr;
    if (owner) owner->OnSelectFinished(cell);
}
