/*
 * Tests the level progress bar alone, on a small node tree built by hand. SetCnt builds the row of
 * items, SetProgressAdd and ProgressReduce move the answer count _pro and its signs, and SetLevel
 * fills the two labels from ActionMap and UserData as well as its argument. Because those two hold
 * static state, they are reset before and after a test. Update places the labels at the ends of
 * the row.
 */
#include "screens/Widget/NewLevelProgress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using Widget::NewLevelProgress;

// A bar node as the play screen's template has it: "bg" for the items and the two level labels.
class NewLevelProgressTest : public enginetest::EngineTest {
protected:
    // The message bus and the component registration come before the nodes, and the complete tree
    // before Create, which is given the finished node. A fatal failure here makes the test
    // framework skip the test body, so the tests can use bar unchecked.
    void SetUp() override {
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
        ActionMap::ResetStatics();
        UserData::Release();
        engine::GameObject* node = engine::GameObject::NewWith<engine::RectTransform>("progress");
        engine::GameObject::NewWith<engine::RectTransform>("bg", node->transform());
        for (const char* name : {"StartLevelNode", "EndLevelNode"}) {
            engine::GameObject* label =
                engine::GameObject::NewWith<engine::RectTransform>(name, node->transform());
            engine::GameObject::NewWith<engine::RectTransform>("Text", label->transform())
                ->AddComponent<engine::Text>();
        }
        bar = NewLevelProgress::Create(node->transform());
        ASSERT_TRUE(bar);
    }
    void TearDown() override {
        ActionMap::ResetStatics();
        UserData::Release();
        EngineTest::TearDown();
        // The bus is removed last, so it is still there while the engine is torn down.
        MiniFramework::MsgHandle::SetInstance(nullptr);
    }
    // Asks for visibility in the hierarchy, so a node under a hidden parent counts as hidden even
    // if it is active itself. The item must be within the row and the path must exist.
    bool Shown(int item, const char* path) const {
        return bar->ItemList[static_cast<size_t>(item)]->Find(path)->gameObject()->ActiveInHierarchy();
    }
    std::string Label(const engine::Ref<engine::Transform>& node) const {
        return node->Find("Text")->gameObject()->GetComponent<engine::Text>()->text();
    }

    std::unique_ptr<NewLevelProgress> bar;
};

// Building six items and then four shows that SetCnt replaces the row instead of adding to it;
// adding would leave ten.
TEST_F(NewLevelProgressTest, ALevelWithFourChoicesBuildsFourUnmarkedItems) {
    bar->SetCnt(6);
    bar->SetCnt(4);
    ASSERT_EQ(bar->ItemList.size(), 4u);
    EXPECT_EQ(bar->proCon->ChildCount(), 4);  // the earlier row is gone
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The first item has its own mask, and the others use the one that can carry a joining
        // line.
        EXPECT_EQ(Shown(i, "MaskNode/First"), i == 0);
        EXPECT_EQ(Shown(i, "MaskNode/NotFirst"), i != 0);
        EXPECT_FALSE(Shown(i, "MaskNode/NotFirst/Line"));
        EXPECT_FALSE(Shown(i, "SelectResultNode/Right"));
        EXPECT_FALSE(Shown(i, "SelectResultNode/Error"));
    }
}

