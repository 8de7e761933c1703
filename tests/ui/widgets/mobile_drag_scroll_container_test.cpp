#include "src/ui/widgets/mobile_drag_scroll_container.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/panel.h"
#include "tests/engine/ui/ui_test_support.h"

namespace zenvar {
namespace {

using engine::Vector2;

// A 300 x 200 list of six 100 px rows at (0, 100): a range of 600 and a largest offset of 400.
class DragScrollTest : public engine::test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        scroll = add<MobileDragScrollContainer>();
        scroll->set_position({0, 100});
        scroll->set_size({300, 200});
        scroll->set_scroll_deadzone(3);
        auto* list = scroll->make_child<engine::VBoxContainer>();
        list->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 0);
        for (int i = 0; i < 6; ++i) {
            auto* row = list->make_child<engine::Button>("Row " + std::to_string(i));
            row->set_custom_minimum_size({0, 100});
            row->pressed.connect([this, i] { pressed_rows.push_back(i); });
        }
        layout();
    }

    // A touch at `start` that moves by each step in turn, then lifts.
    void swipe(Vector2 start, const std::vector<double>& steps_y, int index = 0) {
        touch_down(start, index);
        Vector2 at = start;
        for (double step : steps_y) {
            at.y += step;
            drag(at, {0, step}, index);
        }
        touch_up(at, index);
    }

    MobileDragScrollContainer* scroll = nullptr;
    std::vector<int> pressed_rows;
};

