/*
 * Builds small control trees, runs the layout and compares the resulting rectangles with pixel
 * values worked out by hand. Most tests add a container to the fixture's root, fill it with
 * fixed-size blocks or labels, and call layout() or frame() before reading any rectangle, because
 * sizes settle only then. A control's rect() is relative to its parent, while global_rect() and
 * global_position() add the positions of its ancestors. The viewport starts at 720 by 1280, which
 * the anchor and margin numbers rely on.
 */
#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::test {
namespace {

// A control with a fixed minimum size.
Control* block(Node* parent, Vector2 min, int h_flags = SIZE_FILL, int v_flags = SIZE_FILL,
               double ratio = 1.0) {
    // By default a block fills the space it is given without asking for more. The ratio counts
    // only together with an expand flag: in the first test `fixed` keeps its 100 pixels although
    // its ratio is 1.
    auto* c = parent->make_child<Control>();
    c->set_custom_minimum_size(min);
    c->set_h_size_flags(h_flags);
    c->set_v_size_flags(v_flags);
    c->set_stretch_ratio(ratio);
    return c;
}

using LayoutUiTest = UiTest;

TEST_F(LayoutUiTest, HorizontalBoxSharesByRatioWithSeparation) {
    auto* box = add<HBoxContainer>();
    box->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    box->set_position({20, 30});
    box->set_size({430, 50});
    Control* fixed = block(box, {100, 20});
    Control* one = block(box, {0, 0}, SIZE_EXPAND_FILL, SIZE_FILL, 1);
    Control* two = block(box, {0, 0}, SIZE_EXPAND_FILL, SIZE_SHRINK_CENTER, 2);
    layout();
    EXPECT_EQ(fixed->rect(), Rect2(0, 0, 100, 50));
    // Of 430 pixels, 100 go to the fixed block and 20 to two gaps, leaving 310 to share 1 to 2.
    // The exact share of 103.33 becomes 103, and the last child ends at the box's edge: 430 - 223
    // = 207, so rounding leaves no gap.
    EXPECT_EQ(one->rect(), Rect2(110, 0, 103, 50));
    // Shrink-centre gives the child its minimum height of 0 in the middle of the 50 pixel row,
    // hence y 25.
    EXPECT_EQ(two->rect(), Rect2(223, 25, 207, 0));
    EXPECT_EQ(box->global_rect(), Rect2(20, 30, 430, 50));
    EXPECT_EQ(two->global_position(), Vector2(243, 55));
}

TEST_F(LayoutUiTest, VerticalBoxAlignsAndSkipsHiddenChildren) {
    struct Case {
        BoxAlignment alignment;
        double first_y;
    };
    // The visible children need 60 + 66 and one default gap of 4, so 130 of 300 pixels. The spare
    // 170 goes below, half above, or wholly above, giving 0, 85 and 170.
    for (const Case c : {Case{BoxAlignment::Begin, 0}, Case{BoxAlignment::Center, 85},
                         Case{BoxAlignment::End, 170}}) {
        auto* box = add<VBoxContainer>();
        box->set_alignment(c.alignment);
        box->set_size({200, 300});
        Control* a = block(box, {50, 60}, SIZE_SHRINK_END);
        Control* hidden = block(box, {50, 500});
        // A hidden child takes neither its 500 pixels nor a gap; otherwise the second block would
        // not start 64 below the first.
        hidden->hide();
        Control* b = block(box, {0, 66});
        layout();
        EXPECT_EQ(a->rect(), Rect2(150, c.first_y, 50, 60));
        EXPECT_EQ(b->rect(), Rect2(0, c.first_y + 64, 200, 66));
        EXPECT_EQ(box->combined_minimum_size(), Vector2(50, 130));
        ui->remove_child(box);
    }
}

TEST_F(LayoutUiTest, GridColumnsTakeTheirWidestCell) {
    auto* grid = add<GridContainer>();
    grid->set_columns(3);
    grid->add_theme_constant_override(engine::ThemeConstant::H_SEPARATION, 10);
    grid->add_theme_constant_override(engine::ThemeConstant::V_SEPARATION, 5);
    grid->set_size({400, 100});
    std::vector<Control*> cells;
    cells.push_back(block(grid, {40, 20}));
    cells.push_back(block(grid, {60, 10}, SIZE_EXPAND_FILL));
    cells.push_back(block(grid, {30, 30}));
    cells.push_back(block(grid, {80, 25}));
    // The fifth cell falls in row two, column two. It has no expand flag of its own, but its
    // column expands because of the cell above.
    cells.push_back(block(grid, {10, 10}, SIZE_SHRINK_CENTER, SIZE_SHRINK_END));
    layout();
    // Columns need 80 + 60 + 30 and two gaps of 10; rows need 30 + 25 and one gap of 5. Each track
    // counts its largest cell.
    EXPECT_EQ(grid->combined_minimum_size(), Vector2(80 + 60 + 30 + 20, 30 + 25 + 5));
    // Column widths: 80, the expanding one takes the rest (400 - 80 - 30 - 20), 30.
    EXPECT_EQ(cells[0]->rect(), Rect2(0, 0, 80, 30));
    EXPECT_EQ(cells[1]->rect(), Rect2(90, 0, 270, 30));
    EXPECT_EQ(cells[2]->rect(), Rect2(370, 0, 30, 30));
    EXPECT_EQ(cells[3]->rect(), Rect2(0, 35, 80, 25));
    // Centred in a column starting at 90 and 270 wide: 90 + (270 - 10) / 2 = 220. Aligned to the
    // end of a row starting at 35 and 25 high: 35 + 25 - 10 = 50. The rows do not stretch to the
    // grid's 100 pixels, as no cell expands vertically.
    EXPECT_EQ(cells[4]->rect(), Rect2(220, 50, 10, 10));
}

TEST_F(LayoutUiTest, MarginCentreAndPanelContainers) {
    auto* margin = add<MarginContainer>();
    // The order is left, top, right, bottom, as the centre's rectangle shows: it starts at (20,
    // 10) and loses 50 pixels in each direction.
    margin->set_margins(20, 10, 30, 40);
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* center = margin->make_child<CenterContainer>();
    auto* panel = center->make_child<PanelContainer>();
    auto style = StyleBox::make_flat(Color::BLACK);
    style->set_content_margin_all(12);
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL, style);
    Control* inner = block(panel, {100, 50});
    layout();
    EXPECT_EQ(margin->rect(), Rect2(0, 0, 720, 1280));
    EXPECT_EQ(center->rect(), Rect2(20, 10, 670, 1230));
    // The style's content margin adds 12 on each side, so the panel is 124 by 74. It is centred in
    // 670 by 1230, which gives (670 - 124) / 2 = 273 and (1230 - 74) / 2 = 578.
    EXPECT_EQ(panel->rect(), Rect2(273, 578, 124, 74));
    EXPECT_EQ(panel->global_position(), Vector2(293, 588));
    EXPECT_EQ(inner->rect(), Rect2(12, 12, 100, 50));
    // Minimum sizes add up from the inside: 124 + 20 + 30 = 174 wide and 74 + 10 + 40 = 124 high.
    EXPECT_EQ(margin->combined_minimum_size(), Vector2(174, 124));
}

