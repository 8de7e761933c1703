/*
 * Shows one of three hill paintings for the current phase name and draws a fading glow and a
 * distance readout over it. State comes in through set_jump_state or a reset; both end in
 * apply_layers, which alone decides visibility, position and size of the layers. process fades the
 * glow frame by frame, and draw reads the stored state without changing it. The paintings and the
 * shade are children of one clipped node, so redrawing the glow or readout does not touch them.
 */
#include "src/ski_jump/ski_jump_background.h"

#include <algorithm>

#include "engine/core/logical_view.h"
#include "engine/core/strings.h"
#include "engine/render/canvas.h"
#include "engine/ui/texture_rect.h"
#include "src/data/draw_depth.h"
#include "src/ski_jump/packaged_texture.h"
#include "src/ski_jump/ski_jump_backdrop_shade.h"

namespace zenvar {

namespace {

using engine::Color;
using engine::Vector2;

constexpr Color GLOW_RGB(0.82f, 0.96f, 1.0f);
constexpr float GLOW_ALPHA = 0.34f;
constexpr Color READOUT_COLOR(0.82f, 0.97f, 1.0f, 0.52f);
constexpr int READOUT_FONT_SIZE = 22;
constexpr double READOUT_LEFT = 28.0;
constexpr double READOUT_ABOVE_BOTTOM = 38.0;

// LANDED counts too, so the final distance stays on screen after touchdown until a reset puts the
// phase back to RUN_IN.
bool is_in_air_or_down(std::string_view phase) {
    return phase == "FLIGHT" || phase == "LANDING_APPROACH" || phase == "LANDED";
}

}  // namespace

SkiJumpBackground::SkiJumpBackground(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    // The paintings and their shade change only with the phase: together, clipped to the view,
    // they are one still picture beneath the backdrop's own glow and readout.
    hill_ = make_child<engine::Control>("Hill");
    hill_->set_mouse_filter(MouseFilter::Ignore);
    hill_->set_clip_contents(true);
    hill_->set_z_index(draw_depth::BENEATH_PARENT);
    const auto make_layer = [this](const char* layer_name) {
        auto* layer = hill_->make_child<engine::TextureRect>(layer_name);
        layer->set_stretch_mode(engine::TextureRect::StretchMode::KeepAspectCovered);
        layer->set_mouse_filter(MouseFilter::Ignore);
        return layer;
    };
    inrun_ = make_layer("InrunTexture");
    flight_ = make_layer("FlightTexture");
    landing_ = make_layer("LandingTexture");
    shade_ = hill_->make_child<SkiJumpBackdropShade>();
}

void SkiJumpBackground::ready() {
    // The layers exist from construction on, so apply_layers can rely on its pointers; their
    // textures are loaded only here, where tree() is handed to the loader.
    inrun_->set_texture(load_packaged_texture(tree(), INRUN_TEXTURE_PATH));
    flight_->set_texture(load_packaged_texture(tree(), FLIGHT_TEXTURE_PATH));
    landing_->set_texture(load_packaged_texture(tree(), LANDING_TEXTURE_PATH));
    apply_layers();
}

// Writes the phase directly instead of going through set_jump_state, and clears the glow, so a new
// run or a return to the idle look starts without a flash. The two public resets differ only in
// the gameplay flag, which sets the strength of the dim and whether a distance may show.
void SkiJumpBackground::reset_state(bool gameplay) {
    gameplay_ = gameplay;
    phase_name_ = "RUN_IN";
    distance_m_ = 0.0;
    run_in_progress_ = 0.0;
    transition_glow_ = 0.0;
    apply_layers();
    queue_redraw();
}

void SkiJumpBackground::begin_run() {
    reset_state(true);
}

void SkiJumpBackground::reset_jump() {
    reset_state(false);
}

void SkiJumpBackground::set_jump_state(std::string_view phase_name, double distance_m,
                                       double run_in_progress) {
    // Must be worked out before phase_name_ is overwritten below. Repeating FLIGHT every frame
    // therefore starts the glow once, and LANDED starts none because it keeps the landing
    // painting.
    const bool camera_change =
        phase_name != phase_name_ && (phase_name == "FLIGHT" || phase_name == "LANDING_APPROACH");
    phase_name_ = std::string(phase_name);
    // Out-of-range input is pulled in rather than rejected: a distance of -3 is stored as 0 and a
    // run-in progress of 1.4 as 1.
    distance_m_ = std::max(0.0, distance_m);
    run_in_progress_ = std::clamp(run_in_progress, 0.0, 1.0);
    if (camera_change) {
        transition_glow_ = 1.0;
    }
    apply_layers();
    queue_redraw();
}

Vector2 SkiJumpBackground::drawn_size() const {
    const Vector2 s = size();
    // Before its first layout it draws at the default logical view size.
    if (s.x <= 0.0 || s.y <= 0.0) {
        return {engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    }
    return s;
}

void SkiJumpBackground::apply_layers() {
    const Vector2 s = drawn_size();
    const bool flight = phase_name_ == "FLIGHT";
    const bool landing = phase_name_ == "LANDING_APPROACH" || phase_name_ == "LANDED";
    // The in-run is the fallback for every other name, SPEED and unknown ones included, so exactly
    // one painting is visible at any time.
    const bool inrun = !flight && !landing;
    inrun_->set_visible(inrun);
    flight_->set_visible(flight);
    landing_->set_visible(landing);
    // The sideways shift is half of the extra 15 % width, which centres the painting: in a view
    // 1000 wide it runs from -75 to 1075. The hill's clipping cuts off the overhang.
    inrun_->set_position({INRUN_LAYER_SHIFT_X * s.x, INRUN_LAYER_SHIFT_Y * s.y});
    // Scaled by 1.15 and moved up by 15.6 % of the view, the painting would end 0.6 % above
    // the bottom edge; it reaches down to the edge instead.
    inrun_->set_size(
        {s.x * INRUN_LAYER_SCALE, s.y * std::max(INRUN_LAYER_SCALE, 1.0 - INRUN_LAYER_SHIFT_Y)});
    for (engine::TextureRect* layer : {flight_, landing_}) {
        layer->set_position({0.0, 0.0});
        layer->set_size(s);
    }
    // The cast gives both list entries the same pointer type, without which the loop's list would
    // not compile. The size is set only on a real change, because this runs on every state update
    // and on every frame of a match's in-run.
    for (engine::Control* whole_view : {hill_, static_cast<engine::Control*>(shade_)}) {
        if (whole_view->size() != s) {
            whole_view->set_size(s);
        }
    }
    shade_->set_gameplay(gameplay_);
}

void SkiJumpBackground::process(double delta) {
    if ((phase_name_ == "SPEED" || phase_name_ == "RUN_IN") && gameplay_) {
        apply_layers();
    }
    if (transition_glow_ > 0.0) {
        // A full glow fades in 1 / 3.8, about 0.26 s, whatever the frame rate. The floor at 0
        // keeps a long frame from making the opacity in draw negative.
        transition_glow_ = std::max(0.0, transition_glow_ - GLOW_DECAY_PER_S * delta);
    }
    if (is_visible_in_tree()) {
        queue_redraw();
    }
}

// Outside a match or before take-off the text is empty, which draw takes as the sign to skip the
// readout. A distance of 123.456 reads "123.46 m".
std::string SkiJumpBackground::distance_text() const {
    if (!gameplay_ || !is_in_air_or_down(phase_name_)) {
        return "";
    }
    return engine::format_text("%0.2f m", {distance_m_});
}

void SkiJumpBackground::draw(engine::Canvas& canvas) {
    const Vector2 s = drawn_size();
    const engine::Rect2 whole({0.0, 0.0}, s);
    if (transition_glow_ > 0.0) {
        canvas.draw_rect(whole, Color(GLOW_RGB, GLOW_ALPHA * static_cast<float>(transition_glow_)));
    }
    const std::string readout = distance_text();
    if (!readout.empty()) {
        engine::TextStyle style;
        style.size = READOUT_FONT_SIZE;
        style.color = READOUT_COLOR;
        engine::TextBoxLayout layout;
        layout.v_align = engine::VAlign::Bottom;
        // The text sits at the bottom of its box, so the box's height places it: in a view 1000
        // high it ends at 962.
        canvas.draw_text_box(
            engine::Rect2(READOUT_LEFT, 0.0, s.x - READOUT_LEFT, s.y - READOUT_ABOVE_BOTTOM),
            readout, style, layout);
    }
}

}  // namespace zenvar
