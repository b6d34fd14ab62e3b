// The level list, the side-story list and the side-story invitation drawn off screen on a 1080 x 2340
// phone in every language of the text table: the cells' looks by pixel probes, and every text shown in
// the list's window readable and inside its box. A real tap on a level cell starts that level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/UIManager.h"
#include "data/Branch.h"
#include "data/Common.h"
#include "data/LocalizatioTex.h"
#include "data/UserData.h"
#include "data/tables/BranchTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "screens/BranchItem.h"
#include "screens/BranchTipView.h"
#include "screens/BranchView.h"
#include "screens/LevelView.h"

namespace {

using engine::Color32;
using engine::GameObject;
using screenprobe::Describe;
using screenprobe::ScreenRect;
using screenprobe::Shot;

// Each drawing test loops over these names, which are also the names Common::GetString takes as
// its language.
const char* const kLanguages[] = {"english",    "japanese", "chinese",   "chinesetraditional",
                                  "korean",     "french",   "german",    "russian",
                                  "vietnamese", "italian",  "portuguese"};

// The path counts from UiRoot and ends in a slash, so adding a level's number gives its cell, as
// in Content/1013. Ui takes it as it stands, while Tap needs UiRoot/ in front.
constexpr const char* kLevelCells = "LevelView(Clone)/Con/ScrollView/Viewport/Content/";

// The colours the cell pictures are drawn in.
const Color32 kCream{243, 226, 192, 255};
// Gold marks the card of the current level, here 1010.
const Color32 kGold{247, 201, 90, 255};
// Dark brown marks a card above the highest unlocked level.
const Color32 kLockedCard{90, 66, 50, 255};
// The colour of a lit part of a side story's progress bar; a part not yet reached must show almost
// none of it.
const Color32 kSegment{242, 193, 78, 255};
const Color32 kSeal{63, 138, 74, 255};
const Color32 kCurtain{156, 59, 48, 255};

// The table texts of the list in the language, as a player of that language reads them.
void Relabel(GameObject* root, const std::string& language) {
    // Rewriting the texts in place spares switching the game's own language setting, so the
    // language has to be passed along with every text.
    for (LocalizatioTex* loc : root->GetComponentsInChildren<LocalizatioTex>(true))
        if (auto* text = loc->gameObject()->GetComponent<engine::Text>())
            LocalizatioTex::SetTex(text, Common::GetString(loc->stringID, language), language);
    // A cell's name comes from its side-story row and not from a fixed text number, so it is set
    // apart from the rest. A cell without a row takes text 10053.
    for (BranchItem* cell : root->GetComponentsInChildren<BranchItem>(true))
        if (cell->NameTxt)
            LocalizatioTex::SetTex(cell->NameTxt.Get(),
                                   Common::GetString(cell->Config ? cell->Config->NameId : "10053", language),
                                   language);
}

// A missing node or one without a screen rectangle fails the test but still answers an empty
// rectangle, because gtest's ASSERT macros can't be used in a function that returns a value.
engine::Rect RectOf(engine::Transform* node) {
    std::optional<engine::Rect> r = node ? ScreenRect(node) : std::nullopt;
    EXPECT_TRUE(r.has_value());
    return r.value_or(engine::Rect{});
}

// Half a pixel of slack on every side absorbs rounding in the layout: with an outer left edge at
// 100, an inner one at 99.6 still counts as inside and one at 99.4 does not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.XMin() >= outer.XMin() - 0.5f && inner.XMax() <= outer.XMax() + 0.5f &&
           inner.YMin() >= outer.YMin() - 0.5f && inner.YMax() <= outer.YMax() + 0.5f;
}

// The shown texts of the screen that lie within the list's window, or outside the list altogether.
std::vector<engine::Text*> VisibleTexts(GameObject* root) {
    // On a screen without this node every shown text counts as outside a list, so the empty window
    // is not consulted.
    engine::Transform* viewport = root->transform()->Find("Con/ScrollView/Viewport");
    const engine::Rect window = viewport ? RectOf(viewport) : engine::Rect{};
    std::vector<engine::Text*> shown;
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(false)) {
        if (!text->Enabled() || !text->gameObject()->ActiveInHierarchy() || text->PlainText().empty())
            continue;
        const bool inList = viewport && text->transform()->IsChildOf(viewport);
        // A text in a cell that is partly scrolled out is cut by the window's edge and could not
        // be read even when drawn correctly, so it is left out of the check.
        if (!inList || Inside(RectOf(text->transform()), window)) shown.push_back(text);
    }
    return shown;
}

