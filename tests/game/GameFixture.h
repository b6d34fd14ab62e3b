#pragma once
// The whole game in process on the shipped assets: a fresh engine with the game set up as the
// executable sets it up, scenes loaded by name, frames stepped at a fixed 1/30 s, UI taps by object
// path, and a record of what the level showed: the runner's bus messages and the speech bubble's texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Define.h"
#include "engine/core/Debug.h"
#include "engine/platform/ScriptedNativeLibrary.h"

namespace gametest {

class GameTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 30.0f;

    // One message of the level, in the order sent; answers only for SHOW_ACTION.
    struct BusMessage {
        Define::Msg msg;
        std::vector<std::string> answers;
    };

    void SetUp() override;
    void TearDown() override;

    // Asks for the scene and steps the frame that puts it in place; false when it is not then active.
    bool LoadScene(const std::string& name);
    static void Frames(int n);
    static void Seconds(float s);
    // Steps until pred holds or maxSeconds of game time have passed; pred's last answer.
    static bool RunUntil(const std::function<bool()>& pred, float maxSeconds);
    // Presses and releases the pointer at the middle of a UI object given by its path from a root
    // object ("UiRoot/MainView(Clone)/Actions/0": screens are named as instantiated); false, with the reason
    // in TapError(), when it cannot.
    bool Tap(const std::string& path);
    const std::string& TapError() const { return tapError_; }

    // Steps until the n-th choice (from 1) since SetUp has been offered; false after maxSeconds.
    bool ReachChoice(int n, float maxSeconds = 90);
    // Taps the cell of answer i (from 0) on the play screen.
    bool TapAnswer(int i);
    // From here on the native side is a scripted one, and the game is online with what the boot keeps
    // across scenes for adverts: the object the native replies go to and the advert manager.
    engine::ScriptedNativeLibrary& ScriptNative();

    // LEVEL_END, SELECT_ERROR, SHOW_ACTION and RESET_MARK as they were sent since SetUp.
    const std::vector<BusMessage>& Messages() const { return messages_; }
    int Count(Define::Msg msg) const;
    // Each text the speech bubble came to show, in order (a text shown twice in a row counts once).
    const std::vector<std::string>& BubbleTexts() const { return bubbleTexts_; }
    // Error lines logged since SetUp.
    std::vector<std::string> LoggedErrors() const;
    // The same one a line, leaving out the pictures that are not drawn yet: for failure messages.
    std::string ErrorText() const;

private:
    static void ResetGameStatics();
    void WatchBubble();

    std::unique_ptr<engine::LogCapture> log_;
    std::vector<BusMessage> messages_;
    std::vector<std::string> bubbleTexts_;
    std::string tapError_;
    int bubbleHook_ = 0;
    engine::ScriptedNativeLibrary* native_ = nullptr;
};

}  // namespace gametest
