// Layout: rectangles from anchors, moves made on the Transform, layout groups placing
// children, and fitting to content.
#include <gtest/gtest.h>
#include "UITestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

// A child's rectangle in its parent's space, as the Transform places it.
Rect InParent(RectTransform* child) {
    // The local position is where the child's pivot sits, and rect() is measured from that pivot,
    // so their sum is the rectangle in the parent's space. A 100 × 50 child with a centred pivot
    // at (10, 20) has a rect starting at (−50, −25) and so lands at (−40, −5).
    Vec3 p = child->transform()->localPosition();
    Rect r = child->rect();
    return {p.x + r.x, p.y + r.y, r.width, r.height};
}

void ExpectRect(const Rect& got, const Rect& want, float eps = 0.01f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.width, want.width, eps);
    EXPECT_NEAR(got.height, want.height, eps);
}

class LayoutTest : public UITest {
protected:
    Canvas* canvas = OverlayCanvas();
    // A 400 × 300 panel, pivot in the middle: its rect runs from (-200, -150) to (200, 150).
    RectTransform* panel = Widget("panel", canvas->gameObject(), {100, 100}, {400, 300})
                               ->GetComponent<RectTransform>();
    RectTransform* Child(const std::string& name, Vec2 size) {
        auto* rt = Widget(name, panel->gameObject(), {0, 0}, size)->GetComponent<RectTransform>();
        rt->gameObject()->AddComponent<Image>();
        return rt;
    }
    // Left and top edges measured from the panel's top-left corner, like the groups place.
    Vec2 TopLeft(RectTransform* child) {
        // Layout space has y pointing up, while the groups count downwards from the top. With the
        // panel's top at 150, a child whose top is at 145 is 5 down.
        Rect r = InParent(child), p = panel->rect();
        return {r.x - p.x, p.yMax() - r.yMax()};
    }
    // The expected numbers throughout these tests rest on this centred pivot.
    LayoutTest() { panel->pivot = {0.5f, 0.5f}; }
};

TEST_F(LayoutTest, AnchorsPivotAndSizeMakeTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    // Size is the anchors' span plus sizeDelta. Stretched over 400 × 300, a delta of −20 each way
    // leaves 380 × 280, centred at (−190, −140). In the top-right case the pivot sits at (200,
    // 150) − (10, 10) = (190, 140), and as it is the child's own top-right corner, the rectangle
    // starts 60 × 40 before it, at (130, 100).
    const Case cases[] = {
        {"a point in the middle",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-40, -5, 100, 50}},
        {"stretched, 10 in from each edge",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {-190, -140, 380, 280}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 40}, {130, 100, 60, 40}},
        {"stretched across the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {0, 30},
         {-200, -145, 400, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = Child("child", {1, 1});
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        Layout();
        ExpectRect(InParent(rt), c.expected);
        // Removed at once, so the next case is laid out with its own child alone.
        DestroyImmediate(rt->gameObject());
    }
}

TEST_F(LayoutTest, OffsetsAndSizesKeepTheAnchors) {
    RectTransform* rt = Child("child", {1, 1});
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // Offsets run from the anchors to the child's corners: the lower left is (−200 + 10, −150 +
    // 20) = (−190, −130), the upper right (200 − 30, 150 − 40) = (170, 110), which leaves 360 ×
    // 240.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    Layout();
    ExpectRect(InParent(rt), {-190, -130, 360, 240});
    // The anchors still span 400, so a width of 100 has to come from a sizeDelta of −300 and not
    // from moving the anchors.
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    EXPECT_NEAR(rt->size().x, 100, 1e-3);
    EXPECT_EQ(rt->anchorMax, (Vec2{1, 1}));
}

