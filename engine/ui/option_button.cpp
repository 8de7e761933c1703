/*
 * Couples a button with a pop-up list that it owns as a child. Pressing the button copies the
 * current entries into the list and opens it; a pick comes back through index_pressed, which
 * selects the entry and then emits item_selected. All changes of selection go through select(),
 * which keeps the index and the button's text in step.
 */
#include "engine/ui/option_button.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/scroll_container.h"

namespace engine {
namespace {

constexpr double ARROW_SPACE_PX = 30.0;

}  // namespace

OptionButton::OptionButton(std::string name) : Button("", std::move(name)) {
    set_text_alignment(HAlign::Left);
    set_text_overrun_ellipsis(true);
    popup_ = make_child<PopupList>("Popup");
    popup_->index_pressed.connect([this](int index) {
        // Selecting first lets listeners read the new entry through selected() and
        // selected_metadata().
        select(index);
        item_selected.emit(index);
    });
}

void OptionButton::add_item(std::string text, int id) {
    // A negative id is replaced by the entry's index, so a third item added without one gets 2.
    items_.push_back({std::move(text), id < 0 ? static_cast<int>(items_.size()) : id, ""});
    // The first entry is selected at once, without a signal.
    if (selected_ < 0) {
        select(0);
    }
}

void OptionButton::clear() {
    items_.clear();
    select(-1);
}

std::string OptionButton::item_text(size_t index) const {
    return index < items_.size() ? items_[index].text : "";
}

void OptionButton::set_item_metadata(size_t index, std::string metadata) {
    if (index < items_.size()) {
        items_[index].metadata = std::move(metadata);
    }
}

std::string OptionButton::item_metadata(size_t index) const {
    return index < items_.size() ? items_[index].metadata : "";
}

void OptionButton::select(int index) {
    // Any index out of range becomes -1, so selected_ can index items_ whenever it is not
    // negative.
    selected_ = index >= 0 && static_cast<size_t>(index) < items_.size() ? index : -1;
    set_text(selected_ >= 0 ? items_[static_cast<size_t>(selected_)].text : "");
}

std::string OptionButton::selected_metadata() const {
    return selected_ >= 0 ? items_[static_cast<size_t>(selected_)].metadata : "";
}

void OptionButton::show_popup() {
    std::vector<std::string> texts;
    texts.reserve(items_.size());
    for (const Item& item : items_) {
        texts.push_back(item.text);
    }
    popup_->set_items(texts, selected_);
    popup_->open_at(global_rect());
    // Must follow set_items, which supplies the buttons that item_button looks up.
    if (selected_ >= 0) {
        popup_->scroll()->ensure_control_visible(
            popup_->item_button(static_cast<size_t>(selected_)));
    }
}

void OptionButton::on_pressed() {
    show_popup();
}

Rect2 OptionButton::text_rect() const {
    Rect2 r = Button::text_rect();
    r.size.x = std::max(0.0, r.size.x - ARROW_SPACE_PX);
    return r;
}

void OptionButton::draw(Canvas& canvas) {
    Button::draw(canvas);
    // Uses the base rectangle because the override has already cut off the arrow's space. The
    // arrow spans 17 to 3 pixels from its right edge, within the 30 reserved.
    const Rect2 r = Button::text_rect();
    const Vector2 c{r.end().x - 10.0, size().y * 0.5};
    const Vector2 pts[3] = {c + Vector2{-7, -4}, c + Vector2{0, 4}, c + Vector2{7, -4}};
    canvas.draw_polyline(pts, current_font_color(), 2.5);
}

}  // namespace engine
