/*
 * Shows one event as a button made of child nodes: a panel, a picture or a layered figure, and
 * text labels. configure() reads the definition and set_content() supplies the texts; whichever
 * comes first creates the children, and both lay the card out afresh. layout_card() also runs on
 * each resize and picks one of two arrangements by released_. Pointer events pass through the
 * button's own handling, which drives the pressed look, and then through a touch or mouse filter
 * that decides whether the press was a tap. Both filters end in activate(), which spaces out the
 * activation signal.
 */
#include "src/ui/hub/mode_hub_card.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_library.h"
#include "engine/ui/style_box.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/hub/mode_hub_card_panel.h"
#include "src/ui/hub/mode_hub_figure.h"
#include "src/ui/widgets/mode_art_display.h"

namespace zenvar {

using engine::Color;
using engine::InputEvent;
using engine::Json;
using engine::Label;
using engine::Vector2;
using Layer = ModeHubFigure::Layer;

namespace {

// Used until configure() runs, and by it when the definition gives no accent.
constexpr Color DEFAULT_ACCENT = rgb_hex(0x67e8ff);
// Used only until configure() runs; from then on a missing secondary colour is derived from the
// accent instead.
constexpr Color DEFAULT_SECONDARY = rgb_hex(0x458cff);
constexpr Color TEXT_SHADOW{0.0f, 0.0f, 0.04f, 0.72f};
constexpr float ART_OPACITY = 0.88f;

// The styling that differs from label to label; what the labels share is set in ensure_children().
struct LabelLook {
    int font_size;
    Color color;
    engine::HAlign align;
};
// Indexed by ModeHubCard::Text.
constexpr LabelLook LABEL_LOOKS[ModeHubCard::TEXT_COUNT] = {
    {32, Color::WHITE, engine::HAlign::Left},
    {17, Color(0.78f, 0.88f, 1.0f, 0.9f), engine::HAlign::Left},
    {20, Color(0.93f, 0.96f, 1.0f, 0.98f), engine::HAlign::Left},
    {15, Color(0.75f, 0.84f, 1.0f, 0.82f), engine::HAlign::Left},
    {24, Color::WHITE, engine::HAlign::Left},
    {15, rgb_hex(0xffe286), engine::HAlign::Left},
    {19, rgb_hex(0xfff3bc), engine::HAlign::Left},
    {14, Color::WHITE, engine::HAlign::Center},
    {15, Color::WHITE, engine::HAlign::Center},
};

}  // namespace

// The card is usable before configure(), but it has no children yet, so a resize at that stage is
// ignored by layout_card().
ModeHubCard::ModeHubCard(std::string name)
    : Button("", std::move(name)), accent_(DEFAULT_ACCENT), secondary_(DEFAULT_SECONDARY) {
    set_flat(true);
    set_focus_mode(FocusMode::None);
    set_clip_contents(true);
    add_theme_stylebox_override(engine::ThemeStyle::FOCUS, engine::StyleBox::make_empty());
    for (const engine::ThemeColor key :
         {engine::ThemeColor::FONT_COLOR, engine::ThemeColor::FONT_HOVER_COLOR,
          engine::ThemeColor::FONT_PRESSED_COLOR, engine::ThemeColor::FONT_DISABLED_COLOR,
          engine::ThemeColor::FONT_FOCUS_COLOR}) {
        // The button carries the title as its own text as well (see set_content); transparent font
        // colours in these states keep it from showing beneath the Title label.
        add_theme_color_override(key, Color::TRANSPARENT);
    }
    button_down.connect(this, [this] { set_pressed_look(true); });
    button_up.connect(this, [this] { set_pressed_look(false); });
    resized.connect(this, [this] { layout_card(); });
}

ModeHubCard::~ModeHubCard() = default;

// May be called again with another definition: each field is read anew or falls back to its
// default, and the existing children are reused. The order matters, since the visual falls back to
// the code just read and the secondary colour to a darkened form of the accent just read.
void ModeHubCard::configure(const Json& definition) {
    mode_code_ = engine::get_string(definition, "code", "UP");
    released_ = engine::get_bool(definition, "released", false);
    visual_type_ = engine::get_string(definition, "visual", mode_code_);
    accent_ = read_cosmetic_color(definition, "accent", DEFAULT_ACCENT);
    secondary_ = read_cosmetic_color(definition, "secondary", darken(accent_, 0.24f));
    art_path_ = engine::get_string(definition, "art_path", "");
    // On the first call there is no art display yet, so this only fills art_texture_, and
    // ensure_children() below hands the texture over.
    load_art();

    set_disabled(!released_);
    set_default_cursor_shape(released_ ? engine::CursorShape::PointingHand
                                       : engine::CursorShape::Arrow);
    set_custom_minimum_size({0.0, released_ ? RELEASED_MIN_HEIGHT_PX : COMING_MIN_HEIGHT_PX});
    ensure_children();
    layout_card();
    update_looks();
}

void ModeHubCard::set_content(std::string title_value, std::string metric_value,
                              std::string description_value, std::string best_caption,
                              std::string best_value, std::string king_caption,
                              std::string king_value, std::string badge_value,
                              std::string enter_value) {
    ensure_children();
    // These two calls copy the strings and must stay ahead of the array below, which moves them
    // out.
    set_text(title_value);
    set_tooltip_text(description_value);
    // The order must match ModeHubCard::Text, because the position here is the index into labels_,
    // as it is for LABEL_LOOKS.
    std::string texts[TEXT_COUNT] = {
        std::move(title_value),  std::move(metric_value), std::move(description_value),
        std::move(best_caption), std::move(best_value),   std::move(king_caption),
        std::move(king_value),   std::move(badge_value),  std::move(enter_value)};
    for (size_t i = 0; i < TEXT_COUNT; ++i) {
        labels_[i]->set_text(std::move(texts[i]));
    }
    // The badge's visibility depends on its text, so new texts need a new layout even at an
    // unchanged size.
    layout_card();
}

void ModeHubCard::enter_tree() {
    Button::enter_tree();
    // A card configured before it joined the tree loads its art now.
    if (!art_texture_) {
        load_art();
    }
}

void ModeHubCard::load_art() {
    // Cleared first, so an empty path, an absent library or an unknown file leaves no picture of
    // an earlier definition behind. A null texture is what makes layout_card() show the figure.
    art_texture_.reset();
    auto* library = service<engine::TextureLibrary>();
    if (!art_path_.empty() && library != nullptr && library->exists(art_path_)) {
        art_texture_ = library->get(art_path_);
    }
    if (art_display_ != nullptr) {
        art_display_->set_texture(art_texture_);
        layout_card();
    }
}

// In drawing order: the panel, the art or the figure's layers, the texts.
void ModeHubCard::ensure_children() {
    // Can be called repeatedly: each part is made only while its pointer is null.
    if (panel_ == nullptr) {
        panel_ = make_child<ModeHubCardPanel>("Panel");
    }
    if (art_display_ == nullptr) {
        art_display_ = make_child<ModeArtDisplay>("Art");
        art_display_->set_self_modulate(Color(Color::WHITE, ART_OPACITY));
        art_display_->set_texture(art_texture_);
    }
    // The three layers are made together, so the first one stands for the set.
    if (figures_[0] == nullptr) {
        figures_ = {make_child<ModeHubFigure>(Layer::Back, "FigureBack"),
                    make_child<ModeHubFigure>(Layer::Moving, "FigureMoving"),
                    make_child<ModeHubFigure>(Layer::Front, "FigureFront")};
    }
    for (size_t i = 0; i < TEXT_COUNT; ++i) {
        if (labels_[i] != nullptr) {
            continue;
        }
        const LabelLook& look = LABEL_LOOKS[i];
        Label* label = make_child<Label>();
        label->set_mouse_filter(MouseFilter::Ignore);
        label->set_vertical_alignment(engine::VAlign::Center);
        label->set_horizontal_alignment(look.align);
        label->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, look.font_size);
        label->add_theme_color_override(engine::ThemeColor::FONT_COLOR, look.color);
        label->add_theme_color_override(engine::ThemeColor::FONT_SHADOW_COLOR, TEXT_SHADOW);
        label->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_X, 0);
        label->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_Y, 2);
        labels_[i] = label;
    }
    // From here on the settings apply to single labels and are simply set again on later calls.
    Label* title = labels_[static_cast<size_t>(Text::Title)];
    title->add_theme_constant_override(engine::ThemeConstant::OUTLINE_SIZE, 1);
    title->add_theme_color_override(engine::ThemeColor::FONT_OUTLINE_COLOR, Color::WHITE);
    Label* description = labels_[static_cast<size_t>(Text::Description)];
    description->set_autowrap(true);
    description->set_max_lines_visible(2);
    labels_[static_cast<size_t>(Text::KingValue)]->set_text_overrun_ellipsis(true);
    // A long caption with a rank (Korean "내 최고 기록 • WORLD #1,234") would run into the king
    // caption beside it.
    labels_[static_cast<size_t>(Text::BestCaption)]->set_text_overrun_ellipsis(true);
    update_looks();
}

