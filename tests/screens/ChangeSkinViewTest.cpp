/*
 * Opens the outfit popups through UIManager, taps their buttons against scripted video replies,
 * and checks what the rest of the game would notice. The fixture listens on the message bus,
 * captures the log and reads the tracking client's event list, so one tap can be followed from
 * window to ownership, worn outfit, messages, report and next window. The first popup grants after
 * a watched video and then leads on by level, while the second grants as it opens. A video script
 * has to be in place before the tap that starts it, and frames have to be stepped before its
 * outcome is checked.
 */
#include "screens/ChangeSkinView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelEndScreens.h"
#include "data/Common.h"
#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Debug.h"
#include "engine/ui/Graphic.h"
#include "screens/ChangeFurnitureView.h"
#include "screens/ChangeSkinBranchView.h"
#include "screens/RemunerationView.h"
#include "screens/ResultBranchView.h"
#include "screens/RigAttachmentChange2.h"
#include "services/PellwickHelper.h"

namespace {

using adverttest::ScriptVideo;
using adverttest::Toasts;
using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;
using screenstest::LevelEndScreens;

// The popups' bus messages and reports, as the figures and the dress effect hear them.
class OutfitPopups : public LevelEndScreens {
protected:
    // Tests that loop over cases call TearDown and SetUp by hand on one fixture object, so the
    // recorded vectors are emptied here instead of relying on fresh construction. The base comes
    // first because the helper object and bus handlers below are set up on top of it.
    void SetUp() override {
        LevelEndScreens::SetUp();
        log_ = std::make_unique<engine::LogCapture>();
        skins.clear();
        effects.clear();
        PellwickHelper::list.clear();
        // A tracking client that has not started holds the events it is given.
        engine::GameObject::New(PellwickHelper::ObjectName)->AddComponent<PellwickHelper>();
        // Both handlers append, so arrival order and repeats are kept. Comparing with a
        // one-element vector therefore also proves that the message was sent exactly once.
        MsgHandle::Instance().Add(Define::Msg::CHANGE_SKIN,
                                  GllobalDelegate<int>(this, [this](int id) { skins.push_back(id); }));
        MsgHandle::Instance().Add(Define::Msg::SHOW_DRESS_EFF, GllobalDelegate<int>(this, [this](int layer) {
                                      effects.push_back(layer);
                                  }));
    }
    void TearDown() override {
        // Capture ends before the screens are torn down, so messages logged during teardown stay
        // out of it.
        log_.reset();
        // The event list is static and outlives the fixture, so events left here would show up in
        // the next test's reports.
        PellwickHelper::list.clear();
        LevelEndScreens::TearDown();
    }
    // The outfit-granted reports, as "outfit way source".
    static std::vector<std::string> GetSkinReports() {
        // Events with other keys are skipped. A matching event needs at least three parameters,
        // which are joined by spaces, so outfit 3 gives "3 2 1".
        std::vector<std::string> out;
        for (const auto& event : PellwickHelper::list)
            if (event.key == PellwickHelper::YK_EVENT_GETSKIN)
                out.push_back(event.param[0].Text() + " " + event.param[1].Text() + " " +
                              event.param[2].Text());
        return out;
    }
    std::vector<int> skins, effects;
    std::unique_ptr<engine::LogCapture> log_;
};

class ChangeSkinViewTest : public OutfitPopups {
protected:
    static constexpr const char* kRoot = "ChangeSkinView(Clone)";
    // Passes the outfit's table row, not its id, followed by the level. The result can be null, so
    // callers assert on it before use.
    ChangeSkinView* Offer(int outfit, int level) {
        return UIManager::OpenWindow<ChangeSkinView>(-1, {DressUpItemTemplate::Tem(outfit), level});
    }
    static bool Open() { return UIManager::IsActiveWindow<ChangeSkinView>(); }
    static void Tap(const char* button) { Click(std::string(kRoot) + "/btns/" + button); }
};

TEST_F(ChangeSkinViewTest, ShowsTheOutfitsDrawingWithTheWinSoundAndATurningGlow) {
    ChangeSkinView* view = Offer(3, 1003);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentLevelId, 1003);
    EXPECT_TRUE(Common::IsPlaySoundEffect(ChangeSkinView::kShowSound));
    ASSERT_TRUE(view->itemImg);
    ASSERT_TRUE(view->itemImg->sprite);
    EXPECT_EQ(engine::Resources::PathOf(view->itemImg->sprite.get()), "UI/Texture/DressDrawing/skin03");
    ASSERT_TRUE(view->rig) << "the template's figure carries the outfit changer";
    EXPECT_FALSE(view->rig->gameObject()->ActiveSelf()) << "the drawing stands in for the figure";
    const float before = Ui(std::string(kRoot) + "/goldBg")->LocalEulerAngles().z;
    Seconds(1.5f);
    // Adding 360 before fmod keeps the difference positive when the angle wraps: from 350 to 170
    // is -180, which becomes 180. At 120 degrees a second, the tolerance of 6 allows for 0.05 s of
    // frame timing.
    const float turned =
        std::fmod(Ui(std::string(kRoot) + "/goldBg")->LocalEulerAngles().z - before + 360, 360);
    EXPECT_NEAR(turned, 180, 6) << "a full turn every 3 s";
    EXPECT_FALSE(log_->Contains(engine::LogType::Error, "ChangeSkinView"));
}