TEST_F(LayoutUiTest, AnchorPresetsFollowTheViewport) {
    auto* corner = add<Control>();
    corner->set_custom_minimum_size({116, 54});
    corner->set_anchors_and_offsets_preset(LayoutPreset::TopRight, 24);
    auto* band = add<Control>();
    band->set_anchors_preset(LayoutPreset::BottomWide);
    // The top offset is measured from the bottom anchor, so the band stays 88 high: it starts at
    // 1280 - 88 = 1192, and at 1512 once the viewport is 1600 high.
    band->set_offset(Side::Top, -88);
    auto* centred = add<Control>();
    centred->set_custom_minimum_size({200, 100});
    centred->set_anchors_and_offsets_preset(LayoutPreset::Center);
    layout();
    // The preset's margin of 24 applies to both edges: 720 - 24 - 116 = 580 from the left and 24
    // from the top.
    EXPECT_EQ(corner->rect(), Rect2(580, 24, 116, 54));
    EXPECT_EQ(band->rect(), Rect2(0, 1192, 720, 88));
    EXPECT_EQ(centred->rect(), Rect2(260, 590, 200, 100));
    ui->set_viewport_size({720, 1600});
    layout();
    EXPECT_EQ(band->rect(), Rect2(0, 1512, 720, 88));
    EXPECT_EQ(centred->rect(), Rect2(260, 750, 200, 100));
    // A control grows past its anchored rectangle to its minimum, centred presets both ways.
    centred->set_custom_minimum_size({300, 100});
    layout();
    // The extra 100 pixels of width are split evenly, so the left edge moves from 260 to 210.
    EXPECT_EQ(centred->rect(), Rect2(210, 750, 300, 100));
}