void ModeHubCard::place(Text which, double x, double y, double w, double h, bool shown) {
    Label* label = labels_[static_cast<size_t>(which)];
    label->set_position({x, y});
    label->set_size({w, h});
    label->set_visible(shown);
}

void ModeHubCard::layout_card() {
    // Positions below are worked out from this width. Without children or before the card has a
    // width there is nothing to place; the resized signal or the next configure() or set_content()
    // brings the call back.
    const double w = size().x;
    if (art_display_ == nullptr || labels_[0] == nullptr || w <= 0.0) {
        return;
    }
    art_display_->set_position({4.0, 4.0});
    // Insets the art by 4 pixels at the left, top and right and 6 at the bottom: a 600 by 250 card
    // gives 592 by 240. The height is held at zero for a card under 10 pixels tall.
    art_display_->set_size({w - 8.0, std::max(0.0, size().y - 10.0)});
    art_display_->set_corner_radius(ART_CORNER_RADIUS_PX);
    art_display_->set_visible(released_ && art_texture_ != nullptr);
    art_display_->prepare_mask();
    panel_->set_position({0.0, 0.0});
    panel_->set_size(size());
    // The vector is measured from the right edge, so the figure keeps its distance from it as the
    // card widens. At a width of 600 it is (498, 124) for a released event and (508, 91)
    // otherwise, where the smaller factor of 0.68 also applies.
    const ModeHubFigure::Look figure_look{
        visual_type_,
        released_ ? Vector2{w - 102.0, 124.0} : Vector2{w - 92.0, 91.0},
        released_ ? 1.1 : 0.68,
        accent_,
        secondary_,
    };
    for (ModeHubFigure* figure : figures_) {
        figure->set_position({0.0, 0.0});
        figure->set_size(size());
        figure->set_look(figure_look);
        figure->set_visible(art_texture_ == nullptr);
    }
    if (released_) {
        // Leaves room at the right until the minimum takes over. At a width of 600 the title gets
        // 350 pixels and ends at 374, while the badge starts at 451; below a width of 500 the
        // title stays at 250.
        const double text_w = std::max(w - 250.0, 250.0);
        place(Text::Title, 24, 14, text_w, 42);
        place(Text::Metric, 25, 53, text_w, 29);
        place(Text::Description, 24, 80, std::max(w - 260.0, 250.0), 70);
        place(Text::BestCaption, 25, 181, 175, 22);
        place(Text::BestValue, 24, 203, 180, 38);
        place(Text::KingCaption, 218, 181, 220, 22);
        place(Text::KingValue, 217, 204, std::max(w - 390.0, 190.0), 35);
        place(Text::Badge, w - 149, 15, 118, 28);
        place(Text::Enter, w - 142, 207, 104, 30);
    } else {
        const double text_w = std::max(w - 260.0, 220.0);
        place(Text::Title, 23, 13, text_w, 38);
        place(Text::Metric, 24, 49, text_w, 28);
        place(Text::Description, 23, 75, text_w, 70);
        place(Text::Badge, w - 184, 17, 150, 29);
        // An event not released has no records and cannot be entered, so these labels are hidden
        // explicitly; they may still be showing from an earlier layout as a released card.
        for (Text hidden : {Text::BestCaption, Text::BestValue, Text::KingCaption, Text::KingValue,
                            Text::Enter}) {
            labels_[static_cast<size_t>(hidden)]->set_visible(false);
        }
    }
    Label* badge = labels_[static_cast<size_t>(Text::Badge)];
    // Must follow place(), which sets the label's visibility itself and would undo this.
    badge->set_visible(!badge->text().empty());
}