TEST_F(LayoutTest, AMoveOnTheTransformIsKeptAndAnchorsFollowTheParent) {
    RectTransform* rt = Child("child", {50, 50});
    // Both anchors sit at the middle of the panel's right edge, x = 200, and the pivot is the
    // child's own right edge. An anchored x of −10 therefore puts the Transform at 190.
    rt->anchorMin = rt->anchorMax = {1, 0.5f};
    rt->pivot = {1, 0.5f};
    rt->anchoredPosition = {-10, 0};
    Layout();
    EXPECT_NEAR(rt->transform()->localPosition().x, 190, 1e-3);
    // Code nudges the Transform (a wobble, a shake): the layout keeps the nudge.
    rt->transform()->SetLocalPosition({195, 7, 3});
    // This pass must turn the move into an anchored position, 195 − 200 = −5 and 7 − 0 = 7,
    // instead of putting the old one back. Depth has no anchored counterpart and must simply
    // survive.
    Layout();
    EXPECT_NEAR(rt->anchoredPosition.x, -5, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition.y, 7, 1e-3);
    EXPECT_EQ(rt->transform()->localPosition(), (Vec3{195, 7, 3}));
    // The panel widens: the child stays on its right edge, nudge included.
    panel->sizeDelta = {600, 300};
    // The pivot is centred, so the panel's right edge moves from 200 to 300, and the nudged −5
    // gives 295.
    Layout();
    EXPECT_NEAR(rt->transform()->localPosition().x, 295, 1e-3);
}

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenInARowByAlignment) {
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 5;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    RectTransform* a = Child("a", {50, 20});
    RectTransform* b = Child("b", {30, 20});
    RectTransform* c = Child("c", {40, 60});
    struct Case {
        TextAnchor alignment;
        float ax, bx, cx, ay, cy;
    };
    // Content: 50 + 30 + 40 + 2 × 5 = 130 wide, so 250 spare beside the padding.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 10, 65, 100, 5, 5},
        {TextAnchor::MiddleCenter, 135, 190, 225, 140, 120},
        {TextAnchor::LowerRight, 260, 315, 350, 275, 235},
    };
    // In the centred case the row starts at 10 + 250 / 2 = 135, and b follows at 135 + 50 + 5 =
    // 190. Down the panel each child is aligned by its own height within the 290 inside the
    // padding: a at 5 + (290 − 20) / 2 = 140, the taller c at 5 + (290 − 60) / 2 = 120.
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.alignment));
        group->childAlignment = k.alignment;
        Layout();
        EXPECT_NEAR(TopLeft(a).x, k.ax, 0.01);
        EXPECT_NEAR(TopLeft(b).x, k.bx, 0.01);
        EXPECT_NEAR(TopLeft(c).x, k.cx, 0.01);
        EXPECT_NEAR(TopLeft(a).y, k.ay, 0.01);
        EXPECT_NEAR(TopLeft(c).y, k.cy, 0.01);
        EXPECT_EQ(a->size(), (Vec2{50, 20}));
    }
    // Expanding without sizing: each child sits aligned in a cell that takes an even share
    // of the 250 spare (cells 133.33, 113.33 and 123.33 wide).
    group->childForceExpandWidth = true;
    group->childAlignment = TextAnchor::UpperCenter;
    Layout();
    // Cells follow one another with the spacing between them: a's starts at the padding, b's at 10
    // + 133.333 + 5 = 148.333 and c's at 148.333 + 113.333 + 5 = 266.667. Each child is then
    // centred in its cell and keeps its own width.
    EXPECT_NEAR(TopLeft(a).x, 10 + (133.333f - 50) / 2, 0.01);
    EXPECT_NEAR(TopLeft(b).x, 148.333f + (113.333f - 30) / 2, 0.01);
    EXPECT_NEAR(TopLeft(c).x, 266.667f + (123.333f - 40) / 2, 0.01);
    EXPECT_EQ(b->size(), (Vec2{30, 20}));
    // Back to a packed row, or c's place below would include a share of the spare room.
    group->childForceExpandWidth = false;

    // An inactive child takes no room; the group asks for what its children need.
    b->gameObject()->SetActive(false);
    group->childAlignment = TextAnchor::UpperLeft;
    Layout();
    // Directly after a: 10 + 50 + 5. Neither b's width nor the spacing beside it is counted.
    EXPECT_NEAR(TopLeft(c).x, 65, 0.01);
    EXPECT_NEAR(group->preferredWidth(), 10 + 50 + 5 + 40 + 10, 0.01);
    EXPECT_NEAR(group->preferredHeight(), 5 + 60 + 5, 0.01);
}

TEST_F(LayoutTest, ControlledChildrenShareTheRoomByTheirSizes) {
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 10, 10};
    group->spacing = 10;
    group->childControlWidth = group->childControlHeight = true;
    RectTransform* a = Child("a", {1, 1});
    RectTransform* b = Child("b", {1, 1});
    // The −1 leaves the preferred height unset; only the width is asked for.
    a->gameObject()->AddComponent<LayoutElement>()->SetPreferredSize(100, -1);
    // Forced expansion makes both flexible alike: the room beyond the preferred widths (400
    // less padding, spacing and a's 100; b asks for none) is split evenly.
    Layout();
    float spare = 400 - 20 - 10 - 100;
    // The spare room is 270, so a becomes 235 and b 135; with the spacing and padding that makes
    // 400 again.
    EXPECT_NEAR(a->size().x, 100 + spare / 2, 0.01);
    EXPECT_NEAR(b->size().x, spare / 2, 0.01);
    EXPECT_NEAR(a->size().y, 280, 0.01);  // across the row, the full inner height
    EXPECT_NEAR(TopLeft(b).x, 10 + a->size().x + 10, 0.01);
    // Without expansion there is no flexibility: a gets its preferred width, b none.
    group->childForceExpandWidth = false;
    Layout();
    EXPECT_NEAR(a->size().x, 100, 0.01);
    // The 1 × 1 that b was created with is not a preferred size, so a group that controls widths
    // shrinks it to nothing.
    EXPECT_NEAR(b->size().x, 0, 0.01);
}

