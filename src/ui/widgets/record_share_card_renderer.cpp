/*
 * Lays out a record card as a tree of controls from a JSON object and turns it into an opaque
 * image. The render coroutine puts the card under a hidden node of the host, waits for a frame to
 * be drawn, captures the card and fixes its alpha. The build_card method adds the layers from back
 * to front at fixed pixel positions, with small helpers for texts and boxes. Missing keys take
 * defaults, so a sparse object still gives a card. A lease frees the hidden node on each way out
 * of the coroutine.
 */
#include "src/ui/widgets/record_share_card_renderer.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/render/node2d.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/render/texture_library.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/gradient_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/widgets/country_flag.h"

namespace zenvar {

namespace {

using engine::Color;
using engine::Control;
using engine::Json;
using engine::Rect2;

constexpr Color DEFAULT_ACCENT = rgb_hex(0x67E8FF);
constexpr Color DEFAULT_SECONDARY = rgb_hex(0x2456A8);
constexpr Color NIGHT = rgb_hex(0x03071A);
constexpr Color DEEP = rgb_hex(0x071026);
constexpr Color TITLE_OUTLINE = rgb_hex(0x081127);
constexpr Color INK = rgb_hex(0x050914);
constexpr Color IDENTITY_TEXT = rgb_hex(0xF4F7FF);
constexpr Color GOAL_TEXT = rgb_hex(0xD9E2FF);
constexpr Color HOST_TEXT = rgb_hex(0xB8C7E9);

constexpr std::string_view NO_RANK = "\xE2\x80\x94";  // an em dash
constexpr std::string_view FIRST_RANK = "1";
constexpr double IDENTITY_SPACING_PX = 18.0;
constexpr engine::Vector2 IDENTITY_FLAG_PX{72.0, 48.0};
constexpr engine::Vector2 IDENTITY_TEXT_PX{560.0, 70.0};

// Owns the card's viewport while a render waits: frees it however the render ends (done,
// host gone, task cancelled).
class ViewportLease {
  public:
    explicit ViewportLease(engine::Node* viewport) : viewport_(viewport) {}
    // With a copy, two leases would each queue the same node to be freed.
    ViewportLease(const ViewportLease&) = delete;
    ViewportLease& operator=(const ViewportLease&) = delete;
    ~ViewportLease() {
        if (engine::Node* viewport = viewport_.get()) {
            viewport->queue_free();
        }
    }
    engine::Node* get() const { return viewport_.get(); }

  private:
    // A weak reference and not a plain pointer: the host can free the node first, and then get()
    // gives null and the destructor does nothing.
    engine::NodeRef<engine::Node> viewport_;
};

// The box is relative to the parent, so a text placed at 0, 0 inside a pill starts at the pill's
// corner and not at the card's.
void place(Control& control, const Rect2& box) {
    control.set_position(box.position);
    control.set_size(box.size);
}

// Filled by position at the call sites, so the order of members matters: {25, GOAL_TEXT, 3} is
// size 25, that colour and a 3 px outline, with the ink outline colour and centred text left at
// their defaults.
struct TextLook {
    int size = 16;
    Color color = Color::WHITE;
    int outline = 0;
    Color outline_color = INK;
    engine::HAlign align = engine::HAlign::Center;
};

// Each text of the card passes through here and so through plain_line, which keeps line breaks in
// the data from spilling out of a one-line box. Text too long for its box ends in an ellipsis.
engine::Label* add_text(Control& parent, std::string name, const Rect2& box, std::string_view text,
                        const TextLook& look) {
    auto* label = parent.make_child<engine::Label>(RecordShareCardRenderer::plain_line(text),
                                                   std::move(name));
    label->set_text_overrun_ellipsis(true);
    label->set_horizontal_alignment(look.align);
    label->set_vertical_alignment(engine::VAlign::Center);
    label->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, look.size);
    label->add_theme_color_override(engine::ThemeColor::FONT_COLOR, look.color);
    label->add_theme_constant_override(engine::ThemeConstant::OUTLINE_SIZE, look.outline);
    label->add_theme_color_override(engine::ThemeColor::FONT_OUTLINE_COLOR, look.outline_color);
    place(*label, box);
    return label;
}

// Also filled by position. Boxes that stop after the radius get no shadow.
struct BoxLook {
    Color fill;
    double border = 0.0;
    Color border_color;
    double radius = 0.0;
    double shadow = 0.0;
    Color shadow_color = Color::TRANSPARENT;
};

engine::Panel* add_box(Control& parent, std::string name, const Rect2& box, const BoxLook& look) {
    auto style = engine::StyleBox::make_flat(look.fill);
    style->set_border_width_all(look.border);
    style->set_border_color(look.border_color);
    style->set_corner_radius_all(look.radius);
    style->set_shadow_size(look.shadow);
    style->set_shadow_color(look.shadow_color);
    auto* panel = parent.make_child<engine::Panel>(std::move(name));
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL, std::move(style));
    panel->set_mouse_filter(Control::MouseFilter::Ignore);
    place(*panel, box);
    return panel;
}

