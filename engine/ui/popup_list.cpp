/*
 * Fills a window with a scrolling column of buttons and places that window next to an anchor
 * rectangle. Call set_items() before open_at(), because the height is computed from the number of
 * buttons. Pressing a button closes the window and then emits its index.
 */
#include "engine/ui/popup_list.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"

namespace engine {

PopupList::PopupList(std::string name) : Window(std::move(name)) {
    set_exclusive(false);
    set_close_on_outside_press(true);
    auto panel = StyleBox::make_flat(Color::from_rgba8(0x0a, 0x14, 0x32, 0xfa));
    panel->set_border_width_all(1);
    panel->set_border_color(Color::from_rgba8(0x67, 0xe8, 0xff, 0x80));
    panel->set_corner_radius_all(12);
    panel->set_content_margin_all(6);
    add_theme_stylebox_override(ThemeStyle::PANEL, panel);
    scroll_ = make_child<ScrollContainer>("Scroll");
    scroll_->set_touch_drag_scroll(true, 3.0);
    list_ = scroll_->make_child<VBoxContainer>("Items");
    list_->add_theme_constant_override(ThemeConstant::SEPARATION, 2);
}

void PopupList::set_items(const std::vector<std::string>& texts, int selected) {
    for (Button* b : items_) {
        list_->remove_child(b);
    }
    items_.clear();
    auto plain = StyleBox::make_flat(Color::TRANSPARENT);
    plain->set_corner_radius_all(8);
    plain->set_content_margin(Side::Left, 14);
    plain->set_content_margin(Side::Right, 14);
    auto chosen = StyleBox::make_flat(Color(0.4f, 0.91f, 1.0f, 0.18f));
    chosen->set_corner_radius_all(8);
    chosen->set_content_margin(Side::Left, 14);
    chosen->set_content_margin(Side::Right, 14);
    auto held = StyleBox::make_flat(Color(0.4f, 0.91f, 1.0f, 0.3f));
    held->set_corner_radius_all(8);
    for (size_t i = 0; i < texts.size(); ++i) {
        auto* b = list_->make_child<Button>(texts[i], "Item" + std::to_string(i));
        b->set_text_alignment(HAlign::Left);
        b->set_text_overrun_ellipsis(true);
        b->set_custom_minimum_size({0.0, ITEM_HEIGHT_PX});
        // A `selected` that matches no row, such as -1, highlights nothing.
        const bool is_selected = static_cast<int>(i) == selected;
        b->add_theme_stylebox_override(ThemeStyle::NORMAL, is_selected ? chosen : plain);
        b->add_theme_stylebox_override(ThemeStyle::HOVER, chosen);
        b->add_theme_stylebox_override(ThemeStyle::PRESSED, held);
        // The index is captured by value, so each button reports its own row. Hiding first means
        // listeners run after the list was told to close.
        b->pressed.connect([this, i] {
            hide();
            index_pressed.emit(static_cast<int>(i));
        });
        items_.push_back(b);
    }
}

Button* PopupList::item_button(size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

void PopupList::open_at(const Rect2& anchor) {
    const Vector2 vp = ui_root() != nullptr ? ui_root()->viewport_size() : Vector2{720, 1280};
    const double margins = 12.0;
    // Each row counts its height plus the 2 px separation, and 12 is the panel's 6 px margin at
    // top and bottom. Five items want 5 * 58 + 12 = 302. A 1280 px viewport caps the height at
    // 768, so 14 items (824) have to scroll.
    const double wanted = static_cast<double>(items_.size()) * (ITEM_HEIGHT_PX + 2.0) + margins;
    const double height = std::min(wanted, vp.y * MAX_HEIGHT_SHARE);
    double y = anchor.end().y + 4.0;
    // A 302 px list under an anchor spanning 1000 to 1050 would end at 1054 + 302 = 1356. In a
    // 1280 px viewport it therefore opens at 1000 - 4 - 302 = 694.
    if (y + height > vp.y) {
        y = std::max(0.0, anchor.position.y - 4.0 - height);
    }
    const double width = std::max(anchor.size.x, 160.0);
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
    // bounds.
    const double x = std::clamp(anchor.position.x, 0.0, std::max(0.0, vp.x - width));
    popup({x, y, width, height});
}

}  // namespace engine
