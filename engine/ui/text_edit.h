#pragma once

#include <string>
#include <vector>

#include "engine/ui/text_field.h"

namespace engine {

// A multi-line text field that wraps at its edge and scrolls vertically to keep the caret in
// view. Enter starts a new line; `text_changed` follows every edit by the user, paste
// included. A listener may call set_text() (to cut the text to a limit, say) from inside its
// handler: set_text() never reports a change, and an edit made from inside the handler does
// not enter it again. Theme as TextField.
class TextEdit : public TextField {
  public:
    explicit TextEdit(std::string name = "");


    void gui_input(InputEvent& event) override;
    void draw(Canvas& canvas) override;

    Signal<> text_changed;

  protected:
    void keep_caret_visible() override;
    void emit_text_changed() override;
    void on_enter_pressed() override;
    // The caret sits after the composition, so the scroll follows it.
    void on_composition_changed() override;
    std::shared_ptr<StyleBox> default_face() const override;

  private:
    // Caret position relative to the text's top-left.
    Vector2 caret_position() const;

    bool emitting_ = false;
};

}  // namespace engine