std::string text_of(const Json& data, std::string_view key, std::string fallback) {
    return engine::get_string(data, key, std::move(fallback));
}

// The art is optional: with no path, no texture library or no texture for the path, the card
// simply shows its backdrop there.
void add_art(Control& card, const Json& data, engine::TextureLibrary* textures) {
    const std::string path = text_of(data, "art_path", "");
    if (path.empty() || textures == nullptr) {
        return;
    }
    std::shared_ptr<engine::Texture> art = textures->get(path);
    if (!art) {
        return;
    }
    auto* picture = card.make_child<engine::TextureRect>("Art");
    picture->set_texture(std::move(art));
    // The picture is scaled until it fills the whole 1080 by 620 box, so one side may overhang;
    // the clipping below cuts that part off.
    picture->set_stretch_mode(engine::TextureRect::StretchMode::KeepAspectCovered);
    picture->set_clip_contents(true);
    picture->set_self_modulate(Color(1.0f, 1.0f, 1.0f, 0.78f));
    place(*picture, {0, 180, 1080, 620});
}

void add_identity(Control& card, const Json& data, const Color& accent) {
    auto* pill = add_box(card, "IdentityPill", {116, 928, 848, 70},
                         {accent.with_alpha(0.12f), 2.0, accent.with_alpha(0.76f), 20.0});
    const std::string country = text_of(data, "country", "--");
    const std::string identity = country + "  \xC2\xB7  " + text_of(data, "nickname", "Player");
    // The row (flag, spacing, text box) is centred in the pill; the text is cut inside its box.
    const double row_width = IDENTITY_FLAG_PX.x + IDENTITY_SPACING_PX + IDENTITY_TEXT_PX.x;
    // The row is 72 + 18 + 560 = 650 px wide, so in the 848 px pill it starts at 99 and its text
    // at 189. The flag's top is at (70 - 48) / 2 = 11. This relies on add_box having already set
    // the pill's size.
    const double x = (pill->size().x - row_width) * 0.5;
    auto* flag = pill->make_child<CountryFlag>("Flag");
    flag->set_country_code(country);
    place(*flag, {{x, (pill->size().y - IDENTITY_FLAG_PX.y) * 0.5}, IDENTITY_FLAG_PX});
    add_text(*pill, "Identity",
             {{x + IDENTITY_FLAG_PX.x + IDENTITY_SPACING_PX, 0.0}, IDENTITY_TEXT_PX}, identity,
             {31, IDENTITY_TEXT, 3, INK, engine::HAlign::Left});
}

// The card is opaque: SDL's software blending leaves the alpha of translucent layers a step
// or two below full even over an opaque clear colour.
void make_opaque(engine::Texture& image) {
    SDL_Surface* surface = image.surface();
    // Without a surface, or when the lock fails, the image is left as it was and not marked as
    // changed.
    if (surface == nullptr || SDL_LockSurface(surface) != 0) {
        return;
    }
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by the pitch, because a surface may pad its rows beyond four bytes per
        // pixel.
        auto* row =
            static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            // Expects four bytes per pixel with alpha as the last one in memory; in another layout
            // this would overwrite a colour channel.
            row[x * 4 + 3] = 255;
        }
    }
    SDL_UnlockSurface(surface);
    image.mark_changed();
}

}  // namespace

