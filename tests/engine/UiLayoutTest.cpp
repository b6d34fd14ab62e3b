/*
 * Checks where the layout groups put their children and what size a content size fitter gives its
 * object. The tests build rects in code, run the layout either at once through
 * LayoutRebuilder::ForceRebuildLayoutImmediate or by stepping frames, and compare the outcome as a
 * Box or a plain size. Rows, columns and grids are driven by tables of cases with expected
 * positions worked out by hand, while the list tests share a fixture in which a vertical group and
 * a fitter sit on the same object. The last test goes through the component registry instead and
 * fills a group from JSON fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A child's rect measured from its parent's top left corner, y downwards, as layouts think of it.
struct Box {
    float left, top, width, height;
};

// Rects are relative to their own pivot and the local position joins the two pivots, so adding
// them gives the child's edges in the parent's space. With centred pivots, a 50 x 40 child at
// (-65, 125) in a 200 x 300 parent has left -65 - 25 + 100 = 10 and top 150 - (125 + 20) = 5. The
// parent must be a RectTransform, and scale and rotation are not taken into account.
Box BoxInParent(const RectTransform* child) {
    auto* parent = dynamic_cast<const RectTransform*>(child->Parent());
    Rect pr = parent->GetRect(), cr = child->GetRect();
    Vector3 lp = child->LocalPosition();
    return {lp.x + cr.XMin() - pr.XMin(), pr.YMax() - (lp.y + cr.YMax()), cr.width, cr.height};
}

// The tolerance absorbs float rounding in the pivot arithmetic. The checks are EXPECT rather than
// ASSERT, so one wrong edge still lets the other three be reported, each with the child's name.
void ExpectBox(const RectTransform* child, Box want) {
    Box got = BoxInParent(child);
    EXPECT_NEAR(got.left, want.left, 0.01f) << child->gameObject()->name;
    EXPECT_NEAR(got.top, want.top, 0.01f) << child->gameObject()->name;
    EXPECT_NEAR(got.width, want.width, 0.01f) << child->gameObject()->name;
    EXPECT_NEAR(got.height, want.height, 0.01f) << child->gameObject()->name;
}

class UiLayoutTest : public enginetest::EngineTest {
protected:
    // Makes the object with a RectTransform as its transform, which is why the cast succeeds. A
    // null parent makes it a root, as the groups under test are.
    RectTransform* NewRect(const std::string& name, Vector2 size, Transform* parent = nullptr) {
        auto* rt =
            dynamic_cast<RectTransform*>(GameObject::NewWith<RectTransform>(name, parent)->transform());
        rt->SetSizeDelta(size);
        return rt;
    }
    // A child whose own size and preferred size are both `size`.
    RectTransform* NewItem(const std::string& name, Vector2 size, Transform* parent) {
        RectTransform* rt = NewRect(name, size, parent);
        // Because the preferred size equals the rect's own size, a case expects the same base
        // numbers whether the group sets the sizes or only the positions.
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->preferredWidth = size.x;
        e->preferredHeight = size.y;
        return rt;
    }
};

struct RowCase {
    const char* name;
    bool vertical;
    RectOffset padding;  // left, right, top, bottom
    float spacing;
    TextAnchor alignment;
    // Applied to both axes at once, as is forceExpand; no case mixes the two axes.
    bool controlSize;
    bool forceExpand;
    bool reverse;
    // Listed in creation order A, B, C even when the arrangement is reversed: VerticalReversed
    // puts C at 0, B at 30 and A at 30 + 20 = 50.
    std::vector<Box> expected;
};

// Group 200 x 300 (vertical) or 300 x 100 (horizontal); children A 50x40, B 80x20, C 60x30.
// Columns: vertical, padding (left, right, top, bottom), spacing, alignment, control size, force expand,
// reverse, then the boxes (left, top, width, height) of A, B and C.
// clang-format off
const RowCase kRowCases[] = {
    {"VerticalPaddingAndSpacing", true, {10, 20, 5, 0}, 4, TextAnchor::UpperLeft, false, false, false,
     {{10, 5, 50, 40}, {10, 49, 80, 20}, {10, 73, 60, 30}}},
    {"VerticalMiddleCenter", true, {}, 0, TextAnchor::MiddleCenter, false, false, false,
     {{75, 105, 50, 40}, {60, 145, 80, 20}, {70, 165, 60, 30}}},
    {"VerticalLowerRightWithPadding", true, {0, 10, 0, 20}, 0, TextAnchor::LowerRight, false, false, false,
     {{140, 190, 50, 40}, {110, 230, 80, 20}, {130, 250, 60, 30}}},
    {"VerticalReversed", true, {}, 0, TextAnchor::UpperLeft, false, false, true,
     {{0, 50, 50, 40}, {0, 30, 80, 20}, {0, 0, 60, 30}}},
    // Sizes set by the group: each child gets its preferred height plus an equal share of the 210 left.
    {"VerticalControlledAndExpanded", true, {}, 0, TextAnchor::UpperLeft, true, true, false,
     {{0, 0, 200, 40 + 70}, {0, 110, 200, 20 + 70}, {0, 200, 200, 30 + 70}}},
    // Not expanded: the run sits where the alignment puts it, each child across at its preferred size.
    {"VerticalControlledNotExpanded", true, {}, 5, TextAnchor::LowerCenter, true, false, false,
     {{75, 200, 50, 40}, {60, 245, 80, 20}, {70, 270, 60, 30}}},
    {"HorizontalMiddleLeft", false, {10, 0, 0, 0}, 5, TextAnchor::MiddleLeft, false, false, false,
     {{10, 30, 50, 40}, {65, 40, 80, 20}, {150, 35, 60, 30}}},
    {"HorizontalUpperRight", false, {0, 10, 4, 0}, 0, TextAnchor::UpperRight, false, false, false,
     {{100, 4, 50, 40}, {150, 4, 80, 20}, {230, 4, 60, 30}}},
    {"HorizontalControlledAndExpanded", false, {}, 10, TextAnchor::UpperLeft, true, true, false,
     {{0, 0, 50 + 30, 100}, {90, 0, 80 + 30, 100}, {210, 0, 60 + 30, 100}}},
    {"HorizontalReversed", false, {}, 10, TextAnchor::UpperLeft, false, false, true,
     {{160, 0, 50, 40}, {70, 0, 80, 20}, {0, 0, 60, 30}}},
};
// clang-format on

class UiLayoutRowTest : public UiLayoutTest, public ::testing::WithParamInterface<RowCase> {};

// Builds the group a case describes, gives it the three standard children and compares each box.
// For VerticalLowerRightWithPadding the children take 40 + 20 + 30 = 90, so the run starts at 300
// - 20 - 90 = 190, and A's left is 200 - 10 - 50 = 140.
TEST_P(UiLayoutRowTest, PlacesChildren) {
    const RowCase& c = GetParam();
    RectTransform* group = NewRect("Group", c.vertical ? Vector2{200, 300} : Vector2{300, 100});
    // Both groups are set up through their common base, so a single block of assignments serves
    // columns and rows.
    HorizontalOrVerticalLayoutGroup* g = nullptr;
    if (c.vertical)
        g = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    else
        g = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->padding = c.padding;
    g->spacing = c.spacing;
    g->childAlignment = c.alignment;
    g->childControlWidth = g->childControlHeight = c.controlSize;
    g->childForceExpandWidth = g->childForceExpandHeight = c.forceExpand;
    g->reverseArrangement = c.reverse;
    // A braced list is evaluated from left to right, so the children become siblings in the order
    // A, B, C, which is the order the group lays them out in.
    RectTransform* items[] = {NewItem("A", {50, 40}, group), NewItem("B", {80, 20}, group),
                              NewItem("C", {60, 30}, group)};
    // Lays out without running a frame; the group's fields and its children have to be complete
    // before this call.
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    for (int i = 0; i < 3; ++i) ExpectBox(items[i], c.expected[static_cast<size_t>(i)]);
}

// The case name becomes part of the test's name, so it has to be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, UiLayoutRowTest, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A child takes no slot and no spacing when it is inactive or its LayoutElement says ignoreLayout.
// Both kinds stand between A and B here, so a slot wrongly given to either would push B down.
TEST_F(UiLayoutTest, InactiveAndIgnoringChildrenAreSkipped) {
    RectTransform* group = NewRect("Group", {200, 300});
    auto* g = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->spacing = 10;
    g->childControlWidth = g->childControlHeight = false;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    RectTransform* a = NewItem("A", {50, 40}, group);
    RectTransform* hidden = NewItem("Hidden", {50, 40}, group);
    hidden->gameObject()->SetActive(false);
    RectTransform* floating = NewItem("Floating", {50, 40}, group);
    floating->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
    // A position no layout would produce here, so that any move by the group shows.
    floating->SetAnchoredPosition({33, 44});
    RectTransform* b = NewItem("B", {60, 30}, group);

    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    ExpectBox(a, {0, 0, 50, 40});
    // A's height plus one spacing: 40 + 10.
    ExpectBox(b, {0, 50, 60, 30});
    EXPECT_EQ(floating->AnchoredPosition(), Vector2(33, 44)) << "an ignoring child is left where it was";
    // Only A and B count: 40 + 10 + 30.
    EXPECT_FLOAT_EQ(g->PreferredHeight(), 80);

    // Back in the layout once active again, between the others.
    hidden->gameObject()->SetActive(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // The object kept its place among the siblings while inactive, so it takes 50 and moves B to
    // 50 + 40 + 10 = 100.
    ExpectBox(hidden, {0, 50, 50, 40});
    ExpectBox(b, {0, 100, 60, 30});
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    // Columns or rows, depending on the constraint; the Flexible case passes 0 and the number
    // follows from the width.
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    // Only positions are listed, since each cell has the same size. In FixedColumnsCentred the
    // three columns take 3 * 100 + 2 * 10 = 320 of the 395 inside the padding, so the first starts
    // at 5 + 75 / 2 = 42.5; the two rows take 105 of 295, which gives 5 + 190 / 2 = 100.
    std::vector<Vector2> cells;  // left, top of each of the five children
};

// Group 400 x 300, padding 5 left and top, cells 100 x 50, spacing 10 x 5.
using Grid = GridLayoutGroup;
// clang-format off
const GridCase kGridCases[] = {
    {"FixedColumns", Grid::Constraint::FixedColumnCount, 3, Grid::Corner::UpperLeft, Grid::Axis::Horizontal,
     TextAnchor::UpperLeft, {{5, 5}, {115, 5}, {225, 5}, {5, 60}, {115, 60}}},
    {"FixedColumnsFromUpperRight", Grid::Constraint::FixedColumnCount, 3, Grid::Corner::UpperRight,
     Grid::Axis::Horizontal, TextAnchor::UpperLeft, {{225, 5}, {115, 5}, {5, 5}, {225, 60}, {115, 60}}},
    {"FixedColumnsCentred", Grid::Constraint::FixedColumnCount, 3, Grid::Corner::UpperLeft, Grid::Axis::Horizontal,
     TextAnchor::MiddleCenter, {{42.5f, 100}, {152.5f, 100}, {262.5f, 100}, {42.5f, 155}, {152.5f, 155}}},
    {"FixedRowsColumnByColumn", Grid::Constraint::FixedRowCount, 2, Grid::Corner::UpperLeft, Grid::Axis::Vertical,
     TextAnchor::UpperLeft, {{5, 5}, {5, 60}, {115, 5}, {115, 60}, {225, 5}}},
    // As many columns as fit in the width: (400 - 5 + 10) / 110 = 3.
    {"FlexibleFromLowerLeft", Grid::Constraint::Flexible, 0, Grid::Corner::LowerLeft, Grid::Axis::Horizontal,
     TextAnchor::UpperLeft, {{5, 60}, {115, 60}, {225, 60}, {5, 5}, {115, 5}}},
};
// clang-format on

class UiLayoutGridTest : public UiLayoutTest, public ::testing::WithParamInterface<GridCase> {};

// Five children never fill the last row or column of these grids, so the cases also pin down where
// an incomplete line begins.
TEST_P(UiLayoutGridTest, PlacesCells) {
    const GridCase& c = GetParam();
    RectTransform* group = NewRect("Grid", {400, 300});
    auto* g = group->gameObject()->AddComponent<GridLayoutGroup>();
    // In the order left, right, top, bottom.
    g->padding = {5, 0, 5, 0};
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startCorner = c.corner;
    g->startAxis = c.axis;
    g->childAlignment = c.alignment;
    std::vector<RectTransform*> items;
    // The 7 x 7 size differs from the cell size on purpose of the check: a box of 100 x 50 can
    // then only come from the group.
    for (int i = 0; i < 5; ++i) items.push_back(NewRect("Cell" + std::to_string(i), {7, 7}, group));
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    for (size_t i = 0; i < items.size(); ++i) {
        // Adds the child's index to any failure inside ExpectBox, which reports its own line and
        // not the loop's state.
        SCOPED_TRACE(i);
        ExpectBox(items[i], {c.cells[i].x, c.cells[i].y, 100, 50});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UiLayoutGridTest, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fitter reads the preferred size the grid computes from its cells. Five children in two
// columns need three rows, so the 400 x 300 rect shrinks to 2 * 100 + 10 = 210 by 160.
TEST_F(UiLayoutTest, GridReportsTheSizeItNeeds) {
    RectTransform* group = NewRect("Grid", {400, 300});
    auto* g = group->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    for (int i = 0; i < 5; ++i) NewRect("Cell", {1, 1}, group);
    auto* fitter = group->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    EXPECT_EQ(group->Size(), Vector2(210, 3 * 50 + 2 * 5));
}

Text* NewText(RectTransform* rect, const std::string& s, int fontSize) {
    auto* t = rect->gameObject()->AddComponent<Text>();
    t->fontSize = fontSize;
    t->SetText(s);
    return t;
}

TEST_F(UiLayoutTest, FitterSizesToTextAndImage) {
    // The headless font model: an ASCII character is 0.55 em wide, a line one em high.
    RectTransform* label = NewRect("Label", {10, 10});
    // The second line is the longer one with ten characters, the comma and the space included, and
    // it decides the width: 10 * 0.55 * 20 = 110. Two lines of 20 make the height 40.
    NewText(label, "Hello\nthere, you", 20);
    auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    EXPECT_NEAR(label->Size().x, 10 * 0.55f * 20, 0.01f);
    EXPECT_NEAR(label->Size().y, 40, 0.01f);

    // Min size of a text is nothing; the unconstrained axis is left alone.
    fitter->horizontalFit = ContentSizeFitter::FitMode::MinSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::Unconstrained;
    // 77 differs from the 40 fitted before, so a height still driven by the fitter would show.
    label->SetSizeDelta({10, 77});
    LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    EXPECT_EQ(label->Size(), Vector2(0, 77));

    RectTransform* icon = NewRect("Icon", {1, 1});
    auto* image = icon->gameObject()->AddComponent<Image>();
    image->sprite = std::make_shared<Sprite>();
    image->sprite->rect = {0, 0, 64, 32};
    // The preferred width is 64 * 100 / 200 = 32 and the height 32 * 100 / 200 = 16.
    image->sprite->pixelsPerUnit = 200;  // half size on the canvas's 100 pixels per unit
    auto* iconFitter = icon->gameObject()->AddComponent<ContentSizeFitter>();
    iconFitter->horizontalFit = iconFitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(icon);
    EXPECT_EQ(icon->Size(), Vector2(32, 16));
}

// A list of texts that grows with them: the common "content" of a scroll view.
class UiLayoutListTest : public UiLayoutTest {
protected:
    // The list starts 110 wide and 10 high; its width stays fixed while the fitter sets the height
    // from the rows. The rows start 10 x 10 and rely on the group's default size control to get
    // the list's width and their text's height.
    void SetUp() override {
        UiLayoutTest::SetUp();
        list = NewRect("List", {110, 10});
        auto* g = list->gameObject()->AddComponent<VerticalLayoutGroup>();
        // Five at the top and five at the bottom, nothing at the sides.
        g->padding = {0, 0, 5, 5};
        g->spacing = 10;
        g->childForceExpandHeight = false;
        auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 3; ++i) {
            rows.push_back(NewRect("Row" + std::to_string(i), {10, 10}, list));
            texts.push_back(NewText(rows.back(), "Row", 20));
        }
    }
    RectTransform* list = nullptr;
    std::vector<RectTransform*> rows;
    std::vector<Text*> texts;
};

// No rebuild is asked for here: changing a text or an object's active state must mark the layout
// by itself, and the next frame applies it.
TEST_F(UiLayoutListTest, AppliedEachFrameAsTextsChange) {
    Frames(1);
    EXPECT_NEAR(list->Size().y, 5 + 20 + 10 + 20 + 10 + 20 + 5, 0.01f);
    // Top padding, then two rows of 20 with a spacing of 10 after each: 5 + 30 + 30.
    ExpectBox(rows[2], {0, 65, 110, 20});

    // Twenty characters are 220 wide: wrapped at the width the group gave the row, two lines.
    texts[1]->SetText("abcdefghijklmnopqrst");
    Frames(1);
    // The middle row is now 40 high, so the list needs 5 + 20 + 10 + 40 + 10 + 20 + 5.
    EXPECT_NEAR(list->Size().y, 110, 0.01f);
    ExpectBox(rows[1], {0, 35, 110, 40});
    ExpectBox(rows[2], {0, 85, 110, 20});

    rows[0]->gameObject()->SetActive(false);
    Frames(1);
    // With the first row gone the second starts at the top padding, and the list shrinks to 5 + 40
    // + 10 + 20 + 5 = 80.
    ExpectBox(rows[1], {0, 5, 110, 40});
    EXPECT_NEAR(list->Size().y, 80, 0.01f);
}

// Placing children is not repeated each frame, so code may animate them; the group takes the
// positions back at its next rebuild.
TEST_F(UiLayoutListTest, ALaidOutChildMovedByCodeStaysUntilTheLayoutChanges) {
    Frames(1);
    Vector2 placed = rows[1]->AnchoredPosition();
    // What a slide-in tween does between frames.
    rows[1]->SetAnchoredPosition(placed + Vector2(40, 0));
    // Moving a child does not mark the layout, so even two frames leave the offset in place.
    Frames(2);
    EXPECT_EQ(rows[1]->AnchoredPosition(), placed + Vector2(40, 0));

    // Marking a child is enough: the rebuild reaches the group above it, which puts the row back.
    LayoutRebuilder::MarkLayoutForRebuild(rows[1]);
    Frames(1);
    EXPECT_EQ(rows[1]->AnchoredPosition(), placed);

    rows[2]->SetAnchoredPosition({-5, -5});
    // A change in one row restores another: the first text grows to 40, so the third row lands at
    // 5 + 40 + 10 + 20 + 10 = 85 whatever position it was given.
    texts[0]->SetText("two\nlines");
    Frames(1);
    ExpectBox(rows[2], {0, 85, 110, 20});
}

// Registration has to come first, as lookup by name finds nothing before it.
TEST_F(UiLayoutTest, RegisteredComponentsReadTheirFields) {
    RegisterUiComponents();
    for (const char* name : {"RectTransform",
                             "Canvas",
                             "CanvasScaler",
                             "CanvasGroup",
                             "Image",
                             "RawImage",
                             "Text",
                             "GraphicRaycaster",
                             "PhysicsRaycaster",
                             "EventSystem",
                             "Button",
                             "Toggle",
                             "ToggleGroup",
                             "ScrollRect",
                             "Mask",
                             "RectMask2D",
                             "HorizontalLayoutGroup",
                             "VerticalLayoutGroup",
                             "GridLayoutGroup",
                             "LayoutElement",
                             "ContentSizeFitter",
                             "InputField"})
        EXPECT_TRUE(ComponentRegistry::IsRegistered(name)) << name;

    const auto* entry = ComponentRegistry::Find("VerticalLayoutGroup");
    // An ASSERT, because the entry is dereferenced below.
    ASSERT_NE(entry, nullptr);
    RectTransform* group = NewRect("Group", {200, 300});
    // The factory returns the general component type; the static cast relies on the entry having
    // been looked up under this very class's name.
    auto* g = static_cast<VerticalLayoutGroup*>(group->gameObject()->AttachComponent(entry->make()));
    // Names only some of the group's fields, and the missing ones must not count as errors.
    FieldJson node = {{"padding", {{"left", 7}, {"top", 3}}},
                      {"spacing", 2.5},
                      {"childAlignment", 4},
                      {"reverseArrangement", true}};
    FieldVisitor reader = FieldVisitor::Reader(node, nullptr, "test");
    entry->fields(*g, reader);
    EXPECT_EQ(reader.ErrorCount(), 0);
    // The right and bottom paddings are absent from the JSON and keep their default of 0.
    EXPECT_EQ(g->padding, (RectOffset{7, 0, 3, 0}));
    EXPECT_FLOAT_EQ(g->spacing, 2.5f);
    // Enums are read as their number; 4 stands for MiddleCenter.
    EXPECT_EQ(g->childAlignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(g->reverseArrangement);
}

}  // namespace
