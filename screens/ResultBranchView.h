#pragma once
// The win screen of a side-story level: it pays the side-story coins, shows how far the side story has
// come, grants the side story's bonus outfit when its last level is won, and offers the next level of
// the side story for a rewarded video. Continue and Replay only hide it, like the story's win screen.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "screens/ResultViewBase.h"

class ResultBranchView : public ResultViewBase {
    ENGINE_COMPONENT(ResultBranchView)

public:
    static constexpr const char* kVictoryMusic = "victory";
    static constexpr float kMusicFadeSeconds = 0.3f;
    static constexpr float kMusicRecoverSeconds = 3.0f;

    engine::Ref<engine::Transform> FinishedBtn;
    // This win completed the side story: Finished replaces Continue.
    bool IsFinished = false;
    // The detective's idle sway, shown in place of the bar.
    engine::Ref<engine::Transform> zhentan;
    engine::Tween ZhenTanAni;
    // The position played before a Continue, restored when its video is not watched.
    int OldLevelIndex = -1;

    void Init(const ViewArgs& args) override;
    void Awake() override;

    // Called by the side story's outfit reward when it goes; true swaps the bar for the detective.
    void ShowBtns(bool isHideSkinBtn);
    void DelaySkin(int skinId);

    void OnContinue(engine::GameObject*);
    void OnFinished(engine::GameObject*);
    void OnHome(engine::GameObject*);
    void OnReset(engine::GameObject*);

    void Fields(engine::FieldVisitor&) {}

protected:
    void ShowLaterBtns() override;
    int WinGold() const override;

private:
    void ShowBar(bool shown);
    void OpenBonusOutfit();
    // Back to the position before the Continue; the same next level stays on offer.
    void RestorePosition();

    engine::RoutineHandle skinDelay;
    int skinIdToShow = 0;
};