TEST_F(LayoutUiTest, WrappedLabelGrowsTallerInANarrowerBox) {
    auto* box = add<VBoxContainer>();
    box->set_position({0, 0});
    auto* label = box->make_child<Label>(
        "A long sentence that certainly needs more than one line when the box is narrow.");
    label->set_autowrap(true);
    auto* below = box->make_child<Control>();
    below->set_custom_minimum_size({10, 20});
    const double line = text->line_height(Label::DEFAULT_FONT_SIZE);
    double last_height = 0.0;
    for (double width : {700.0, 300.0, 150.0}) {
        // A height of 0 is less than the content needs, so the box grows to its minimum height,
        // which depends on how the label wraps at this width.
        box->set_size({width, 0});
        layout();
        const size_t lines = label->visible_lines().size();
        // The label's height is the unrounded line height times the number of lines, rounded up
        // once at the end.
        EXPECT_EQ(label->size().y, std::ceil(line * lines)) << width;
        EXPECT_EQ(below->position().y, label->size().y + 4) << width;
        EXPECT_EQ(box->size().y, label->size().y + 4 + 20) << width;
        // The widths go from wide to narrow, so each pass must need more height than the one
        // before.
        EXPECT_GT(label->size().y, last_height) << width;
        last_height = label->size().y;
    }
    EXPECT_GE(label->visible_lines().size(), 4u);
}

TEST_F(LayoutUiTest, WrappedLabelInARowTakesItsShareThenWraps) {
    auto* row = add<HBoxContainer>();
    row->set_size({400, 0});
    block(row, {100, 10});
    auto* label =
        row->make_child<Label>("短い文章ですが、この幅では折り返して二行以上になるはずです。");
    label->set_autowrap(true);
    label->set_h_size_flags(SIZE_EXPAND_FILL);
    layout();
    EXPECT_EQ(label->rect().position.x, 104);
    // The label gets what the block and the default gap leave: 400 - 100 - 4 = 296. It wraps at
    // that width, and the row then takes its height from the wrapped label.
    EXPECT_EQ(label->size().x, 296);
    EXPECT_GE(label->visible_lines().size(), 2u);
    EXPECT_EQ(row->size().y, label->size().y);
}

TEST_F(LayoutUiTest, LabelLineLimitsAndEllipsisInABox) {
    const std::string sentence =
        "A long sentence that certainly needs more than one line when the box is narrow.";
    const double line = text->line_height(Label::DEFAULT_FONT_SIZE);
    const double full_width = text->line_width(sentence, Label::DEFAULT_FONT_SIZE);
    struct Case {
        const char* name;
        bool autowrap;
        int max_lines;
        bool ellipsis;
        size_t lines;
        bool ends_in_ellipsis;
        // A negative value skips the width check.
        double width;  // the label's width in a 150 px column that only fills
    };
    const Case cases[] = {
        {"wrapped, two lines at most", true, 2, false, 2, true, 150},
        {"one line cut short", false, 0, true, 1, true, 150},
        {"one line that needs its width", false, 0, false, 1, false, std::ceil(full_width)},
        {"two text lines, limit one", false, 1, false, 1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* column = add<VBoxContainer>();
        column->set_size({150, 0});
        // Only the last case has a limit of one, and it uses text with a newline, so a whole line
        // is dropped. The first line then ends in an ellipsis although the overrun option is off.
        auto* label = column->make_child<Label>(c.max_lines == 1 ? "First\nSecond" : sentence);
        label->set_autowrap(c.autowrap);
        label->set_max_lines_visible(c.max_lines);
        label->set_text_overrun_ellipsis(c.ellipsis);
        layout();
        const std::vector<std::string> lines = label->visible_lines();
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.back().ends_with(TextServer::ELLIPSIS), c.ends_in_ellipsis);
        EXPECT_EQ(label->size().y, std::ceil(line * c.lines));
        if (c.width > 0) {
            EXPECT_EQ(label->size().x, c.width);
        }
        for (const std::string& l : lines) {
            // A label that neither wraps nor cuts its text keeps its full width and pushes past
            // the 150 pixel column, so the limit does not hold for it.
            if (c.ellipsis || c.autowrap) {
                EXPECT_LE(text->line_width(l, Label::DEFAULT_FONT_SIZE), 150.0) << l;
            }
        }
        column->queue_free();
        // Running a frame gives the queued removal its turn before the next case adds its column.
        frame();
    }
}

