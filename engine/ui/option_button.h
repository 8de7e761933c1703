#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.h"

namespace engine {

class PopupList;

// A drop-down choice: a button showing the selected entry that opens a pop-up list of all
// entries (above any dialog it sits in). Each entry has a text, an id and a metadata text.
// Picking an entry selects it and reports `item_selected` with its index; select() does not.
class OptionButton : public Button {
  public:
    explicit OptionButton(std::string name = "");

    void add_item(std::string text, int id = -1);
    void clear();
    size_t item_count() const { return items_.size(); }
    std::string item_text(size_t index) const;
    void set_item_metadata(size_t index, std::string metadata);
    std::string item_metadata(size_t index) const;

    // -1 selects nothing.
    void select(int index);
    int selected() const { return selected_; }
    std::string selected_metadata() const;

    PopupList* popup_list() const { return popup_; }
    void show_popup();

    void draw(Canvas& canvas) override;

    Signal<int> item_selected;

  protected:
    void on_pressed() override;
    Rect2 text_rect() const override;

  private:
    struct Item {
        std::string text;
        int id = -1;
        std::string metadata;
    };

    std::vector<Item> items_;
    int selected_ = -1;
    PopupList* popup_ = nullptr;
};

}  // namespace engine
