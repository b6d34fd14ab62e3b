/*
 * Runs the choice screen of a level through bus handlers. ShowAction fills the panel with the
 * answers, reusing the cells in SelectList; OnSelectFinished records the picked cell in
 * CurrentSelect, and OnSelectOK or OnSelectErr then shows the verdict and, outside the editor's
 * failure case, starts HideSequence to close the panel after a delay. Without a current cell those
 * two do nothing, so the pick has to come first. Awake prepares the progress bar and stamina text,
 * Start the panel and most subscriptions, and OnDestroy takes the subscriptions back.
 */
#include "MiniFramework/MainView.h"

#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/Role.h"
#include "MiniFramework/SelectItem.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/ViewItemRefreshHelper.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/world/Animator.h"
#include "native/ZRNative.h"
#include "screens/GameOverView.h"
#include "screens/ResultBView.h"
#include "screens/ResultBranchView.h"
#include "screens/Widget/NewLevelProgress.h"
#include "services/AdsManager.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

engine::Transform* Child(engine::Transform* root, const char* path) {
    engine::Transform* child = root->Find(path);
    if (!child) engine::Debug::LogError(std::string("MainView: no child ") + path);
    return child;
}

bool StaminaRuleOn() {
    return UserData::stamina_cooldown == 1;
}

}  // namespace

// Defined here because the header only forward-declares Widget::NewLevelProgress, and destroying
// the unique_ptr lp needs the complete type.
MainView::MainView() = default;
MainView::~MainView() = default;

void MainView::Awake() {
    StaminaNode = Child(transform(), "StaminaNode");
    if (engine::Transform* text = StaminaNode ? Child(StaminaNode.Get(), "Text") : nullptr)
        StaminaTxt = text->gameObject()->GetComponent<engine::Text>();
    if (StaminaNode) StaminaNode->gameObject()->SetActive(StaminaRuleOn());
    lp = Widget::NewLevelProgress::Create(Child(transform(), "progress"));
    // Subscribed in Awake, apart from the list in Subscribe, so OnDestroy has to remove it by a
    // call of its own.
    MsgHandle::Instance().Add(Define::Msg::ADD_PROGRESS, GllobalDelegate<bool>(this, &MainView::AddProgress));
}

void MainView::Start() {
    SelectPrefab = engine::Resources::Load<engine::Template>(kSelectTemplate);
    if (!SelectPrefab)
        engine::Debug::LogError(std::string("MainView: no answer template ") + kSelectTemplate);
    trigger = Child(transform(), "Trigger");
    homeBtn = Child(transform(), "Home");
    actions = Child(transform(), "Actions");
    ani = actions ? actions->gameObject()->GetComponent<engine::Animator>() : nullptr;
    if (actions && !ani) engine::Debug::LogError("MainView: the answer panel has no Animator");
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    // Moves the whole view down by kNotchDrop: a local y of 0 becomes -95. The step is relative,
    // so running it twice would shift the view twice.
    if (native.IsIphoneXSeries() || native.IsAndroidNotchSupport())
        transform()->SetLocalPosition(transform()->LocalPosition() - engine::Vector3(0, kNotchDrop, 0));
    if (homeBtn)
        EventHandle::RegistEvent<EventHandle::Click>(homeBtn.Get(), [](engine::GameObject*) {
            MiniFramework::API::LoadScene(MiniFramework::API::Scene::DRESSSCENE);
        });
    Subscribe(true);
    MiniFramework::Role::isGameing = true;
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
    if (homeBtn) homeBtn->gameObject()->SetActive(false);
}

void MainView::Subscribe(bool add) {
    MsgHandle& bus = MsgHandle::Instance();
    // Generic because the payloads, and so the delegate types, differ. One list serves both
    // directions, so a message added below is also removed in OnDestroy, with a delegate built
    // from the same owner and handler.
    auto wire = [&bus, add](Define::Msg msg, const auto& callback) {
        if (add)
            bus.Add(msg, callback);
        else
            bus.Remove(msg, callback);
    };
    wire(Define::Msg::SHOW_ACTION, GllobalDelegate<std::vector<std::string>>(this, &MainView::ShowAction));
    wire(Define::Msg::LEVEL_END, GllobalDelegate<>(this, &MainView::OnLevelEnd));
    wire(Define::Msg::SELECT_ERROR, GllobalDelegate<>(this, &MainView::OnSelectErr));
    wire(Define::Msg::SELECT_OK, GllobalDelegate<>(this, &MainView::OnSelectOK));
    wire(Define::Msg::RESET_MARK, GllobalDelegate<>(this, &MainView::OnResetMark));
    wire(Define::Msg::DO_ANI, GllobalDelegate<>(this, &MainView::PlayAni));
    wire(Define::Msg::REFRESH_STAMINA, GllobalDelegate<>(this, &MainView::OnRefreshStamina));
}

