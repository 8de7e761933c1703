#pragma once

#include <string>
#include <vector>

#include "engine/ui/window.h"

namespace engine {

class Button;
class ScrollContainer;
class VBoxContainer;

// A pop-up list of choices (the list of an option button). Opens above every other window,
// dialogs included, closes on a press outside it, and scrolls by a one-finger drag (a drag's
// release never picks an entry). Picking an entry reports its index and closes the list.
class PopupList : public Window {
  public:
    static constexpr double ITEM_HEIGHT_PX = 56.0;
    // The list is at most this share of the viewport's height; longer lists scroll.
    static constexpr double MAX_HEIGHT_SHARE = 0.6;

    explicit PopupList(std::string name = "");

    void set_items(const std::vector<std::string>& texts, int selected);
    size_t item_count() const { return items_.size(); }
    Button* item_button(size_t index) const;
    ScrollContainer* scroll() const { return scroll_; }

    // Opens below `anchor` (viewport pixels), or above it when there is no room below.
    void open_at(const Rect2& anchor);

    Signal<int> index_pressed;

  private:
    ScrollContainer* scroll_ = nullptr;
    VBoxContainer* list_ = nullptr;
    std::vector<Button*> items_;
};

}  // namespace engine