TEST_F(DragScrollTest, DeadZoneDecidesBetweenATapAndAScroll) {
    struct Case {
        std::vector<double> steps;
        bool tap;
        double offset;
    };
    const Case cases[] = {
        {{-2}, true, 0},       // inside the dead zone: the row takes the tap
        {{1, -2}, true, 0},    // back and forth, never 3 px away
        {{-3}, false, 3},      // reaches the dead zone: scrolls, and the release is no tap
        {{-2, -2}, false, 2},  // what came before the dead zone is not applied
        {{3, 4}, false, 0},    // down at the top stays at 0
        {{-40}, false, 40},   {{-900}, false, 400},  // stops at the end of the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.steps));
        scroll->set_v_scroll(0);
        pressed_rows.clear();
        swipe({150, 150}, c.steps);
        EXPECT_EQ(scroll->v_scroll(), c.offset);
        EXPECT_EQ(pressed_rows, c.tap ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(scroll->tracked_touch_index(), -1);
    }
}

TEST_F(DragScrollTest, AfterAScrollTheNextTapActivatesTheRowNowUnderTheFinger) {
    swipe({150, 250}, {-50, -50});
    ASSERT_EQ(scroll->v_scroll(), 100);
    EXPECT_TRUE(pressed_rows.empty());
    tap({150, 150});
    EXPECT_EQ(pressed_rows, std::vector<int>{1});
}

TEST_F(DragScrollTest, SpeedMultiplierScalesTheScrollAndKeepsItsRangeAndSteps) {
    scroll->set_drag_speed_multiplier(0.5);
    swipe({150, 250}, {-10, -11});
    EXPECT_EQ(scroll->v_scroll(), 11);  // 5 + round(5.5)

    const struct {
        double asked;
        double kept;
    } settings[] = {{3.0, 2.0}, {0.1, 0.25}, {0.33, 0.35}, {1.0, 1.0}, {std::nan(""), 1.0}};
    for (const auto& s : settings) {
        scroll->set_drag_speed_multiplier(s.asked);
        EXPECT_DOUBLE_EQ(scroll->drag_speed_multiplier(), s.kept) << s.asked;
    }
}

TEST_F(DragScrollTest, SlowDragsKeepUpWithTheFingerInWholePixels) {
    struct Case {
        const char* name;
        double multiplier;
        std::vector<double> steps;
        double offset;
    };
    const Case cases[] = {
        // 11 px at a quarter is 2.75 px of scrolling; rounding every step alone gives 1.
        {"quarter speed", 0.25, {-3, -1, -1, -1, -1, -1, -1, -1, -1}, 3},
        // Sub-pixel finger steps: the three after the dead zone add up to 1.2 px.
        {"sub-pixel steps", 1.0, std::vector<double>(10, -0.4), 1},
        // Pushing past the top drops the remainder, so turning back moves at once.
        {"back from the top", 0.5, {-4, 1.6, 1.6, 1.6, -1.2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->set_v_scroll(0);
        scroll->set_drag_speed_multiplier(c.multiplier);
        swipe({150, 250}, c.steps);
        EXPECT_EQ(scroll->v_scroll(), c.offset);
    }
}

TEST_F(DragScrollTest, OnlyATouchThatStartsInsideAndIsTrackedScrolls) {
    swipe({150, 350}, {-100, -100});  // starts below the container
    EXPECT_EQ(scroll->v_scroll(), 0);

    // A second finger's drag leaves the container alone while the first is tracked.
    touch_down({150, 250}, 0);
    touch_down({100, 250}, 1);
    drag({100, 200}, {0, -50}, 1);
    EXPECT_EQ(scroll->v_scroll(), 0);
    drag({150, 230}, {0, -20}, 0);
    EXPECT_EQ(scroll->v_scroll(), 20);
    touch_up({100, 200}, 1);
    touch_up({150, 230}, 0);

    // Horizontal movement alone never scrolls.
    scroll->set_v_scroll(0);
    touch_down({50, 150});
    drag({250, 150}, {200, 0});
    touch_up({250, 150});
    EXPECT_EQ(scroll->v_scroll(), 0);
    EXPECT_EQ(pressed_rows, std::vector<int>{0});
}

TEST_F(DragScrollTest, AnOpenDialogAnywhereStopsTheListBehindIt) {
    auto* dialog = add<engine::ConfirmationDialog>();
    dialog->popup_centered({400, 300});
    layout();
    swipe({150, 150}, {-50, -50});
    EXPECT_EQ(scroll->v_scroll(), 0);

    dialog->hide();
    swipe({150, 150}, {-50, -50});
    EXPECT_EQ(scroll->v_scroll(), 100);
}

TEST_F(DragScrollTest, ADialogOpeningMidDragEndsTheTracking) {
    touch_down({150, 250});
    drag({150, 230}, {0, -20});
    ASSERT_TRUE(scroll->is_drag_scrolling());
    auto* dialog = add<engine::ConfirmationDialog>();
    dialog->popup_centered({400, 300});
    drag({150, 200}, {0, -30});
    EXPECT_EQ(scroll->v_scroll(), 20);
    EXPECT_EQ(scroll->tracked_touch_index(), -1);
    touch_up({150, 200});
}

TEST_F(DragScrollTest, AHiddenContainerIgnoresTouches) {
    scroll->hide();
    touch_down({150, 250});
    EXPECT_EQ(scroll->tracked_touch_index(), -1);
    touch_up({150, 250});
}

using DialogDragScrollTest = engine::test::UiTest;

TEST_F(DialogDragScrollTest, AListInsideTheOpenDialogStillScrolls) {
    auto* dialog = add<engine::ConfirmationDialog>();
    auto* scroll = dialog->make_child<MobileDragScrollContainer>();
    scroll->set_custom_minimum_size({300, 200});
    auto* list = scroll->make_child<engine::VBoxContainer>();
    for (int i = 0; i < 6; ++i) {
        list->make_child<engine::Button>("Row")->set_custom_minimum_size({0, 100});
    }
    dialog->popup_centered({400, 400});
    layout();
    const engine::Rect2 r = scroll->global_rect();
    const Vector2 start = r.position + r.size * 0.5;
    touch_down(start);
    drag(start + Vector2{0, -30}, {0, -30});
    touch_up(start + Vector2{0, -30});
    EXPECT_EQ(scroll->v_scroll(), 30);
}

}  // namespace
}  // namespace zenvar