void MainView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    if (lp) {
        lp->SetCnt(ActionMap::selectionCnt);
        lp->SetLevel(ActionMap::IsInBranch ? ActionMap::BranchLevelIndex : UserData::Single().CurrLevel());
    }
    OnRefreshStamina();
}

void MainView::Close() {
    // Closing hides the panel and forgets the pick but leaves the bus subscriptions and the answer
    // cells in place; OnDestroy drops those.
    Reset();
    if (lp) lp->Reset();
    MiniFramework::Role::isGameing = false;
    BaseView::Close();
}

void MainView::OnDestroy() {
    MsgHandle::Instance().Remove(Define::Msg::ADD_PROGRESS,
                                 GllobalDelegate<bool>(this, &MainView::AddProgress));
    Subscribe(false);
    SelectList.clear();
    if (lp) lp->Clear();
    // Ends a HideSequence that is still waiting, since it uses this view's members when it
    // resumes.
    StopAllCoroutines();
    BaseView::OnDestroy();
}

void MainView::Update() {
    if (lp) lp->Update();
}

void MainView::ShowAction(std::vector<std::string> acs) {
    // The previous choice's closing has not finished: cut it short.
    if (CurrentSelect || (actions && actions->gameObject()->ActiveSelf())) {
        // The old routine has to stop first: left running, it would close the panel of the new
        // choice when its wait ends. DoHide also switches the panel off, so it is activated only
        // afterwards.
        StopCoroutine(hideRoutine);
        DoHide();
    }
    if (actions) actions->gameObject()->SetActive(true);
    UserData& user = UserData::Single();
    if (ActionMap::IsInBranch)
        user.SendChooseBranchStartYK();
    else
        user.SendChooseStartYK();

    // Restarts the numbering; GenerateDressItem and RefreshDressItem both advance this one
    // counter, by one per call.
    SelectGenerateIndex = 0;
    std::vector<SelectItem*> cells;
    cells.reserve(SelectList.size());
    for (const engine::Ref<SelectItem>& cell : SelectList) cells.push_back(cell.Get());
    ViewItemRefreshHelper::RefreshItem<SelectItem, std::string>(
        cells, acs, [this](const std::string& act) { GenerateDressItem(act); },
        [this](SelectItem* cell, const std::string& act) { RefreshDressItem(cell, act); });

    // Neither ad call is made while ChooseId() is below 1 or IsRelife is set.
    if (user.ChooseId() >= 1 && !UserData::IsRelife) {
        if (ActionMap::IsInBranch)
            AdsManager::ShowInterstitialBranchAds(AdsManager::EInserType::Choose_Show);
        else
            AdsManager::ShowInterstitialAds(AdsManager::EInserType::Choose_Show);
    }
}

void MainView::GenerateDressItem(const std::string& act) {
    if (!SelectPrefab || !actions) {
        engine::Debug::LogError("MainView: no answer template or panel for answer " +
                                std::to_string(SelectGenerateIndex));
        // The index advances on failure too, so later answers keep their number: if answer 0
        // fails, the next cell is still number 1.
        ++SelectGenerateIndex;
        return;
    }
    engine::GameObject* go = engine::Instantiate(SelectPrefab, actions.Get());
    SelectItem* cell = go ? go->GetComponent<SelectItem>() : nullptr;
    if (!cell) {
        engine::Debug::LogError(std::string("MainView: ") + kSelectTemplate + " made no SelectItem");
        // The instance was created under the panel, so without this an unusable child would stay
        // there.
        if (go) engine::Object::Destroy(go);
        ++SelectGenerateIndex;
        return;
    }
    go->name = std::to_string(SelectGenerateIndex);
    go->transform()->SetLocalScale({1, 1, 1});
    cell->SetData({this, SelectGenerateIndex, act});
    SelectList.emplace_back(cell);
    ++SelectGenerateIndex;
}