TEST_F(LayoutUiTest, ScrollRangePageAndBringIntoView) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_size({300, 400});
    auto* list = scroll->make_child<VBoxContainer>();
    // Without gaps row i covers exactly i * 100 to i * 100 + 100, which the scroll offsets below
    // are based on.
    list->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 0);
    std::vector<Control*> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(block(list, {0, 100}));
    }
    layout();
    EXPECT_EQ(scroll->v_scroll_range(), 1000);
    EXPECT_EQ(scroll->v_scroll_page(), 400);
    EXPECT_EQ(scroll->v_scroll_max(), 600);
    EXPECT_TRUE(scroll->is_scroll_bar_visible());
    // The visible scroll bar takes 6 pixels from the width of the content.
    EXPECT_EQ(list->size().x, 300 - 6);

    scroll->set_v_scroll(9999);
    // Offsets are clamped to the range from 0 to 1000 - 400 = 600.
    EXPECT_EQ(scroll->v_scroll(), 600);
    scroll->set_v_scroll(-5);
    EXPECT_EQ(scroll->v_scroll(), 0);

    scroll->ensure_control_visible(rows[6]);  // 600..700 -> bottom edge at the page end
    // Scrolling moves only as far as needed: the row's bottom edge at 700 minus the page of 400
    // gives 300.
    EXPECT_EQ(scroll->v_scroll(), 300);
    EXPECT_EQ(rows[6]->global_position().y, 300);
    scroll->ensure_control_visible(rows[4]);  // 400..500 is already visible
    EXPECT_EQ(scroll->v_scroll(), 300);
    scroll->ensure_control_visible(rows[1]);
    // Row 1 lies above the visible part, so its top edge at 100 becomes the new offset.
    EXPECT_EQ(scroll->v_scroll(), 100);

    // The offset stays across hiding and showing unless told to reset.
    scroll->hide();
    scroll->show();
    EXPECT_EQ(scroll->v_scroll(), 100);
    scroll->set_reset_on_show(true);
    scroll->hide();
    scroll->show();
    EXPECT_EQ(scroll->v_scroll(), 0);

    // Short content: no range to scroll, and no bar in automatic mode.
    for (size_t i = 3; i < rows.size(); ++i) {
        rows[i]->hide();
    }
    layout();
    EXPECT_EQ(scroll->v_scroll_max(), 0);
    EXPECT_FALSE(scroll->is_scroll_bar_visible());
    scroll->set_vertical_scroll_mode(ScrollContainer::ScrollMode::AlwaysShow);
    layout();
    EXPECT_TRUE(scroll->is_scroll_bar_visible());
}

TEST_F(LayoutUiTest, LayoutRunsBeforeTheFrameIsDrawn) {
    auto* panel = add<Control>();
    panel->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    frame();
    EXPECT_EQ(panel->size(), Vector2(720, 1280));
    auto* child = panel->make_child<Control>();
    child->set_custom_minimum_size({40, 40});
    child->set_anchors_and_offsets_preset(LayoutPreset::BottomRight);
    // Adding and anchoring the child only queues a layout; the next frame carries it out and
    // clears the flag.
    EXPECT_TRUE(ui->is_layout_queued());
    frame();
    EXPECT_FALSE(ui->is_layout_queued());
    EXPECT_EQ(child->rect(), Rect2(680, 1240, 40, 40));
}

TEST_F(LayoutUiTest, MetadataAndVisibilityInTree) {
    auto* parent = add<Control>();
    auto* child = parent->make_child<Control>();
    child->set_meta("i18n_key", "EXIT_GAME");
    EXPECT_EQ(child->get_meta("i18n_key"), "EXIT_GAME");
    EXPECT_EQ(child->get_meta("missing", "none"), "none");
    EXPECT_TRUE(child->has_meta("i18n_key"));
    child->remove_meta("i18n_key");
    EXPECT_FALSE(child->has_meta("i18n_key"));

    int changes = 0;
    child->visibility_changed.connect([&] { ++changes; });
    parent->hide();
    // is_visible() reports the control's own setting, while is_visible_in_tree() also takes its
    // ancestors into account.
    EXPECT_TRUE(child->is_visible());
    EXPECT_FALSE(child->is_visible_in_tree());
    child->hide();
    child->hide();
    // Three hide calls affect the child, one on its parent and two on itself, but the signal comes
    // once.
    EXPECT_EQ(changes, 1);
}

// Layout finds the controls among a node's children by the kind each control marks.
TEST(ControlKind, ControlsAndTheRootAreKnownWithoutACast) {
    VBoxContainer box;
    Label label;
    CanvasItem item;
    UiRoot root;
    EXPECT_EQ(as_control(&box), &box);
    EXPECT_EQ(as_control(&label), &label);
    EXPECT_EQ(as_control(&item), nullptr);
    EXPECT_EQ(as_control(&root), nullptr);
    EXPECT_TRUE(root.is_kind(Node::Kind::UiRoot));
    // The root answers to both kinds, so a check for CanvasLayer accepts it as well. It is still
    // not a control, and as_control gives null for it.
    EXPECT_TRUE(root.is_kind(Node::Kind::CanvasLayer));
    EXPECT_FALSE(box.is_kind(Node::Kind::UiRoot));
}

}  // namespace
}  // namespace engine::test
