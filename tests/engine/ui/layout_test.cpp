/*
 * Checks the layout arithmetic as plain functions over numbers, with no control tree: sharing a
 * box's length among children, placing a child in its cell, turning anchor presets into rects,
 * growing to a minimum and finding scroll offsets. Most tests run a table of cases through one
 * function and print the case's name or key value on a failure. Comparisons are exact, so the
 * inputs are picked to give whole numbers or to show the rounding.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// An item is written as minimum, expand flag and ratio, the last two optional; an expected span is
// start and length.
struct BoxCase {
    const char* name;
    std::vector<BoxItem> items;
    double available;
    double separation;
    BoxAlignment alignment;
    std::vector<AxisSpan> expected;
};

TEST(DistributeBox, SharesSpaceByRatioAndKeepsMinimums) {
    // Without an expanding child, 50 + 10 + 30 uses 90 of 200, and the 110 left over go after,
    // around or before the children, giving starts of 0, 55 and 110. With one, alignment has no
    // effect: it takes 200 - 50 - 10 = 140.
    const std::vector<BoxCase> cases = {
        {"no expand, begin", {{50}, {30}}, 200, 10, BoxAlignment::Begin, {{0, 50}, {60, 30}}},
        {"no expand, centre", {{50}, {30}}, 200, 10, BoxAlignment::Center, {{55, 50}, {115, 30}}},
        {"no expand, end", {{50}, {30}}, 200, 10, BoxAlignment::End, {{110, 50}, {170, 30}}},
        {"one expands", {{50}, {0, true}}, 200, 10, BoxAlignment::Center, {{0, 50}, {60, 140}}},
        {"equal shares",
         {{0, true}, {0, true}},
         210,
         10,
         BoxAlignment::Begin,
         {{0, 100}, {110, 100}}},
        {"ratio 1:3",
         {{0, true, 1}, {0, true, 3}},
         400,
         0,
         BoxAlignment::Begin,
         {{0, 100}, {100, 300}}},
        {"minimum above share leaves sharing",
         {{150, true}, {0, true}, {0, true}},
         300,
         0,
         BoxAlignment::Begin,
         {{0, 150}, {150, 75}, {225, 75}}},
        {"fixed child between spacers",
         {{0, true}, {120}, {0, true}},
         320,
         0,
         BoxAlignment::Begin,
         {{0, 100}, {100, 120}, {220, 100}}},
        {"too small keeps minimums",
         {{80}, {80, true}},
         100,
         10,
         BoxAlignment::Center,
         {{0, 80}, {90, 80}}},
        {"odd pixels rounded without gaps",
         {{0, true}, {0, true}, {0, true}},
         100,
         0,
         BoxAlignment::Begin,
         {{0, 33}, {33, 34}, {67, 33}}},
        {"empty", {}, 100, 10, BoxAlignment::Begin, {}},
    };
    // An equal share of 300 among three is 100; a minimum of 150 beats it, so that child keeps 150
    // and the others split the rest into 75 each. For 100 among three, the edges 33.3 and 66.7
    // round to 33 and 67, so lengths are 33, 34 and 33 and neighbours still touch. When minimums
    // exceed the space, the children start at 0 and run past the end.
    for (const BoxCase& c : cases) {
        EXPECT_EQ(distribute_box(c.items, c.available, c.separation, c.alignment), c.expected)
            << c.name;
    }
}

TEST(DistributeBox, MinimumCountsSeparations) {
    const std::vector<BoxItem> items = {{10}, {20, true}, {30}};
    // 10 + 20 + 30 plus two gaps of 5. No items must give 0, not a negative gap.
    EXPECT_EQ(box_minimum(items, 5), 70);
    EXPECT_EQ(box_minimum({}, 5), 0);
}

TEST(FitAxis, PlacesByFlags) {
    struct Case {
        int flags;
        AxisSpan expected;
    };
    // The cell runs from 10 to 110 and the child needs 30. Shrinking leaves 70 spare: centred it
    // starts at 10 + 35 = 45, at the end at 80. The expand flag does not change the place within
    // the cell.
    const AxisSpan cell{10, 100};
    const std::vector<Case> cases = {
        {SIZE_FILL, {10, 100}},        {SIZE_EXPAND_FILL, {10, 100}},
        {SIZE_SHRINK_BEGIN, {10, 30}}, {SIZE_SHRINK_CENTER, {45, 30}},
        {SIZE_SHRINK_END, {80, 30}},   {SIZE_EXPAND | SIZE_SHRINK_CENTER, {45, 30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fit_axis(30, c.flags, cell), c.expected) << c.flags;
    }
}

TEST(Anchors, PresetsPlaceAControlInItsParent) {
    struct Case {
        LayoutPreset preset;
        Rect2 expected;
    };
    const Vector2 parent{720, 1280};
    const Vector2 size{100, 40};
    // The margin applies at the edges a preset holds on to and not on a centred axis: right is 720
    // - 100 - 10 = 610, wide is 720 - 20 = 700, centred is (720 - 100) / 2 = 310.
    const double margin = 10;
    const std::vector<Case> cases = {
        {LayoutPreset::FullRect, {10, 10, 700, 1260}},
        {LayoutPreset::TopLeft, {10, 10, 100, 40}},
        {LayoutPreset::TopRight, {610, 10, 100, 40}},
        {LayoutPreset::BottomLeft, {10, 1230, 100, 40}},
        {LayoutPreset::BottomRight, {610, 1230, 100, 40}},
        {LayoutPreset::Center, {310, 620, 100, 40}},
        {LayoutPreset::CenterTop, {310, 10, 100, 40}},
        {LayoutPreset::CenterBottom, {310, 1230, 100, 40}},
        {LayoutPreset::CenterLeft, {10, 620, 100, 40}},
        {LayoutPreset::CenterRight, {610, 620, 100, 40}},
        {LayoutPreset::TopWide, {10, 10, 700, 40}},
        {LayoutPreset::BottomWide, {10, 1230, 700, 40}},
        {LayoutPreset::LeftWide, {10, 10, 100, 1260}},
        {LayoutPreset::RightWide, {610, 10, 100, 1260}},
        {LayoutPreset::HCenterWide, {10, 620, 700, 40}},
        {LayoutPreset::VCenterWide, {310, 10, 100, 1260}},
    };
    for (const Case& c : cases) {
        const Rect2 r = rect_from_anchors(preset_anchors(c.preset),
                                          preset_offsets(c.preset, size, margin), parent);
        EXPECT_EQ(r, c.expected) << static_cast<int>(c.preset);
    }
}

TEST(Anchors, GrowToMinimumFollowsTheDirection) {
    const Rect2 r{100, 100, 20, 20};
    // The width grows from 20 to 60 with the left edge fixed. The height of 20 already exceeds 10
    // and is not reduced.
    EXPECT_EQ(grow_to_minimum(r, {60, 10}, GrowDirection::End, GrowDirection::End),
              Rect2(100, 100, 60, 20));
    // Begin keeps the right edge at 120, so x becomes 60. Both keeps the middle at 110, so a
    // height of 40 starts at 90.
    EXPECT_EQ(grow_to_minimum(r, {60, 40}, GrowDirection::Begin, GrowDirection::Both),
              Rect2(60, 90, 60, 40));
    EXPECT_EQ(preset_grow_horizontal(LayoutPreset::Center), GrowDirection::Both);
    EXPECT_EQ(preset_grow_horizontal(LayoutPreset::TopRight), GrowDirection::Begin);
    EXPECT_EQ(preset_grow_vertical(LayoutPreset::BottomWide), GrowDirection::Begin);
    EXPECT_EQ(preset_grow_vertical(LayoutPreset::TopLeft), GrowDirection::End);
}

TEST(ScrollMaths, RangeClampAndReveal) {
    EXPECT_EQ(max_scroll_offset(1000, 400), 600);
    // Content shorter than the page gives 0, not -100.
    EXPECT_EQ(max_scroll_offset(300, 400), 0);
    EXPECT_EQ(clamp_scroll_offset(-5, 1000, 400), 0);
    EXPECT_EQ(clamp_scroll_offset(700, 1000, 400), 600);
    struct Case {
        double begin, size, offset, expected;
    };
    // The page is 400 long. For the second case 450 + 50 - 400 = 100 is the smallest move that
    // shows the item.
    const std::vector<Case> cases = {
        {100, 50, 0, 0},     // already visible
        {450, 50, 0, 100},   // below: bottom edge meets the page end
        {20, 50, 100, 20},   // above: top edge at the page start
        {500, 600, 0, 500},  // taller than the page: its start shows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scroll_offset_to_reveal(c.begin, c.size, c.offset, 400), c.expected) << c.begin;
    }
}

}  // namespace
}  // namespace engine
