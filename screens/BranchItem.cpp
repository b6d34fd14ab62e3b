/*
 * Fills one side-story cell and starts that side story's level once a rewarded video has been
 * watched. Refresh reads the stored record and the table row for an index and shows or hides the
 * cell's parts to match. A tap writes the level position into ActionMap, asks for the video, and
 * loads the game scene from the reward callback. The branchcells helpers find the level at the
 * record's CurrentLevelIndex, so picture and start position agree.
 */
#include "screens/BranchItem.h"

#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "data/Branch.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/LocalizatioTex.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "data/tables/BranchTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "screens/PopupNodes.h"
#include "services/AdsManager.h"

using MiniFramework::API;
using MiniFramework::MsgHandle;

namespace {
constexpr const char* kName = "BranchItem";

// Index 0 is the placeholder cell, so missing or mistyped arguments end up as "coming soon" rather
// than as some side story. The pointer form of any_cast gives null on a mismatch instead of
// throwing, and it matches int exactly: a size_t or long is rejected and logged.
int IndexOf(const std::vector<std::any>& args) {
    if (args.empty()) return 0;
    if (const int* index = std::any_cast<int>(&args[0])) return *index;
    engine::Debug::LogError("BranchItem: the side-story index is not an int");
    return 0;
}

// The side story's levels and record; both null (logged) when either is missing.
const BranchLevelInfo* FrontierLevel(int index, Branch** record) {
    UserData& user = UserData::Single();
    Branch* branch = user.GetBranchByIndex(index);
    // Written before the level check, so the record can be set while the returned level is null;
    // callers have to test the returned level.
    if (record) *record = branch;
    if (!branch) {
        engine::Debug::LogError("side story " + std::to_string(index) + " has no stored record");
        return nullptr;
    }
    const auto* levels = user.BranchLevelDic.Find(index);
    const int at = branch->CurrentLevelIndex;
    // CurrentLevelIndex is a zero-based position: with 3 levels, 0 to 2 are valid, and 3 yields
    // null.
    if (!levels || at < 0 || at >= static_cast<int>(levels->size())) {
        engine::Debug::LogError("side story " + std::to_string(index) + " has no level at position " +
                                std::to_string(at));
        return nullptr;
    }
    return &(*levels)[static_cast<size_t>(at)];
}
}  // namespace

namespace branchcells {

// A missing record counts as position 0 and is not logged here, so a side story of 3 levels
// without one reads "0/3".
std::string ProgressText(int index) {
    UserData& user = UserData::Single();
    const Branch* branch = user.GetBranchByIndex(index);
    const int at = branch ? branch->CurrentLevelIndex : 0;
    return std::to_string(at) + "/" + std::to_string(user.GetCurrentBranchLevelTotalCount(index));
}

std::shared_ptr<engine::Sprite> FrontierIcon(int index) {
    const BranchLevelInfo* level = FrontierLevel(index, nullptr);
    if (!level) return nullptr;
    auto sprite = Utils::GetSprite(std::string(BranchItem::kIconFolder) + level->Icon);
    if (!sprite)
        engine::Debug::LogError("side story " + std::to_string(index) + ": no picture UI/Texture/" +
                                BranchItem::kIconFolder + level->Icon);
    return sprite;
}

// The three ActionMap fields are written together and only after the level is found, so a failure
// leaves the previous position whole.
bool SetBranchPosition(int index) {
    Branch* branch = nullptr;
    const BranchLevelInfo* level = FrontierLevel(index, &branch);
    if (!level) return false;
    ActionMap::BranchIndex = index;
    ActionMap::BranchLevelIndex = branch->CurrentLevelIndex;
    ActionMap::BranchLevelId = level->LevelId;
    return true;
}

}  // namespace branchcells

void BranchItem::Awake() {
    engine::Transform* root = transform();
    Icon = popupnodes::Part<engine::Image>(root, "Icon", kName);
    VideoIcon = popupnodes::Node(root, "Video", kName);
    NameTxt = popupnodes::Part<engine::Text>(root, "Name", kName);
    ProgressTxt = popupnodes::Part<engine::Text>(root, "ProgressNum", kName);
    ProgressNode = popupnodes::Node(root, "Pro", kName);
    BoxNode = popupnodes::Node(root, "Pro/Box", kName);
    FinishedNode = popupnodes::Node(root, "Pro/Finished", kName);
    // Child order matters: Refresh lights the bars by their place in this list, so the first child
    // must stand for the first level.
    if (engine::Transform* bars = popupnodes::Node(root, "Pro/BarNode", kName))
        for (int i = 0; i < bars->ChildCount(); ++i) BarList.emplace_back(bars->GetChild(i));
    // The tap is taken on the background node, not on the cell's root.
    if (engine::Transform* bg = popupnodes::Node(root, "BG", kName))
        EventHandle::RegistEvent<EventHandle::Click>(bg, [this](engine::GameObject* go) { OnIntoLevel(go); });
}

