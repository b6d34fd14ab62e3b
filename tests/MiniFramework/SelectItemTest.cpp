/*
 * Checks how an answer cell turns an entry string into a picture and a label, how a pick is shown
 * on plain and vip cells, and that bad arguments only end in error logs. Cells are instantiated
 * from MainView's template but get a null MainView, so no play screen takes part. SetUp has to
 * install a fresh MsgHandle and register the components before a test instantiates the template.
 */
#include "MiniFramework/SelectItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MiniFramework/MainView.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "support/EngineFixture.h"

namespace {

class SelectItemTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Dropped last, so the handle is still installed while EngineTest::TearDown runs.
        MiniFramework::MsgHandle::SetInstance(nullptr);
    }
    // Returns null if the template can't be instantiated or carries no SelectItem, so assert on
    // the result before using it. SetData takes view, index and entry in that order.
    static SelectItem* MakeCell(int index, const std::string& entry) {
        engine::GameObject* go = engine::InstantiatePath(MainView::kSelectTemplate);
        SelectItem* cell = go ? go->GetComponent<SelectItem>() : nullptr;
        if (cell) cell->SetData({static_cast<MainView*>(nullptr), index, entry});
        return cell;
    }
    static bool Shown(const engine::Ref<engine::Transform>& node) {
        return node && node->gameObject()->ActiveSelf();
    }
};

TEST_F(SelectItemTest, AnEntryGivesThePictureAndALiteralOrLookedUpLabel) {
    struct Case {
        const char* entry;
        const char* icon;
        const char* label;
    };
    // The icon ends at the first ':' and a further ':' ends the label, so "lens:$A:ignored" gives
    // "A". Without a '$' the label is a text id to look up.
    const Case cases[] = {
        {"lens:$Look closer", "lens", "Look closer"},
        {"lens:note$Hidden$Rest", "lens", "Hidden"},  // the second piece after '$'
        {"lens:10000", "lens", "Click too often, please try again later!"},
        {"lens", "lens", ""},
        {"lens:$A:ignored", "lens", "A"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SelectItem::Entry e = SelectItem::ParseEntry(c.entry);
        EXPECT_EQ(e.icon, c.icon);
        EXPECT_EQ(e.label, c.label);
    }
}

TEST_F(SelectItemTest, APickHighlightsByKindAndResetClearsTheSigns) {
    struct Case {
        int index;
        bool vip;
    };
    // Indexes 1 and 2 sit on either side of the step from plain to vip.
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(c.index);
        // Must exist before MakeCell, because SetData already logs the missing picture.
        engine::LogCapture log;
        SelectItem* cell = MakeCell(c.index, "missing_icon:$Answer");
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "UI/Texture/missing_icon"));  // logged, nothing more
        EXPECT_EQ(cell->IsVipSelect, c.vip);
        EXPECT_EQ(Shown(cell->EffectNode), c.vip);
        // On a vip cell the focus swaps the idle effect for the vip sign; a plain cell had no
        // effect to lose.
        cell->OnFocus();
        EXPECT_EQ(Shown(cell->Select), !c.vip);
        EXPECT_EQ(Shown(cell->SelectVip), c.vip);
        EXPECT_FALSE(Shown(cell->EffectNode));
        // Switched on by hand, or the check after Reset could pass without Reset touching it.
        cell->OkIcon->gameObject()->SetActive(true);
        cell->Reset();
        EXPECT_FALSE(Shown(cell->Select));
        EXPECT_FALSE(Shown(cell->SelectVip));
        EXPECT_FALSE(Shown(cell->OkIcon));
    }
}

TEST_F(SelectItemTest, MissingArgumentsAreLoggedAndChangeNothing) {
    engine::GameObject* go = engine::InstantiatePath(MainView::kSelectTemplate);
    SelectItem* cell = go->GetComponent<SelectItem>();
    engine::LogCapture log;
    // A lone string and a lone number are both refused, one error each, which makes the count of
    // 2.
    cell->SetData({std::string("wrong order")});
    cell->Refresh({42});
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
    EXPECT_EQ(cell->SelectIndex, 0);
    // Tapped without a play screen: logged, nothing runs.
    cell->OnClick(go);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "without a play screen"));
}

}  // namespace