void ModeHubCard::on_mouse_entered() {
    Button::on_mouse_entered();
    set_hovered(true);
}

void ModeHubCard::on_mouse_exited() {
    Button::on_mouse_exited();
    set_hovered(false);
}

void ModeHubCard::set_hovered(bool hovered) {
    // Only a real change reaches the panel, so repeated reports of the same state cost nothing.
    if (hovered_ != hovered) {
        hovered_ = hovered;
        update_looks();
    }
}

void ModeHubCard::set_pressed_look(bool pressed) {
    if (pressed_ != pressed) {
        pressed_ = pressed;
        update_looks();
    }
}

// A card hidden, or on a screen hidden, mid-press never receives the release, so it forgets
// the press rather than wait for a release that never comes.
void ModeHubCard::on_pointer_capture_lost() {
    Button::on_pointer_capture_lost();
    // No finger is tracked at -1, so a late release by finger 0 no longer matches and cannot
    // activate the card.
    touch_index_ = -1;
    mouse_tracking_ = false;
    set_pressed_look(false);
}

// The button's own handling gives the pressed look; the tap filter only watches, so the
// events still reach whatever sees them after the card.
void ModeHubCard::gui_input(InputEvent& event) {
    // Returns before the base class sees the event, so a card that is not released shows no
    // pressed look either.
    if (!released_ || is_disabled()) {
        return;
    }
    Button::gui_input(event);
    if (event.type == InputEvent::Type::ScreenTouch || event.type == InputEvent::Type::ScreenDrag) {
        filter_touch(event);
    } else if (event.type == InputEvent::Type::MouseButton ||
               event.type == InputEvent::Type::MouseMotion) {
        filter_mouse(event);
    }
}