// Each control byte becomes one space, so the length is kept: "A\r\nB" turns into "A", two spaces
// and "B".
std::string RecordShareCardRenderer::plain_line(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        // Plain char may be signed, and then the bytes of a UTF-8 character such as 0xC2 would be
        // negative, pass the test below 0x20 and be blanked.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = ' ';
        }
    }
    return line;
}

// Accepts a colour string or an array of three or four numbers from 0 to 1. One bad channel
// rejects the whole array: [255, 0, 0] gives the fallback and not a clamped red.
Color RecordShareCardRenderer::data_color(const Json& data, std::string_view key,
                                          const Color& fallback) {
    const Json* value = engine::find_value(data, key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_string()) {
        return cosmetic_color(*value, fallback);
    }
    // The upper limit also keeps the loop below inside the four channels.
    if (!value->is_array() || value->size() < 3 || value->size() > 4) {
        return fallback;
    }
    // Alpha starts at 1, so the three-number form [0.5, 1, 0] is fully opaque.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < value->size(); ++i) {
        if (!(*value)[i].is_number()) {
            return fallback;
        }
        const double channel = engine::as_double((*value)[i]);
        // Written as a negated range test so that NaN, which fails both comparisons, is rejected
        // too.
        if (!(channel >= 0.0 && channel <= 1.0)) {
            return fallback;
        }
        channels[i] = static_cast<float>(channel);
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// Children added later are drawn over earlier ones, so the order of the calls is the order of the
// layers. The positions are fixed pixels on a card of 1080 by 1350.
void RecordShareCardRenderer::build_card(Control& card, const Json& data,
                                         engine::TextureLibrary* textures) {
    const Color accent = data_color(data, "accent", DEFAULT_ACCENT);
    const Color secondary = data_color(data, "secondary", DEFAULT_SECONDARY);
    const std::string world_rank = text_of(data, "world_rank", std::string(NO_RANK));
    // Compared as text, so just the exact string "1" turns the rank and state lines gold.
    const bool first = world_rank == FIRST_RANK;

    // The secondary colour at 76 % over the card's opaque ground (the night colour), blended
    // here once: an opaque gradient is the same picture and cheaper for the software renderer.
    place(*card.make_child<engine::GradientRect>(NIGHT, NIGHT.blend(secondary.with_alpha(0.76f)),
                                                 "Backdrop"),
          {0, 0, 1080, 1350});
    // Goes between the backdrop and the shade: the gradient added next starts nearly clear and
    // darkens downwards over the picture.
    add_art(card, data, textures);
    place(*card.make_child<engine::GradientRect>(Color(0, 0, 0, 0.05f), DEEP, "ArtShade"),
          {0, 150, 1080, 720});
    add_box(card, "Frame", {34, 34, 1012, 1282},
            {Color(0.01f, 0.02f, 0.07f, 0.12f), 4.0, accent.with_alpha(0.72f), 42.0});

    add_text(card, "Title", {76, 62, 640, 92}, TITLE,
             {58, Color::WHITE, 8, TITLE_OUTLINE, engine::HAlign::Left});
    add_text(card, "Event", {764, 66, 238, 76}, text_of(data, "mode", "UP"),
             {34, accent, 4, TITLE_OUTLINE});

    auto* pill = add_box(card, "VerifiedPill", {70, 178, 520, 58},
                         {accent.with_alpha(0.18f), 2.0, accent.with_alpha(0.76f), 26.0});
    add_text(*pill, "Verified", {{0, 0}, pill->size()},
             text_of(data, "verified_label", "OFFICIAL RECORD"), {25, Color::WHITE, 3, DEEP});

    // Spans 610 to 1020 down the card, over the lower part of the art, which ends at 800. It must
    // come before the record texts and the identity pill (928 to 998), which lie on top of it.
    add_box(
        card, "RecordPanel", {70, 610, 940, 410},
        {DEEP.with_alpha(0.94f), 3.0, accent.with_alpha(0.9f), 34.0, 16.0, Color(0, 0, 0, 0.55f)});
    add_text(card, "RecordLabel", {116, 654, 848, 48}, text_of(data, "record_label", "BEST"),
             {27, accent.with_alpha(0.95f), 3});
    add_text(card, "Record", {90, 704, 900, 124}, text_of(data, "record", "0"),
             {78, Color::WHITE, 10});
    // A rank of "1" with the default label gives "WORLD RANK  #1"; without a rank, the dash stands
    // after the "#".
    const std::string rank_line = text_of(data, "rank_label", "WORLD RANK") + "  #" + world_rank;
    add_text(card, "Rank", {116, 840, 848, 74}, rank_line, {38, first ? GOLD : Color::WHITE, 5});

    add_identity(card, data, accent);

    // An empty state or goal adds no label, and the lines below keep their places since nothing
    // here flows.
    if (const std::string state = text_of(data, "state", ""); !state.empty()) {
        add_text(card, "State", {94, 1036, 892, 66}, state, {32, first ? GOLD : accent, 4});
    }
    if (const std::string goal = text_of(data, "next_goal", ""); !goal.empty()) {
        add_text(card, "NextGoal", {94, 1098, 892, 54}, goal, {25, GOAL_TEXT, 3});
    }
    place(*card.make_child<engine::ColorRect>(accent.with_alpha(0.48f), "Separator"),
          {128, 1174, 824, 2});
    add_text(card, "StudioHost", {100, 1188, 880, 48}, text_of(data, STUDIO_HOST_KEY, ""),
             {23, HOST_TEXT, 2});
    // The footer names the profile link's host when there is one and shows the slogan otherwise.
    const std::string link_host = text_of(data, "profile_link_hostname", "");
    const std::string footer = link_host.empty() ? std::string(SLOGAN_FOOTER)
                                                 : std::string(LINK_FOOTER_PREFIX) + link_host;
    add_text(card, "Footer", {100, 1238, 880, 58}, footer, {22, accent.with_alpha(0.92f), 2});
}

// Gives null when the host is outside a scene tree, the card is gone after the wait or the capture
// fails, so callers must check. The data is taken by value because the coroutine may outlive the
// caller's object. The host is a reference and is not touched after the first wait.
engine::Task<std::shared_ptr<engine::Texture>> RecordShareCardRenderer::render(engine::Node& host,
                                                                               Json data) {
    engine::SceneTree* tree = host.tree();
    if (tree == nullptr) {
        co_return nullptr;
    }
    // Hidden: the scene's own drawing passes over the card; only the capture below draws it.
    auto* viewport = host.make_child<engine::Node2D>(std::string(VIEWPORT_NODE));
    viewport->hide();
    // Taken before the card is built and the waits begin, so that a cancelled task also frees the
    // node.
    ViewportLease lease(viewport);
    auto* card = viewport->make_child<Control>(std::string(CARD_NODE));
    card->set_mouse_filter(Control::MouseFilter::Ignore);
    place(*card, {0, 0, CARD_WIDTH_PX, CARD_HEIGHT_PX});
    // The texture library may be null here; add_art then leaves the picture out.
    build_card(*card, data, host.service<engine::TextureLibrary>());

    // The capture comes after a frame has run and been drawn with the card in the tree, not
    // straight after building.
    co_await tree->next_frame();
    co_await engine::next_emission(tree->frame_drawn);
    // The host (and the viewport with it) may have gone while the frame ran.
    engine::Node* still_there = lease.get();
    // The card is looked up again through the lease as the node's first child; the pointer from
    // before the waits could dangle by now.
    auto* drawn = still_there != nullptr ? dynamic_cast<Control*>(still_there->child(0)) : nullptr;
    if (drawn == nullptr) {
        co_return nullptr;
    }
    // Draws from the card itself and not from its hidden parent, over the night colour as ground.
    std::shared_ptr<engine::Texture> image = engine::Renderer::render_to_image(
        *drawn, CARD_WIDTH_PX, CARD_HEIGHT_PX, drawn->text_server(), NIGHT);
    if (image) {
        make_opaque(*image);
    }
    co_return image;
}

}  // namespace zenvar