// Follows _pro through the answers: right makes it 1, wrong 2, the revive takes it back to 1, and
// the next right answer marks the second item again.
TEST_F(NewLevelProgressTest, RightWrongAndAReviveLeaveOneMarkAndTheNextAnswerMarksTheSecondAgain) {
    bar->SetCnt(4);
    bar->SetProgressAdd(true);
    bar->SetProgressAdd(false);
    EXPECT_TRUE(Shown(1, "SelectResultNode/Error"));
    EXPECT_TRUE(Shown(1, "MaskNode/NotFirst/Line"));
    // Taking back an answer clears both its sign and the line leading to it, while the earlier
    // item keeps its mark.
    bar->ProgressReduce();
    EXPECT_EQ(bar->_pro, 1);
    EXPECT_TRUE(Shown(0, "SelectResultNode/Right"));
    EXPECT_FALSE(Shown(1, "SelectResultNode/Error"));
    EXPECT_FALSE(Shown(1, "MaskNode/NotFirst/Line"));
    bar->SetProgressAdd(true);
    EXPECT_TRUE(Shown(1, "SelectResultNode/Right"));
    EXPECT_EQ(bar->_pro, 2);

    // Beyond the ends nothing happens.
    bar->SetProgressAdd(true);
    // From 2, these calls give 3 and 4; the third finds the row of four full and is ignored.
    bar->SetProgressAdd(true);
    bar->SetProgressAdd(true);
    EXPECT_EQ(bar->_pro, 4);
    bar->Reset();
    // Reset has set the count to 0, and reducing it further must not make it negative.
    bar->ProgressReduce();
    EXPECT_EQ(bar->_pro, 0);
    EXPECT_TRUE(Shown(3, "SelectResultNode/Right"));  // Reset keeps the signs
}

// Story values carry an offset, so 1005 reads as "5", while side-story values count from 0, so 0
// reads as "1". With 30 story levels, value 1030 still names 31 as the next one; both labels turn
// to dashes once the highest unlocked level is 1031.
TEST_F(NewLevelProgressTest, LabelsShowTheLevelAndTheNextOrADashWhenThereIsNone) {
    struct Case {
        const char* name;
        bool branch;
        int branchIndex;  // side stories are numbered from 1, three levels each in the shipped table
        int value;
        int maxUnlock;
        const char* start;
        const char* end;
        bool logged;
    };
    const Case cases[] = {
        {"story", false, -1, 1005, 1005, "5", "6", false},
        {"last story level", false, -1, 1030, 1030, "30", "31", false},
        {"every level finished", false, -1, 1030, 1031, "-", "-", false},
        {"first side-story level", true, 1, 0, 1005, "1", "2", false},
        {"middle side-story level", true, 1, 1, 1005, "2", "3", false},
        {"last side-story level", true, 1, 2, 1005, "3", "-", false},
        {"first level of the third side story", true, 3, 0, 1005, "1", "2", false},
        // No such side story: no next level, and the reason is told.
        {"side story 0", true, 0, 0, 1005, "1", "-", true},
        {"side story 4", true, 4, 1, 1005, "2", "-", true},
    };
    UserData::Single().maxLevelCnt = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetLevel takes no branch argument, so the branch state and the highest unlocked level
        // must be in place before it is called.
        ActionMap::IsInBranch = c.branch;
        ActionMap::BranchIndex = c.branchIndex;
        UserData::Single().SetMaxUnlockLevel(c.maxUnlock);
        // A new capture per case keeps the error count from adding up over the loop.
        engine::LogCapture log;
        bar->SetLevel(c.value);
        EXPECT_EQ(Label(bar->StartLevelNode), c.start);
        EXPECT_EQ(Label(bar->EndLevelNode), c.end);
        EXPECT_EQ(log.Count(engine::LogType::Error), c.logged ? 1u : 0u);
    }
}

// The row and its last item are moved by hand, so the labels can match the end markers only if
// Update has read the positions afresh.
TEST_F(NewLevelProgressTest, TheLabelsFollowTheEndsOfTheRow) {
    bar->SetCnt(3);
    bar->proCon->SetPosition({100, 200, 0});
    bar->ItemList[2]->SetLocalPosition({240, 0, 0});
    bar->Update();
    EXPECT_EQ(bar->StartLevelNode->Position(), bar->ItemList[0]->Find("MaskNode/StartPos")->Position());
    EXPECT_EQ(bar->EndLevelNode->Position(), bar->ItemList[2]->Find("MaskNode/EndPos")->Position());
    // With the row cleared there is no first or last item, and Update must cope with that.
    bar->Clear();
    EXPECT_TRUE(bar->ItemList.empty());
    bar->Update();  // nothing left to follow
}

}  // namespace