TEST_F(LayoutTest, VerticalGroupWithAFitterGrowsWithItsChildren) {
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 6, 6};
    group->spacing = 4;
    auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    // Only the height is fitted. The width stays under the panel's own sizeDelta, which the last
    // check confirms.
    fitter->verticalFit = FitMode::PreferredSize;
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = Child("row" + std::to_string(i), {100, 20});
    Layout();
    EXPECT_NEAR(panel->size().y, 6 + 20 + 4 + 20 + 4 + 20 + 6, 0.01);
    // Two rows with their spacing lie above the third: 2 × (20 + 4) = 48, below the padding of 6.
    // A fourth row then adds 24 to the panel's 80.
    EXPECT_NEAR(TopLeft(rows[2]).y, 6 + 48, 0.01);
    Child("row3", {100, 20});
    Layout();
    EXPECT_NEAR(panel->size().y, 104, 0.01);
    EXPECT_NEAR(panel->size().x, 400, 0.01);  // unconstrained across
}

TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {50, 40};
    grid->spacing = {10, 5};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child("cell" + std::to_string(i), {1, 1}));
    struct Case {
        GridCorner corner;
        GridAxis axis;
        std::vector<Vec2> slots;  // (column, row) of each child
    };
    // Five cells in two columns need three rows. From the lower right, the first child takes
    // column 1, row 2, and filling goes leftwards and then up. On the vertical axis a column of
    // three is filled before the next one starts, though the fixed count is still that of the
    // columns.
    const Case cases[] = {
        {GridCorner::UpperLeft, GridAxis::Horizontal, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {GridCorner::LowerRight, GridAxis::Horizontal, {{1, 2}, {0, 2}, {1, 1}, {0, 1}, {1, 0}}},
        {GridCorner::UpperLeft, GridAxis::Vertical, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.corner) * 10 + static_cast<int>(c.axis));
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        Layout();
        for (size_t i = 0; i < cells.size(); ++i) {
            // Slots are 60 apart across (50 + 10) and 45 apart down (40 + 5), so the child in
            // column 1, row 2 sits at (60, 90).
            EXPECT_NEAR(TopLeft(cells[i]).x, c.slots[i].x * 60, 0.01) << i;
            EXPECT_NEAR(TopLeft(cells[i]).y, c.slots[i].y * 45, 0.01) << i;
            EXPECT_EQ(cells[i]->size(), (Vec2{50, 40}));
        }
    }
    EXPECT_NEAR(grid->preferredWidth(), 110, 0.01);
    EXPECT_NEAR(grid->preferredHeight(), 3 * 40 + 2 * 5, 0.01);
}

TEST_F(LayoutTest, ASpeechBubbleFitsItsText) {
    // Text, fitter and later the layout element share the panel's object, so the panel takes its
    // size from its own text.
    auto* label = panel->gameObject()->AddComponent<Text>();
    label->fontSize = 20;
    label->text = "Hi";
    auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = FitMode::PreferredSize;
    fitter->verticalFit = FitMode::PreferredSize;
    Layout();
    Vec2 small = panel->size();
    EXPECT_NEAR(small.x, label->preferredWidth(), 0.01);
    // Loose bounds, since the exact width depends on the font.
    EXPECT_GT(small.x, 10);
    EXPECT_LT(small.x, 60);
    // A long line at a fixed width wraps, and the bubble grows downwards.
    label->text = "Where are you going, and why in such a hurry on a day like this?";
    auto* element = panel->gameObject()->AddComponent<LayoutElement>();
    // Replaces the text's own preferred width, which would be that of one long line, and leaves
    // the height to the text. The height therefore has to be worked out after the width is known,
    // from the lines as wrapped at 200.
    element->SetPreferredSize(200, -1);
    Layout();
    EXPECT_NEAR(panel->size().x, 200, 0.01);
    EXPECT_GT(panel->size().y, 3 * small.y);
    EXPECT_NEAR(panel->size().y, label->preferredHeight(), 0.01);
    EXPECT_GE(label->bitmap().lineCount, 3);
}

}  // namespace