void MainView::RefreshDressItem(IBaseItem* item, const std::string& act) {
    // A null item still counts as one answer, which keeps the index in step.
    if (item) item->Refresh({act});
    ++SelectGenerateIndex;
}

// Records the pick and focuses that cell alone, resetting the others. Null clears the pick and
// resets each live cell.
void MainView::OnSelectFinished(SelectItem* item) {
    CurrentSelect = item;
    for (const engine::Ref<SelectItem>& ref : SelectList) {
        SelectItem* cell = ref.Get();
        if (!cell) continue;
        if (cell == item)
            cell->OnFocus();
        else
            cell->Reset();
    }
}

void MainView::OnSelectOK() {
    SelectItem* current = CurrentSelect.Get();
    if (!current) return;
    Common::PlayUIImpactFeedback(2);
    if (lp) lp->SetProgressAdd(true);
    Common::PlaySoundEffect("SFX:right");
    if (current->OkIcon) {
        current->OkIcon->gameObject()->SetActive(true);
        // Remembered so that HideSequence can switch the icon off again.
        errorOrRight = current->OkIcon->gameObject();
    }
    StartHideSequence();
}

void MainView::OnSelectErr() {
    SelectItem* current = CurrentSelect.Get();
    if (!current) return;
    if (lp) lp->SetProgressAdd(false);
    engine::GameObject* fail = current->FailIcon ? current->FailIcon->gameObject() : nullptr;
    errorOrRight = fail;
    // In the editor a wrong answer ends at the message box: GameOverView is not opened and no hide
    // sequence starts, so the panel stays open.
    if (ActionMap::isEdit) {
        if (fail) fail->SetActive(true);
        MessageBox::Create(kEditorFailText);
        return;
    }
    Common::PlaySoundEffect("SFX:wrong");
    UIManager::OpenWindow<GameOverView>(-1, {});
    if (fail) fail->SetActive(true);
    StartHideSequence();
}

void MainView::OnResetMark() {
    if (lp) lp->ProgressReduce();
}

void MainView::OnLevelEnd() {
    if (ActionMap::isEdit) {
        MessageBox::Create(kEditorEndText);
        return;
    }
    if (ActionMap::IsInBranch)
        UIManager::OpenWindow<ResultBranchView>(-1, {});
    else
        UIManager::OpenWindow<ResultBView>(-1, {});
}

void MainView::OnRefreshStamina() {
    // StaminaTxt stays null when Awake did not find the node or its text, so both conditions are
    // needed before writing.
    if (!StaminaRuleOn() || !StaminaTxt) return;
    StaminaTxt->SetText(std::to_string(CooldownManager::CurrentStaminaCount) + "/" +
                        std::to_string(Define::Stamina_Max));
}

void MainView::AddProgress(bool isAdd) {
    if (lp) lp->SetProgressAdd(isAdd);
}

void MainView::Reset() {
    if (actions) actions->gameObject()->SetActive(false);
    // With the pick cleared, a late OnSelectOK or OnSelectErr returns at once until another answer
    // is picked.
    CurrentSelect = nullptr;
}

void MainView::DoHide() {
    if (ani) ani->SetTrigger(kCloseTrigger);
    Reset();
}

void MainView::StartHideSequence() {
    // Stops the earlier sequence so that two never wait side by side and close the panel at
    // different times.
    StopCoroutine(hideRoutine);
    hideRoutine = StartCoroutine(HideSequence());
}

// The verdict icon goes off after 0.5 seconds, just before the close trigger is set, and DoHide
// deactivates the panel 1.5 seconds later, 2 seconds after the start. errorOrRight is read only
// after the first wait, because the icon may be gone by then.
engine::Routine MainView::HideSequence() {
    co_await engine::WaitForSeconds{kVerdictSeconds};
    if (engine::GameObject* sign = errorOrRight.Get()) sign->SetActive(false);
    if (ani) ani->SetTrigger(kCloseTrigger);
    co_await engine::WaitForSeconds{kClosingSeconds};
    DoHide();
}
