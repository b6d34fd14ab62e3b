#pragma once
// The win screen of a story level, the hinge of the game loop: it pays the level's coins, fills the
// outfit-reward bar on a first pass, offers four times the coins for a rewarded video, advances the
// current level (or draws a random story once every story level has been passed), chains the rewards
// that follow a level, and then starts the next level in place or leaves for the home scene.
// Continue in place and Replay only hide it: the next win opens the same instance again.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"
#include "screens/ResultViewBase.h"

class LevelResourceTemplate;

class ResultBView : public ResultViewBase {
    ENGINE_COMPONENT(ResultBView)

public:
    static constexpr const char* kVictorySound = "SFX:victory";
    // From this current level on, the end of a story leads into the decoration screen.
    static constexpr int kDecorationEntryLevel = 1005;

    bool IsRandom = false;
    const LevelResourceTemplate* CurrentLevelConfig = nullptr;

    void Init(const ViewArgs& args) override;
    void Close() override;
    void Awake() override;

    // Called by the outfit reward when it goes; true also hides the bar.
    void ShowBtns(bool isHideSkinBtn);
    // The first level of a story drawn from those still to replay.
    int GetRandomLevel();
    // Waits 1.3 s, then opens the outfit reward with [skinId].
    void DelaySkin(int skinId);

    void OnContinue(engine::GameObject*);
    void OnHome(engine::GameObject*);
    void OnReset(engine::GameObject*);
    void OnNextLevel();
    void OnBack();
    void OnReplay();

    void Fields(engine::FieldVisitor&) {}

protected:
    void ShowLaterBtns() override;
    int WinGold() const override;

private:
    // The tip bonus or the furniture reward after a first pass.
    void FollowUp(int level);
    // Outfit reward at 100 % or more; a reward screen that cannot open goes on with the buttons.
    void OpenSkinReward(int level);

    engine::RoutineHandle skinDelay;
    int skinIdToShow = 0;
};
