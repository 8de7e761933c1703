// The sprint arena's jump line label. None of it changes the course.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/ui/label.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/services/localization_service.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_obstacle.h"

namespace zenvar {

namespace {

using engine::Color;

constexpr Color LABEL_HURDLE(1.0f, 0.82f, 0.28f);
constexpr Color LABEL_BLOCK = rgb_hex(0x69dcff);
constexpr Color LABEL_GATE = rgb_hex(0x65f0c2);
constexpr Color LABEL_SHADOW(0.01f, 0.02f, 0.08f, 0.95f);
constexpr int LABEL_FONT_SIZE = 15;
constexpr int LABEL_Z = 200;
constexpr double LABEL_SIDE_PX = 210.0;
constexpr double LABEL_ABOVE_LINE_PX = 35.0;
constexpr double LABEL_MIN_WIDTH_PX = 180.0;
constexpr double LABEL_HEIGHT_PX = 30.0;
constexpr double LABEL_DIM_OPACITY = 0.58;
// Without the text service the label reads in English and the action is the key.
constexpr std::string_view FALLBACK_WORD = "JUMP LINE";

// Bounds the opacity to 0..1 before the conversion to float.
Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

// Kinds other than block and gate share the hurdle colour, so an empty cue_kind_ is a valid input.
Color label_color(std::string_view kind) {
    if (kind == SprintObstacle::BLOCK) {
        return LABEL_BLOCK;
    }
    return kind == SprintObstacle::GATE ? LABEL_GATE : LABEL_HURDLE;
}

// Returns a text key, not display text; refresh_label looks it up. Its cases must match those of
// label_color, or a cue's colour and wording would disagree.
std::string_view action_key(std::string_view kind) {
    if (kind == SprintObstacle::BLOCK) {
        return "SPRINT_CUE_MOVE";
    }
    return kind == SprintObstacle::GATE ? "SPRINT_CUE_SAFE_LANE" : "SPRINT_CUE_JUMP";
}

}  // namespace

// --- The jump line label ---

void SprintArena::make_label() {
    // Has to run before layout_label and refresh_label, which use label_ unchecked. The label is
    // created hidden, so filling in its text does not show it.
    label_ = make_child<engine::Label>("", "JumpLineLabel");
    label_->set_z_index(LABEL_Z);
    label_->set_horizontal_alignment(engine::HAlign::Center);
    label_->set_vertical_alignment(engine::VAlign::Center);
    label_->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    label_->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, LABEL_FONT_SIZE);
    label_->add_theme_color_override(engine::ThemeColor::FONT_SHADOW_COLOR, LABEL_SHADOW);
    label_->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_X, 2);
    label_->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_Y, 2);
    label_->hide();
}

void SprintArena::layout_label() {
    // Keeps 210 px free on the left and, from a 600 px viewport up, on the right as well: 800 px
    // leaves a label of 380 px. Narrower viewports get the 180 px minimum.
    label_->set_position({LABEL_SIDE_PX, get_jump_line_y() - LABEL_ABOVE_LINE_PX});
    label_->set_size(
        {std::max(viewport_size_.x - 2.0 * LABEL_SIDE_PX, LABEL_MIN_WIDTH_PX), LABEL_HEIGHT_PX});
}

LocalizationService* SprintArena::localization() const {
    return service<LocalizationService>();
}

void SprintArena::enter_tree() {
    // Refreshes the words already on the label when the language changes; without the service no
    // connection is made.
    if (LocalizationService* texts = localization()) {
        texts->locale_changed.connect(this, [this](const std::string&) { refresh_label(); });
    }
}

void SprintArena::refresh_label() {
    // Reads the cue state rather than taking it as arguments, so cue_active_ and cue_kind_ must be
    // set before the call. The service is looked up on each call and may be null.
    const LocalizationService* texts = localization();
    const std::string word =
        texts != nullptr ? texts->text("SPRINT_JUMP_LINE") : std::string(FALLBACK_WORD);
    std::string text;
    if (cue_active_) {
        const std::string_view key = action_key(cue_kind_);
        const std::string action = texts != nullptr ? texts->text(key) : std::string(key);
        text = engine::format_text("▲  %s · %s  ▲", {word, action});
    } else {
        text = engine::format_text("▲  %s  ▲", {word});
    }
    label_->set_text(std::move(text));
    // An active cue shows at full opacity; otherwise the colour still follows cue_kind_, at 0.58.
    label_->add_theme_color_override(
        engine::ThemeColor::FONT_COLOR,
        at(label_color(cue_kind_), cue_active_ ? 1.0 : LABEL_DIM_OPACITY));
}

}  // namespace zenvar