void BranchItem::SetData(const std::vector<std::any>& args) {
    Refresh(args);
}

// Can run repeatedly on the same cell, switching it between placeholder and real side story, so
// each path sets the visibility of the parts again.
void BranchItem::Refresh(const std::vector<std::any>& args) {
    const int index = IndexOf(args);
    engine::Transform* progressTxt = ProgressTxt ? ProgressTxt->transform() : nullptr;
    engine::Transform* icon = Icon ? Icon->transform() : nullptr;
    if (index == 0) {
        popupnodes::SetShown(icon, false);
        popupnodes::SetShown(VideoIcon.Get(), false);
        popupnodes::SetShown(ProgressNode.Get(), false);
        popupnodes::SetShown(progressTxt, false);
        if (NameTxt) LocalizatioTex::SetTex(NameTxt.Get(), Common::GetString("10053"));
        // A null Config is what makes OnIntoLevel ignore taps on the placeholder; Index keeps its
        // former value.
        Config = nullptr;
        return;
    }
    Index = index;
    // Table rows are keyed by the index as text. Without a row the cell logs, keeps its former
    // name and does not react to taps, but its progress and picture are still filled in.
    Config = BranchTemplate::Tem(std::to_string(index));
    if (!Config)
        engine::Debug::LogError("BranchItem: side story " + std::to_string(index) + " is not in the table");
    popupnodes::SetShown(icon, true);
    popupnodes::SetShown(VideoIcon.Get(), true);
    popupnodes::SetShown(ProgressNode.Get(), true);
    popupnodes::SetShown(progressTxt, true);
    if (NameTxt && Config) LocalizatioTex::SetTex(NameTxt.Get(), Common::GetString(Config->NameId));
    if (ProgressTxt) ProgressTxt->SetText(branchcells::ProgressText(index));
    if (Icon) Icon->sprite = branchcells::FrontierIcon(index);

    const Branch* branch = UserData::Single().GetBranchByIndex(index);
    const int reached = branch ? branch->CurrentLevelIndex : 0;
    // Bar k stands for level k + 1: with CurrentLevelIndex 2 and three bars, the first two are
    // shown and the third is hidden.
    for (size_t k = 0; k < BarList.size(); ++k)
        popupnodes::SetShown(BarList[k].Get(), static_cast<int>(k) + 1 <= reached);
    const bool finished = branch && branch->Finished;
    // Box and finished mark share the progress node and exclude each other; a missing record
    // counts as unfinished.
    popupnodes::SetShown(BoxNode.Get(), !finished);
    popupnodes::SetShown(FinishedNode.Get(), finished);
}

void BranchItem::Hide() {
    gameObject()->SetActive(false);
}

void BranchItem::OnIntoLevel(engine::GameObject*) {
    if (!Config) return;
    // A second tap while a video is pending only shows a message, so one cell cannot ask for two
    // videos at once.
    if (IsClick) {
        MessageBox::Create(Common::GetString("10000"));
        return;
    }
    // A side story without a level to play would start nothing sensible after the video.
    if (!branchcells::SetBranchPosition(Index)) return;
    // A side story whose stages are not shipped would open an empty scene with no way back.
    if (!Map::HasStageOrSayComingSoon(ActionMap::BranchLevelId)) return;
    // Set only after both checks have passed, because the early returns above would leave it true
    // with no callback to clear it.
    IsClick = true;
    // The callbacks may run after this cell is gone, so they hold a Ref and test it rather than
    // use this. Starting the level needs nothing from the cell: the position is already in
    // ActionMap.
    engine::Ref<BranchItem> self(this);
    AdsManager::ShowRewardBranchAds(
        AdsManager::ERewardVideoType::Branch_View,
        [self](bool rewarded) {
            // Cleared whether or not the reward was earned, so that an unfinished video can be
            // tried again.
            if (BranchItem* item = self.Get()) item->IsClick = false;
            if (!rewarded) {
                MessageBox::Create(Common::GetString("10026"));
                return;
            }
            // The branch flag is set before the message and the scene load, so whatever reacts to
            // them already sees side-story mode.
            ActionMap::IsInBranch = true;
            MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG,
                                             UserData::GameStartType::BRANCH_VIEW);
            UserData::Single().SendGameBranchStartYk(0);
            API::LoadScene(API::Scene::GAMESCENE);
        },
        [self] {
            // The advert service has told the player why.
            if (BranchItem* item = self.Get()) item->IsClick = false;
        });
}