class ListScreenShot : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The size is set before the scene loads, so that what the scene builds is laid out for
        // the phone.
        engine::Screen::SetResolution(1080, 2340);
        ASSERT_TRUE(LoadScene("GameScene"));
        // Past the scene's cover, at the first question.
        ASSERT_TRUE(ReachChoice(1)) << ErrorText();
        UserData& user = UserData::Single();
        // With 1012 as the highest level and 1010 as the current one, a single list holds all
        // three looks: 1001 is open, 1010 is current and 1013 is the first locked one.
        user.SetMaxUnlockLevel(1012);
        user.SetCurrLevel(1010);
    }
    static GameObject* Ui(const std::string& path) {
        engine::Transform* node = UIManager::UiRoot()->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->gameObject() : nullptr;
    }
    // Asks for at least four texts before looking at them, since a screen that lost its texts
    // would otherwise pass an empty loop. A fatal failure here leaves this helper only; the
    // calling test goes on to close its window.
    void CheckTexts(GameObject* root, Shot& shot) {
        const std::vector<engine::Text*> texts = VisibleTexts(root);
        ASSERT_GT(texts.size(), 3u);
        for (engine::Text* text : texts)
            EXPECT_TRUE(shot.Readable(*text))
                << text->gameObject()->name << " '" << text->PlainText() << "' " << shot.Save();
    }
};

TEST_F(ListScreenShot, TheLevelListShowsNumberedCardsTheGoldenCurrentOneAndLocksInEveryLanguage) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        LevelView* view = UIManager::OpenWindow<LevelView>();
        ASSERT_NE(view, nullptr);
        Relabel(view->gameObject(), language);
        // A frame runs between the new texts and the drawing, so that the picture is taken of the
        // updated screen.
        Frames(1);
        Shot shot(std::string("LevelList_") + language);
        ASSERT_TRUE(shot.Draw());
        struct Probe {
            int level;
            Color32 colour;
        };
        for (const Probe p : {Probe{1001, kCream}, Probe{1010, kGold}, Probe{1013, kLockedCard}}) {
            SCOPED_TRACE(p.level);
            // The card's face, between its frame and the number in its middle.
            const engine::Rect face = screenprobe::Part(
                RectOf(Ui(kLevelCells + std::to_string(p.level))->transform()), 0.15f, 0.2f, 0.3f, 0.4f);
            // More than 0.6 of the patch must lie within 20 of the wanted colour, which leaves
            // room for shading on the card.
            EXPECT_GT(shot.Share(face, p.colour, 20), 0.6f)
                << Describe(shot.Ground(face)) << " " << shot.Save();
        }
        CheckTexts(view->gameObject(), shot);
        UIManager::CloseWindow<LevelView>(false);
    }
}

TEST_F(ListScreenShot, TheSideStoryListShowsPicturesProgressTheFinishedSealAndComingSoonInEveryLanguage) {
    UserData& user = UserData::Single();
    // An index of 2 means that two levels are won, so bar parts 0 and 1 are lit and part 2 is
    // dark. Side stories are numbered from 1 and the cells from 0, so story 1 is ItemList[0].
    user.GetBranchByIndex(1)->CurrentLevelIndex = 2;
    user.GetBranchByIndex(2)->Finished = true;
    user.SaveBranchInfo();
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        BranchView* view = UIManager::OpenWindow<BranchView>();
        ASSERT_NE(view, nullptr);
        // The cells are indexed up to 3 below, so a shorter list has to stop the test here.
        ASSERT_EQ(view->ItemList.size(), 6u);
        Relabel(view->gameObject(), language);
        Frames(1);
        Shot shot(std::string("SideStoryList_") + language);
        ASSERT_TRUE(shot.Draw());

        BranchItem* first = view->ItemList[0];
        const engine::Rect lit = RectOf(first->BarList[1].Get());
        const engine::Rect dark = RectOf(first->BarList[2].Get());
        // The lit and the dark part are judged by the same patch with limits far apart, above 0.5
        // and below 0.1, so a bar that is wholly lit or wholly dark fails one of the two.
        EXPECT_GT(shot.Share(screenprobe::Part(lit, 0.1f, 0.1f, 0.9f, 0.5f), kSegment, 20), 0.5f)
            << shot.Save();
        EXPECT_LT(shot.Share(screenprobe::Part(dark, 0.1f, 0.1f, 0.9f, 0.5f), kSegment, 20), 0.1f)
            << shot.Save();
        const engine::Rect seal = RectOf(view->ItemList[1]->FinishedNode.Get());
        EXPECT_GT(shot.Share(screenprobe::Part(seal, 0.1f, 0.4f, 0.3f, 0.6f), kSeal, 20), 0.4f)
            << shot.Save();
        // The first side story's picture covers its frame; a placeholder shows the drawn curtain.
        const engine::Rect picture = RectOf(first->Icon->transform());
        EXPECT_LT(shot.Share(screenprobe::Part(picture, 0.1f, 0.4f, 0.3f, 0.6f), kCurtain, 20), 0.1f)
            << shot.Save();
        engine::Transform* placeholder = view->ItemList[3]->transform()->Find("Frame");
        ASSERT_NE(placeholder, nullptr);
        const engine::Rect curtain = RectOf(placeholder);
        // The fourth cell may reach past the list's window, where its pixels are cut off, so the
        // curtain is probed only when the whole frame is in view.
        if (Inside(curtain, RectOf(view->transform()->Find("Con/ScrollView/Viewport")))) {
            EXPECT_GT(shot.Share(screenprobe::Part(curtain, 0.15f, 0.6f, 0.3f, 0.8f), kCurtain, 20), 0.5f)
                << shot.Save();
        }
        CheckTexts(view->gameObject(), shot);
        UIManager::CloseWindow<BranchView>(false);
    }
}