// A press counts as a tap only if it never strayed, ends close to its origin and ends on the card.
// The distance is tested again here because a pointer can jump without a move event in between,
// which leaves `moved` false.
bool ModeHubCard::is_clean_release(Vector2 origin, bool moved, Vector2 position) const {
    return !moved && position.distance_to(origin) < TAP_MAX_TRAVEL_PX && has_point(position);
}

void ModeHubCard::filter_touch(const InputEvent& event) {
    if (event.type == InputEvent::Type::ScreenTouch && event.pressed) {
        // The first finger down owns the press. A second one is ignored until the first lifts, so
        // it can neither replace the origin nor trigger the card.
        if (touch_index_ < 0) {
            touch_index_ = event.index;
            touch_origin_ = event.position;
            touch_moved_ = false;
        }
        return;
    }
    if (event.index != touch_index_) {
        return;
    }
    if (event.type == InputEvent::Type::ScreenDrag) {
        if (event.position.distance_to(touch_origin_) >= TAP_MAX_TRAVEL_PX) {
            // Stays set until the next press, so a finger that scrolls away and comes back to its
            // origin is still no tap.
            touch_moved_ = true;
        }
        return;
    }
    const bool clean =
        !event.is_cancelled() && is_clean_release(touch_origin_, touch_moved_, event.position);
    // Forgotten before activate() emits, so a handler that hides the card or changes screen finds
    // no press pending. A cancelled touch also clears the finger but does not activate.
    touch_index_ = -1;
    if (clean) {
        activate();
    }
}

void ModeHubCard::filter_mouse(const InputEvent& event) {
    if (event.type == InputEvent::Type::MouseMotion) {
        // Motion without a tracked press is mere hovering and is ignored.
        if (mouse_tracking_ && event.position.distance_to(mouse_origin_) >= TAP_MAX_TRAVEL_PX) {
            mouse_moved_ = true;
        }
        return;
    }
    if (event.button != InputEvent::MouseButtonIndex::Left) {
        return;
    }
    if (event.pressed) {
        mouse_tracking_ = true;
        mouse_origin_ = event.position;
        mouse_moved_ = false;
        return;
    }
    // The button went down somewhere else, or the press was dropped when the capture was lost.
    if (!mouse_tracking_) {
        return;
    }
    mouse_tracking_ = false;
    if (is_clean_release(mouse_origin_, mouse_moved_, event.position)) {
        activate();
    }
}

int64_t ModeHubCard::clock_ms() const {
    // Monotonic, so a change of the system clock does not disturb the gap test in activate().
    // Outside the tree it gives 0.
    return tree() != nullptr ? tree()->clock().monotonic_ms() : 0;
}

void ModeHubCard::activate() {
    const int64_t now = clock_ms();
    // A tap reported as a touch and again as a mouse click within the gap counts once. A refused
    // attempt leaves last_activation_ms_ alone, so the gap runs from the last accepted one and
    // repeated tapping does not prolong it.
    if (now - last_activation_ms_ < ACTIVATION_GAP_MS) {
        return;
    }
    last_activation_ms_ = now;
    activation_requested.emit();
}

// Paints nothing itself and does not call Button::draw(); the card's look comes from its child
// nodes.
void ModeHubCard::draw(engine::Canvas& canvas) {
    (void)canvas;
}

void ModeHubCard::update_looks() {
    // The state may change before the panel exists. Nothing is lost, as ensure_children() calls
    // this again once it has made the panel.
    if (panel_ != nullptr) {
        panel_->set_look({released_, hovered_, pressed_, accent_, secondary_});
    }
}

}  // namespace zenvar
