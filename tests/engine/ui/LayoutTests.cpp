/*
 * Checks where layout groups put their children and how large they make them, both on a forced
 * rebuild and on the ordinary pass of a frame step. Expected values are written as distances from
 * the parent's top-left corner with y downwards, and a helper converts the real rectangles to that
 * form. Children of known preferred size make each result something that can be worked out from
 * padding, spacing and spare room.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// A child's box measured from its parent's top-left corner, y downwards, as layouts think of it.
struct Placement {
    float left, top, width, height;
};

// The local position is that of the child's pivot, and its rect is relative to that pivot, so
// their sum gives an edge in the parent's space. With centred pivots, a 100 by 40 child at (-190,
// 25) in a 500 by 100 parent has left = -190 - 50 + 250 = 10 and top = 50 - (25 + 20) = 5.
Placement PlacementOf(const RectTransform* child) {
    const Rect parent = child->parentRect();
    const Rect r = child->rect();
    const Vector3 p = child->localPosition();
    return {p.x + r.xMin() - parent.xMin(), parent.yMax() - (p.y + r.yMax()), r.width, r.height};
}

void ExpectPlacement(const RectTransform* child, Placement expected) {
    // Brings the transform up to date before it is measured. It doesn't run a layout pass, so a
    // test can still observe positions from before one.
    child->ForceUpdateRectTransforms();
    Placement actual = PlacementOf(child);
    const std::string& name = child->gameObject()->name();
    EXPECT_NEAR(actual.left, expected.left, 1e-3f) << name << " left";
    EXPECT_NEAR(actual.top, expected.top, 1e-3f) << name << " top";
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << name << " width";
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << name << " height";
}

class LayoutTest : public UiTest {
protected:
    RectTransform* Element(const std::string& name, RectTransform* parent, float prefWidth,
                           float prefHeight) {
        // Starts at zero size, so any width or height seen later was given by a layout group.
        RectTransform* rt = MakeRect(name, parent, {0, 0}, {0, 0});
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->SetPreferredWidth(prefWidth);
        e->SetPreferredHeight(prefHeight);
        return rt;
    }
};

}  // namespace

TEST_F(LayoutTest, HorizontalGroupPlacesByPaddingSpacingAndAlignment) {
    RectTransform* row = MakeRect("Row", root(), {0, 0}, {500, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The first two values are the horizontal padding and the last two the vertical, as the
    // preferred sizes below confirm.
    group->SetPadding({10, 10, 5, 5});
    group->SetSpacing(10);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Element("A", row, 100, 40);
    RectTransform* b = Element("B", row, 150, 60);

    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    ExpectPlacement(a, {10, 5, 100, 40});
    ExpectPlacement(b, {120, 5, 150, 60});
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(row), 10 + 100 + 10 + 150 + 10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(row), 5 + 60 + 5);

    // The children and their gap take 260 of the 480 inside the padding. Half of the spare 220
    // goes in front: 10 + 110 = 120. Each child is centred vertically by itself: A at 5 + (90 -
    // 40) / 2 = 30, B at 20.
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    ExpectPlacement(a, {120, 30, 100, 40});
    ExpectPlacement(b, {230, 20, 150, 60});

    group->SetChildAlignment(TextAnchor::UpperLeft);
    // The spare 220 is now shared equally, not in proportion to size: 110 each makes 210 and 260,
    // and B starts at 10 + 210 + 10 = 230.
    group->SetChildForceExpandWidth(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    ExpectPlacement(a, {10, 5, 210, 40});
    ExpectPlacement(b, {230, 5, 260, 60});

    group->SetChildForceExpandHeight(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    ExpectPlacement(a, {10, 5, 210, 90});
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenAreSkipped) {
    RectTransform* row = MakeRect("Row", root(), {0, 0}, {500, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    RectTransform* a = Element("A", row, 100, 40);
    RectTransform* b = Element("B", row, 150, 60);
    RectTransform* c = Element("C", row, 50, 60);

    a->gameObject()->SetActive(false);
    b->gameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // C starts at 0 because neither skipped child reserves room. Its height is 100 instead of the
    // preferred 60, as expansion in height was left on.
    ExpectPlacement(c, {0, 0, 50, 100});
    EXPECT_FLOAT_EQ(b->rect().width, 0) << "an ignored child keeps its own size";
}

TEST_F(LayoutTest, ChangesAreLaidOutBeforeTheNextDraw) {
    RectTransform* row = MakeRect("Row", root(), {0, 0}, {500, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The children keep their own widths, while their heights are still stretched from 10 to the
    // row's 100.
    group->SetChildControlWidth(false);
    group->SetChildForceExpandWidth(false);
    RectTransform* a = MakeRect("A", row, {0, 0}, {100, 10});
    RectTransform* b = MakeRect("B", row, {0, 0}, {100, 10});
    harness.Step();
    ExpectPlacement(b, {100, 0, 100, 100});

    // Plain children tell nobody when they are switched off or resized; the group notices by itself.
    a->gameObject()->SetActive(false);
    // Nothing moves at the moment of the change; B closes the gap only in the next step.
    ExpectPlacement(b, {100, 0, 100, 100});
    harness.Step();
    ExpectPlacement(b, {0, 0, 100, 100});

    a->gameObject()->SetActive(true);
    a->SetSizeDelta({40, 10});
    harness.Step();
    ExpectPlacement(b, {40, 0, 100, 100});

    // Its starting position is arbitrary and gets replaced: 40 for A plus 100 for B puts it at
    // 140.
    RectTransform* c = MakeRect("C", row, {77, 77}, {30, 10});
    harness.Step();
    ExpectPlacement(c, {140, 0, 30, 100});

    row->SetSizeDelta({500, 200});  // its own size changed
    harness.Step();
    ExpectPlacement(c, {140, 0, 30, 200});
}

TEST_F(LayoutTest, VerticalGroupSizesWrappedLabelsAndFitsItsContent) {
    RectTransform* column = MakeRect("Column", root(), {0, 0}, {120, 400});
    // Pivot at the top edge, so the column grows downwards when the fitter changes its height.
    column->SetPivot({0.5f, 1});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(5);
    group->SetChildForceExpandHeight(false);
    auto* fitter = column->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

    Label* first = MakeRect("First", column, {0, 0}, {0, 0})->gameObject()->AddComponent<Label>();
    first->SetFontSize(20);
    first->SetText("hello world");  // 110 wide: two lines in the 100 left inside the padding
    Label* second = MakeRect("Second", column, {0, 0}, {0, 0})->gameObject()->AddComponent<Label>();
    second->SetFontSize(20);
    second->SetText("hi");
    harness.Step();

    // A line is 24 high, so two lines make 48 and the second label starts at 10 + 48 + 5 = 63.
    // Heights depend on the wrapping, so the width of 100 has to be settled first.
    ExpectPlacement(first->rectTransform(), {10, 10, 100, 48});
    ExpectPlacement(second->rectTransform(), {10, 63, 100, 24});
    EXPECT_FLOAT_EQ(column->rect().height, 10 + 48 + 5 + 24 + 10);

    // At 10 per character "three four" just fits the width of 100, while "one two three" would
    // need 130. Three lines give 72, and the fitter must pass the growth on to the column.
    second->SetText("one two three four five");  // "one two" / "three four" / "five"
    harness.Step();
    EXPECT_FLOAT_EQ(second->rectTransform()->rect().height, 72);
    EXPECT_FLOAT_EQ(column->rect().height, 10 + 48 + 5 + 72 + 10);
}

TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
    // Inside the padding 320 is left, exactly three cells of 100 and two gaps of 10, so five cells
    // make two rows.
    RectTransform* grid = MakeRect("Grid", root(), {0, 0}, {330, 300});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetPadding({5, 5, 5, 5});
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 10});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell" + std::to_string(i), grid, {0, 0}, {1, 1}));

    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    const Placement flexible[] = {
        {5, 5, 100, 50}, {115, 5, 100, 50}, {225, 5, 100, 50}, {5, 65, 100, 50}, {115, 65, 100, 50}};
    for (int i = 0; i < 5; ++i) ExpectPlacement(cells[static_cast<std::size_t>(i)], flexible[i]);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(grid), 330);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(grid), 10 + 60 + 50);

    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(2);
    // The corner changes the order of filling, not the place of the block. Two columns still start
    // at the left padding, and cell 0 takes the right one at 5 + 110 = 115. Cell 4 opens the third
    // row at 5 + 2 * 60 = 125.
    g->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    ExpectPlacement(cells[0], {115, 5, 100, 50});
    ExpectPlacement(cells[1], {5, 5, 100, 50});
    ExpectPlacement(cells[4], {115, 125, 100, 50});

    g->SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
    // Five cells in two columns need three rows. Filling downwards, cell 2 ends the first column
    // and cell 3 starts the second.
    g->SetStartAxis(GridLayoutGroup::Axis::Vertical);
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    ExpectPlacement(cells[2], {5, 125, 100, 50});
    ExpectPlacement(cells[3], {115, 5, 100, 50});

    g->SetConstraint(GridLayoutGroup::Constraint::Flexible);
    g->SetStartAxis(GridLayoutGroup::Axis::Horizontal);
    g->SetChildAlignment(TextAnchor::MiddleCenter);
    // A fourth column would need 430, so there are still three. The offsets are 5 + (390 - 320) /
    // 2 = 40 and 5 + (290 - 110) / 2 = 95.
    grid->SetSizeDelta({400, 300});
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Three columns (320 wide) centred in 390 of inner width; two rows (110 high) in 290.
    ExpectPlacement(cells[0], {40, 95, 100, 50});
}

TEST_F(LayoutTest, NestedGroupsReportTheirChildrensSizes) {
    RectTransform* outer = MakeRect("Outer", root(), {0, 0}, {1000, 300});
    auto* row = outer->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    RectTransform* inner = MakeRect("Inner", outer, {0, 0}, {0, 0});
    auto* column = inner->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(10);
    column->SetChildForceExpandWidth(false);  // otherwise the column asks for all the spare width
    column->SetChildForceExpandHeight(false);
    Element("X", inner, 80, 30);
    Element("Y", inner, 120, 30);
    RectTransform* after = Element("After", outer, 50, 50);

    // One rebuild of the outer row covers the nested column too. The column reports the widest
    // child, 120, and the sum of heights with the gap, 30 + 10 + 30 = 70, and the row sizes it
    // from that.
    LayoutRebuilder::ForceRebuildLayoutImmediate(outer);
    ExpectPlacement(inner, {0, 0, 120, 70});
    ExpectPlacement(after, {120, 0, 50, 50});
}
