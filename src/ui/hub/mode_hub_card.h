#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/ui/hub/mode_hub_figure.h"

namespace zenvar {

class ModeArtDisplay;
class ModeHubCardPanel;

// One event's card on the world hub: a large flat button showing its panel, the event's art (or
// an animated figure when it has none), title, record metric, description, the player's best
// and world rank, the world king, a badge and an enter pill. Each is a child of its own that
// is drawn again only when it changes; of the figure only its moving shapes are drawn every
// frame. Only a clean tap
// (a touch or left click released where it went down, inside the card, not cancelled by a
// scrolling drag) on a released card emits activation_requested, at most once per 120 ms.
class ModeHubCard : public engine::Button {
  public:
    static constexpr double TAP_MAX_TRAVEL_PX = 4.0;
    static constexpr int64_t ACTIVATION_GAP_MS = 120;
    static constexpr double RELEASED_MIN_HEIGHT_PX = 252.0;
    static constexpr double COMING_MIN_HEIGHT_PX = 154.0;
    static constexpr double ART_CORNER_RADIUS_PX = 22.0;

    enum class Text {
        Title,
        Metric,
        Description,
        BestCaption,
        BestValue,
        KingCaption,
        KingValue,
        Badge,
        Enter,
    };
    static constexpr size_t TEXT_COUNT = 9;

    explicit ModeHubCard(std::string name = "ModeHubCard");
    ~ModeHubCard() override;

    // An event definition: code, released, visual, accent, secondary and art_path (a name in
    // the packaged data).
    void configure(const engine::Json& definition);
    // Texts already localised.
    void set_content(std::string title_value, std::string metric_value,
                     std::string description_value, std::string best_caption,
                     std::string best_value, std::string king_caption, std::string king_value,
                     std::string badge_value, std::string enter_value);

    const std::string& mode_code() const { return mode_code_; }
    bool released() const { return released_; }
    const std::string& visual_type() const { return visual_type_; }
    const engine::Color& accent() const { return accent_; }
    const engine::Color& secondary() const { return secondary_; }
    bool has_art() const { return art_texture_ != nullptr; }
    // Null until the card is configured or given content.
    const engine::Label* label(Text which) const { return labels_[static_cast<size_t>(which)]; }
    const ModeArtDisplay* art_display() const { return art_display_; }
    const ModeHubCardPanel* panel() const { return panel_; }
    // Null until the card is configured or given content.
    const ModeHubFigure* figure(ModeHubFigure::Layer layer) const {
        return figures_[static_cast<size_t>(layer)];
    }

    engine::Signal<> activation_requested;

    void enter_tree() override;
    void gui_input(engine::InputEvent& event) override;
    // The card's children draw all of it; the button's own text and boxes stay undrawn.
    void draw(engine::Canvas& canvas) override;
    void on_mouse_entered() override;
    void on_mouse_exited() override;

  protected:
    void on_pointer_capture_lost() override;

  private:
    void ensure_children();
    void load_art();
    void layout_card();
    void place(Text which, double x, double y, double w, double h, bool shown = true);
    void filter_touch(const engine::InputEvent& event);
    void filter_mouse(const engine::InputEvent& event);
    bool is_clean_release(engine::Vector2 origin, bool moved, engine::Vector2 position) const;
    void activate();
    int64_t clock_ms() const;
    void update_looks();
    void set_hovered(bool hovered);
    void set_pressed_look(bool pressed);

    std::string mode_code_ = "UP";
    bool released_ = false;
    std::string visual_type_;
    engine::Color accent_;
    engine::Color secondary_;
    std::string art_path_;
    std::shared_ptr<engine::Texture> art_texture_;

    std::array<engine::Label*, TEXT_COUNT> labels_{};
    ModeHubCardPanel* panel_ = nullptr;
    ModeArtDisplay* art_display_ = nullptr;
    // Back, Moving, Front.
    std::array<ModeHubFigure*, 3> figures_{};

    bool hovered_ = false;
    bool pressed_ = false;

    int touch_index_ = -1;
    engine::Vector2 touch_origin_;
    bool touch_moved_ = false;
    bool mouse_tracking_ = false;
    engine::Vector2 mouse_origin_;
    bool mouse_moved_ = false;
    int64_t last_activation_ms_ = -10000;
};

}  // namespace zenvar
