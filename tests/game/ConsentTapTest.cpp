// The consent pages played by taps, as a covered player meets them at launch: the consent scene is the
// first one shown, before any screen of the game has been opened.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameFixture.h"
#include "services/Gdpr.h"

namespace {

class ConsentTap : public gametest::GameTest {
protected:
    static bool Shown(const char* page) {
        engine::GameObject* go = engine::GameObject::Find(std::string("Canvas/GDPR/") + page);
        return go && go->ActiveInHierarchy();
    }
    bool TapOn(const std::string& path) {
        const bool tapped = Tap("Canvas/GDPR/" + path);
        Frames(1);
        return tapped;
    }
};

TEST_F(ConsentTap, ThePagesAnswerTapsWithNoOtherScreenOpen) {
    ASSERT_TRUE(LoadScene("GDPR"));
    Frames(1);
    ASSERT_EQ(engine::GameObject::Find("UiRoot"), nullptr) << "no screen of the game has been made";
    ASSERT_TRUE(Shown("firstPage"));

    ASSERT_TRUE(TapOn("firstPage/Next")) << TapError();
    EXPECT_TRUE(Shown("secondPage"));
    EXPECT_FALSE(Shown("firstPage"));
    ASSERT_TRUE(TapOn("secondPage/Next")) << TapError();
    EXPECT_TRUE(Shown("thirdPage"));

    // Analytics refused with its switch, then the page's Accept stores it and explains on the fourth.
    ASSERT_TRUE(TapOn("thirdPage/switchbutton1/dot")) << TapError();
    EXPECT_FALSE(Shown("thirdPage/switchbutton1/closebg/openbg")) << "the switch shows off";
    ASSERT_TRUE(TapOn("thirdPage/Accept")) << TapError();
    EXPECT_TRUE(Shown("fourthPage"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Gdpr::ANALYTICS), 1);

    // Back to the settings, the switches as stored.
    ASSERT_TRUE(TapOn("fourthPage/Accept")) << TapError();
    EXPECT_TRUE(Shown("thirdPage"));
    EXPECT_FALSE(Shown("thirdPage/switchbutton1/closebg/openbg"));
    EXPECT_TRUE(Shown("thirdPage/switchbutton2/closebg/openbg"));
}

}  // namespace
