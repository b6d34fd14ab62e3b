/*
 * Runs the popup that offers a side story and, after a rewarded video, starts it inside the level
 * scene already loaded. Awake binds the nodes and buttons; Init then fills them for one side story
 * and stores its level position in ActionMap. Accepting asks for the video, and its reward
 * callback closes the windows, loads the room and reopens the main view. BranchItem's helpers
 * supply the picture, the progress text and the position.
 */
#include "screens/BranchTipView.h"

#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/LocalizatioTex.h"
#include "data/UserData.h"
#include "data/tables/BranchTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "screens/BranchItem.h"
#include "screens/PopupNodes.h"
#include "services/AdsManager.h"

using MiniFramework::API;
using MiniFramework::MsgHandle;

namespace {
constexpr const char* kName = "BranchTipView";

// Reads one int by position. A missing argument and one of another type are treated alike: logged,
// then taken as 0.
int IntAt(const ViewArgs& args, size_t at) {
    if (at < args.size())
        if (const int* value = std::any_cast<int>(&args[at])) return *value;
    engine::Debug::LogError("BranchTipView: argument " + std::to_string(at) + " is not an int");
    return 0;
}
}  // namespace

void BranchTipView::Awake() {
    API::HideNewCrossHop();
    engine::Transform* root = transform();
    NameTxt = popupnodes::Part<engine::Text>(root, "BranchNode/Name", kName);
    Icon = popupnodes::Part<engine::Image>(root, "BranchNode/Icon", kName);
    ProgressTxt = popupnodes::Part<engine::Text>(root, "BranchNode/ProgressNum", kName);
    NoThanksBtn = popupnodes::Node(root, "btns/NoThanks", kName);
    GotoBtn = popupnodes::Node(root, "btns/Goto", kName);
    if (GotoBtn)
        EventHandle::RegistEvent<EventHandle::Click>(GotoBtn.Get(),
                                                     [this](engine::GameObject* go) { OnGoto(go); });
    if (NoThanksBtn)
        EventHandle::RegistEvent<EventHandle::Click>(NoThanksBtn.Get(),
                                                     [this](engine::GameObject* go) { OnThanks(go); });
}

void BranchTipView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    // Each opening starts with no video pending, whatever state an earlier use of the view left
    // behind.
    IsClick = false;
    // Order of the arguments: the current level first, then the side-story index.
    CurrentLevel = IntAt(args, 0);
    Index = IntAt(args, 1);
    // This decides what OnGoto will play: its reward callback loads ActionMap::BranchLevelId
    // without working it out again, so the value must not change while the popup is open.
    branchcells::SetBranchPosition(Index);
    UserData::Single().SendGameBranchPop(UserData::BranchPopAction::POP);
    // A missing table row costs only the name; picture and progress come from the player's record
    // and are still set.
    const BranchTemplate* config = BranchTemplate::Tem(std::to_string(Index));
    if (!config)
        engine::Debug::LogError("BranchTipView: side story " + std::to_string(Index) +
                                " is not in the table");
    if (NameTxt && config) LocalizatioTex::SetTex(NameTxt.Get(), Common::GetString(config->NameId));
    if (Icon) Icon->sprite = branchcells::FrontierIcon(Index);
    if (ProgressTxt) ProgressTxt->SetText(branchcells::ProgressText(Index));
}

// One video request at a time: IsClick stays true from the accepted tap until one of the two
// callbacks clears it.
void BranchTipView::OnGoto(engine::GameObject*) {
    if (IsClick) {
        MessageBox::Create(Common::GetString("10000"));
        return;
    }
    IsClick = true;
    UserData::Single().SendGameBranchPop(UserData::BranchPopAction::CLICK_AD);
    // The view can be closed before the advert ends, so the callbacks reach it through a tested
    // Ref.
    engine::Ref<BranchTipView> self(this);
    AdsManager::ShowRewardBranchAds(
        AdsManager::ERewardVideoType::Branch_Pop,
        [self](bool rewarded) {
            if (BranchTipView* view = self.Get()) view->IsClick = false;
            if (!rewarded) {
                MessageBox::Create(Common::GetString("10026"));
                return;
            }
            // Must come before MainView is opened below, or the new window would be closed with
            // the others. This popup may go too, so the rest of the callback uses no member of it.
            UIManager::CloseAllWindows(false);
            UserData& user = UserData::Single();
            user.SendGameBranchPop(UserData::BranchPopAction::INTO_BRANCH);
            // Set before the room is loaded and the action is run, so both take place in
            // side-story mode.
            ActionMap::IsInBranch = true;
            // Unlike a tap in the side-story list, which loads the game scene, this swaps the room
            // in the running one. Without a Map the error is logged and the remaining steps still
            // run.
            if (Map* map = Map::Ins.Get())
                map->LoadRoom(ActionMap::BranchLevelId, false);
            else
                engine::Debug::LogError("BranchTipView: no level scene to play the side story in");
            UIManager::OpenWindow<MainView>();
            ActionMap::RunAction();
            MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
            MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG,
                                             UserData::GameStartType::BRANCH_POP);
            user.SendGameBranchStartYk(0);
        },
        [self] {
            // The advert service has told the player why.
            if (BranchTipView* view = self.Get()) view->IsClick = false;
        });
}

// Declining only closes the popup: no video is asked for and IsInBranch is not touched, though the
// position written by Init stays in ActionMap.
void BranchTipView::OnThanks(engine::GameObject*) {
    UIManager::CloseWindow<BranchTipView>(true);
}
