#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "src/cosmetics/cosmetic_color.h"

namespace engine {
class AcceptDialog;
class Button;
class ColorRect;
class Control;
class Label;
class Node;
class OptionButton;
class PanelContainer;
class StyleBox;
class VBoxContainer;
}  // namespace engine

namespace zenvar {

class LocalizationService;
struct ChoiceList;

// The interface toolkit: the label and button factories, the button palette and the panel
// styles every screen is built from. Styles are made anew on each call and belong to the
// control that takes them; the factories hand back controls that the caller adds to a parent.

// The interface colours every screen shares.
inline constexpr engine::Color TITLE_COLOR = rgb_hex(0xffe286);         // titles and headings
inline constexpr engine::Color PRIMARY_COLOR = rgb_hex(0x67e8ff);       // highlighted values
inline constexpr engine::Color SECONDARY_COLOR = rgb_hex(0xa98cff);     // secondary accents
inline constexpr engine::Color MUTED_COLOR = rgb_hex(0xc7d6fa, 0.76f);  // explanatory lines
inline constexpr engine::Color INK_COLOR = rgb_hex(0x081329);           // text on prominent buttons

// The metadata under which a label or button made by make_i18n_label / make_i18n_button
// remembers its text key.
inline constexpr std::string_view I18N_KEY_META = "i18n_key";

// Font sizes and heights of the two button forms.
inline constexpr int PROMINENT_BUTTON_FONT_SIZE = 29;
inline constexpr double PROMINENT_BUTTON_MIN_HEIGHT_PX = 82.0;
inline constexpr int PLAIN_BUTTON_FONT_SIZE = 21;
inline constexpr double PLAIN_BUTTON_MIN_HEIGHT_PX = 60.0;

// The state shifts of a button face: how far hover lightens and pressed darkens it.
inline constexpr float BUTTON_HOVER_SHIFT = 0.09f;
inline constexpr float BUTTON_PRESSED_SHIFT = -0.07f;
inline constexpr float BUTTON_PRESSED_ALPHA = 0.96f;

// The notification badge's fill.
inline constexpr engine::Color BADGE_COLOR = rgb_hex(0xff496f);

// --- Factories ---------------------------------------------------------------------------

// A centred label at that size and colour with a soft shadow 3 px below; touches pass
// through it.
std::unique_ptr<engine::Label> make_label(std::string text_value, int font_size,
                                          const engine::Color& color);
// The same showing the text of `key`, remembering the key for re-texting.
std::unique_ptr<engine::Label> make_i18n_label(const LocalizationService& localization,
                                               std::string_view key, int font_size,
                                               const engine::Color& color);
// A button coloured by apply_button_palette: 82 px high with font size 29 when prominent,
// 60 px with 21 when plain; no minimum width.
std::unique_ptr<engine::Button> make_button(std::string text_value, const engine::Color& color,
                                            bool prominent = true);
// The same showing the text of `key`, remembering the key for re-texting.
std::unique_ptr<engine::Button> make_i18n_button(const LocalizationService& localization,
                                                 std::string_view key, const engine::Color& color,
                                                 bool prominent = true);

// Colours an existing button in every state: text colours, shadow and the faces made by
// make_button_style (no focus face). Nothing happens for a null button.
void apply_button_palette(engine::Button* button, const engine::Color& color, bool prominent);

// Adds a hidden 32 x 32 badge label over the button's top-right corner (reaching 7 px above
// it), drawn above the button's content, and returns it; the caller sets text and
// visibility. Null for a null button.
engine::Label* attach_notification_badge(engine::Button* button);

// Re-texts `node` and everything under it: each label or button that remembers a text key
// takes that key's text in the active language.
void apply_static_localization(engine::Node* node, const LocalizationService& localization);

// Refills a choice control with the list's entries (each showing its text and carrying its
// code as the entry's metadata) and selects the list's selected entry. Nothing happens for a
// null control.
void fill_choice(engine::OptionButton* choice, const ChoiceList& list);

// Dresses a form dialog that brings its own buttons: the dialog panel, at least `width_px`
// wide, a large title in the title colour, no OK button, and 12 px between its rows.
void style_form_dialog(engine::AcceptDialog& dialog, double width_px);

// --- Overlays ---------------------------------------------------------------------------

// How far an overlay's shade reaches past each edge of its screen.
inline constexpr double OVERLAY_SHADE_OVERHANG_PX = 200.0;

// The shade of an overlay screen: `color` over the whole screen and past its edges, taking
// every touch so none reaches the screen beneath.
engine::ColorRect* add_overlay_shade(engine::Control& screen, const engine::Color& color,
                                     std::string name = "Shade");

// A panel centred on `screen` and the column of rows inside it.
struct CentredPanel {
    engine::PanelContainer* panel = nullptr;
    engine::VBoxContainer* column = nullptr;
};

// A panel named `panel_name` in the centre of `screen` ("Center", letting touches through),
// dressed in `style`, at least `min_size` large, holding a "Column" whose rows stand
// `separation_px` apart.
CentredPanel add_centred_panel(engine::Control& screen, std::string panel_name,
                               std::shared_ptr<engine::StyleBox> style, engine::Vector2 min_size,
                               int separation_px);

// --- Panel styles ------------------------------------------------------------------------

// The dialog panel: dark blue glass with a half-transparent primary border.
std::shared_ptr<engine::StyleBox> make_panel_style();
// The larger framed panels, bordered in the accent, with a drop shadow.
std::shared_ptr<engine::StyleBox> make_feature_panel_style(const engine::Color& accent);
// Small boxes of values, a faint accent border.
std::shared_ptr<engine::StyleBox> make_stat_panel_style(const engine::Color& accent);
// Rounded rows and tags filled with the accent at `fill_alpha`.
std::shared_ptr<engine::StyleBox> make_pill_style(const engine::Color& accent, float fill_alpha);
// Shop cards and the language choice's face; a selected card has a stronger border.
std::shared_ptr<engine::StyleBox> make_item_card_style(const engine::Color& accent, bool selected);
// The face of a thumbnail button: the accent at `alpha`, no border, no margins.
std::shared_ptr<engine::StyleBox> make_thumbnail_style(const engine::Color& accent, float alpha);
// The heads-up display's competition panel.
std::shared_ptr<engine::StyleBox> make_hud_panel_style();
// The notification badge: `color` with a light 2 px ring.
std::shared_ptr<engine::StyleBox> make_badge_style(const engine::Color& color);
// A button face in the prominent (solid) or plain (tinted dark glass) form, at opacity
// `alpha`, lightened (positive) or darkened (negative) by `state_shift`.
std::shared_ptr<engine::StyleBox> make_button_style(const engine::Color& color, float alpha,
                                                    bool prominent, float state_shift = 0.0f);
// The face of every disabled button.
std::shared_ptr<engine::StyleBox> make_disabled_button_style();

}  // namespace zenvar
