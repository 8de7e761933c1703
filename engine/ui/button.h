#pragma once

#include <memory>
#include <string>

#include "engine/render/text_style.h"
#include "engine/ui/control.h"

namespace engine {

// A pressable face with a text. A press inside arms it; `pressed` fires on the release of that
// same pointer inside the button, never on a cancelled release (a scrolling drag ended it) or
// one outside. Hover comes from the mouse only. Children are placed by their anchors over the
// face.
//
// Theme: faces "normal", "hover", "pressed", "disabled" (a missing one falls back to
// "normal") and "focus" drawn over the face while focused; text "font_size" (20),
// "font_color", "font_hover_color", "font_pressed_color", "font_disabled_color",
// "font_focus_color" (falls back to "font_color"), "font_outline_color", "outline_size",
// "font_shadow_color", "shadow_offset_x", "shadow_offset_y". A flat button draws no face.
class Button : public Control {
  public:
    enum class DrawMode { Normal, Hover, Pressed, Disabled };
    static constexpr int DEFAULT_FONT_SIZE = 20;

    explicit Button(std::string text = "", std::string name = "");
    ThemeKeys theme_keys() const override;

    void set_text(std::string text);
    const std::string& text() const { return text_; }
    void set_text_alignment(HAlign align);
    HAlign text_alignment() const { return text_align_; }
    // Text wider than the button ends with an ellipsis (and needs no width).
    void set_text_overrun_ellipsis(bool ellipsis);
    void set_disabled(bool disabled);
    bool is_disabled() const { return disabled_; }
    void set_flat(bool flat);
    bool is_flat() const { return flat_; }

    // A toggle button flips its pressed state on each press and reports `toggled`.
    void set_toggle_mode(bool toggle);
    bool is_toggle_mode() const { return toggle_mode_; }
    bool is_pressed() const { return toggled_on_; }
    void set_pressed(bool pressed);
    void set_pressed_no_signal(bool pressed);

    // True between a press and its release (the finger is down on it).
    bool is_held() const { return held_; }
    DrawMode draw_mode() const;
    Color current_font_color() const;
    std::shared_ptr<StyleBox> current_face() const;
    TextStyle text_style() const;

    void gui_input(InputEvent& event) override;
    void draw(Canvas& canvas) override;

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled;

  protected:
    Vector2 content_minimum_size() const override;
    void on_visibility_changed() override;
    void on_pointer_capture_lost() override;
    // Called for a completed press (after toggling), before `pressed` is emitted.
    virtual void on_pressed() {}
    // Where the text goes inside the face.
    virtual Rect2 text_rect() const;
    // Room the face needs besides the text (a check box adds its box).
    virtual Vector2 extra_minimum_size() const { return {}; }

  private:
    void release(bool inside, bool cancelled);
    void drop_held_press();

    std::string text_;
    HAlign text_align_ = HAlign::Center;
    bool ellipsis_ = false;
    bool disabled_ = false;
    bool flat_ = false;
    bool toggle_mode_ = false;
    bool toggled_on_ = false;
    bool held_ = false;
    bool held_inside_ = false;
    int held_pointer_ = 0;
};

}  // namespace engine