TEST_F(ChangeSkinViewTest, AWatchedVideoGrantsAndWearsTheOutfitThenLeadsOnByTheLevel) {
    struct Case {
        int level;
        bool tip;
        bool furniture;
    };
    // 1003 carries the tip bonus, 1005 the furniture bonus, 1004 neither.
    for (const Case c : {Case{1003, true, false}, Case{1005, false, true}, Case{1004, false, false}}) {
        SCOPED_TRACE(c.level);
        // The framework has already run SetUp once, so each case tears that down first. The last
        // case's SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        ASSERT_NE(Offer(3, c.level), nullptr);
        ScriptVideo(Native(), screenstest::kWatched);
        Tap("Change");
        EXPECT_TRUE(Open()) << "the outfit waits for the video";
        EXPECT_FALSE(UserData::Single().NewCheckIsOwn(3));
        // The scripted replies arrive over the following frames, so the grant is checked after
        // these and not straight after the tap.
        Frames(4);
        EXPECT_TRUE(UserData::Single().NewCheckIsOwn(3));
        EXPECT_EQ(UserData::Single().GetNewEquipDressIndex(), 3);
        EXPECT_EQ(skins, std::vector<int>{3});
        EXPECT_EQ(effects, std::vector<int>{ChangeSkinView::kDressEffectLayer});
        EXPECT_EQ(GetSkinReports(), std::vector<std::string>{"3 2 1"});
        EXPECT_FALSE(Open());
        EXPECT_EQ(UIManager::IsActiveWindow<RemunerationView>(), c.tip);
        // The tip window exists just for the level that carries the bonus, so its level is read
        // under this condition.
        if (c.tip) {
            EXPECT_EQ(UIManager::GetWindow<RemunerationView>()->CurrentLevel, c.level);
        }
        EXPECT_EQ(UIManager::IsActiveWindow<ChangeFurnitureView>(), c.furniture);
        // Closing deactivates the window at once, but the object is gone from the lookup a frame
        // later.
        Frames(1);
        EXPECT_EQ(UIManager::Find("ChangeSkinView"), nullptr) << "closed and destroyed";
    }
}

TEST_F(ChangeSkinViewTest, AVideoClosedEarlyOrMissingKeepsTheOfferOpenAndTheOutfitLocked) {
    for (const screenstest::UnpaidVideo& c : screenstest::kUnpaidVideos) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ChangeSkinView* view = Offer(2, 1003);
        ASSERT_NE(view, nullptr);
        ScriptVideo(Native(), c.replies, c.ready);
        Tap("Change");
        // One frame for each scripted reply and one more, so a case with no replies still gets a
        // frame to show its toast.
        Frames(static_cast<int>(c.replies.size()) + 1);
        EXPECT_EQ(Toasts(), std::vector<std::string>{Common::GetString(c.toast)});
        EXPECT_TRUE(Open());
        // The tap lock has been released as well, so the player can try the same offer again.
        EXPECT_FALSE(view->isClick);
        EXPECT_FALSE(UserData::Single().NewCheckIsOwn(2));
        EXPECT_TRUE(skins.empty());
        EXPECT_FALSE(UIManager::IsActiveWindow<RemunerationView>());
    }
}