TEST_F(ListScreenShot, TheSideStoryInvitationShowsItsPictureNameAndPlayButtonInEveryLanguage) {
    // Level indexes count from 0, so 1 makes the second level the next one to play, and the
    // invitation must show that level's picture.
    UserData::Single().GetBranchByIndex(2)->CurrentLevelIndex = 1;
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        BranchTipView* tip = UIManager::OpenWindow<BranchTipView>(-1, {1004, 2});
        ASSERT_NE(tip, nullptr);
        Relabel(tip->gameObject(), language);
        // Relabel reaches texts with a LocalizatioTex and the names of list cells. The
        // invitation's name is set by the view itself, so it is translated here from the story's
        // row.
        if (const BranchTemplate* story = BranchTemplate::Tem("2"))
            LocalizatioTex::SetTex(tip->NameTxt.Get(), Common::GetString(story->NameId, language), language);
        Frames(1);
        Shot shot(std::string("SideStoryInvitation_") + language);
        ASSERT_TRUE(shot.Draw());
        // The picture of the side story's second level: a cauldron on a lilac wall.
        const engine::Rect picture = RectOf(tip->Icon->transform());
        const Color32 wall{232, 184, 216, 255};
        EXPECT_GT(shot.Share(screenprobe::Part(picture, 0.05f, 0.85f, 0.2f, 0.95f), wall, 20), 0.6f)
            << Describe(shot.Ground(picture)) << " " << shot.Save();
        const std::vector<engine::Text*> texts = VisibleTexts(tip->gameObject());
        // The exact count catches a text that went missing or is hidden, which the readability
        // loop alone would not notice.
        EXPECT_EQ(texts.size(), 4u) << "title, name, progress and the play button";
        for (engine::Text* text : texts)
            EXPECT_TRUE(shot.Readable(*text))
                << text->gameObject()->name << " '" << text->PlainText() << "' " << shot.Save();
        UIManager::CloseWindow<BranchTipView>(true);
        Frames(1);
    }
}

TEST_F(ListScreenShot, ATapOnAnUnlockedCellStartsThatLevelAndOneOnALockedCellDoesNothing) {
    ASSERT_NE(UIManager::OpenWindow<LevelView>(), nullptr);
    Frames(2);
    // The tap itself must land even on the locked cell; what must not follow is a change of level
    // or the closing of the list.
    ASSERT_TRUE(Tap(std::string("UiRoot/") + kLevelCells + "1013")) << TapError();
    Frames(2);
    EXPECT_EQ(UserData::Single().CurrLevel(), 1010);
    EXPECT_TRUE(UIManager::IsActiveWindow<LevelView>());
    ASSERT_TRUE(Tap(std::string("UiRoot/") + kLevelCells + "1003")) << TapError();
    Frames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "GameScene");
    EXPECT_EQ(UserData::Single().CurrLevel(), 1003);
    // The stored level and the room the map runs must agree, which shows that the level was really
    // started and not just recorded.
    EXPECT_EQ(Map::currRoomId, 1003);
    EXPECT_FALSE(UIManager::IsActiveWindow<LevelView>());
}

}  // namespace