TEST_F(ChangeSkinViewTest, ASecondTapWithinTheLockIsRefusedAndAcceptedAfterIt) {
    ChangeSkinView* view = Offer(2, 1003);
    ASSERT_NE(view, nullptr);
    // A video that starts and never ends holds the offer.
    ScriptVideo(Native(), {ARDEO::REWARDED_VIDEO_START});
    Tap("Change");
    Seconds(1.0f);
    Tap("Change");
    EXPECT_EQ(Toasts(), std::vector<std::string>{Common::GetString("10000")});
    // This makes 1.2 s since the first tap, past the 1.1 s lock. Had the refused tap at 1.0 s
    // restarted the lock, it would run until 2.1 s and the next check would fail.
    Seconds(0.2f);
    EXPECT_FALSE(view->isClick) << "the lock ends 1.1 s after the tap";
    Tap("Change");
    // The toast list still holds the earlier refusal, so a count of one means that no second
    // refusal was added.
    EXPECT_EQ(Toasts().size(), 1u) << "the tap after the lock is taken";
    EXPECT_TRUE(view->isClick);
}

TEST_F(ChangeSkinViewTest, NoThanksLeadsOnWithoutTheOutfit) {
    ASSERT_NE(Offer(4, 1003), nullptr);
    // No video is scripted and no frame is stepped: declining closes the offer and opens the next
    // window within the tap itself.
    Tap("NoThanks");
    EXPECT_FALSE(Open());
    EXPECT_FALSE(UserData::Single().NewCheckIsOwn(4));
    EXPECT_TRUE(skins.empty());
    ASSERT_TRUE(UIManager::IsActiveWindow<RemunerationView>());
    EXPECT_EQ(UIManager::GetWindow<RemunerationView>()->CurrentLevel, 1003);
}

TEST_F(ChangeSkinViewTest, WithoutAnOutfitRowOrALevelRowItLogsAndStillCloses) {
    // The single argument is an int where a row is expected, and the level is left out altogether.
    // The window still opens, so both errors can be provoked in one run.
    ASSERT_NE(UIManager::OpenWindow<ChangeSkinView>(-1, {7}), nullptr);  // an outfit id, not a row
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "ChangeSkinView: opened without an outfit row"));
    ScriptVideo(Native(), screenstest::kWatched);
    Tap("Change");
    Frames(4);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(skins.empty()) << "nothing to grant";
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "has no row in the level table"));
}

class ChangeSkinBranchViewTest : public OutfitPopups {};

TEST_F(ChangeSkinBranchViewTest, GrantsAndWearsTheOutfitAsItOpensAndItsButtonCloses) {
    auto* view = UIManager::OpenWindow<ChangeSkinBranchView>(-1, {DressUpItemTemplate::Tem(17)});
    ASSERT_NE(view, nullptr);
    // Checked with no frame stepped and no video scripted, so the grant has to happen during
    // opening.
    EXPECT_TRUE(UserData::Single().NewCheckIsOwn(17)) << "before any tap";
    EXPECT_EQ(UserData::Single().GetNewEquipDressIndex(), 17);
    EXPECT_EQ(skins, std::vector<int>{17});
    EXPECT_EQ(effects, std::vector<int>{ChangeSkinBranchView::kDressEffectLayer});
    EXPECT_EQ(GetSkinReports(), std::vector<std::string>{"17 2 1"});
    EXPECT_TRUE(Common::IsPlaySoundEffect(ChangeSkinBranchView::kShowSound));
    ASSERT_TRUE(view->itemImg && view->itemImg->sprite);
    EXPECT_EQ(engine::Resources::PathOf(view->itemImg->sprite.get()), "UI/Texture/DressIcon/skin17");
    Click("ChangeSkinBranchView(Clone)/btns/Change");
    EXPECT_FALSE(UIManager::IsActiveWindow<ChangeSkinBranchView>());
    Frames(1);
    EXPECT_EQ(UIManager::Find("ChangeSkinBranchView"), nullptr);
    EXPECT_FALSE(log_->Contains(engine::LogType::Error, "ChangeSkinBranchView"));
}

TEST_F(ChangeSkinBranchViewTest, WithoutARowItGrantsNothing) {
    // The id belongs to a real outfit, so a view that looked the row up from the id would grant it
    // and fail the checks below.
    ASSERT_NE(UIManager::OpenWindow<ChangeSkinBranchView>(-1, {17}), nullptr);
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "opened without an outfit row"));
    EXPECT_FALSE(UserData::Single().NewCheckIsOwn(17));
    EXPECT_TRUE(skins.empty());
}

}  // namespace
