/*
 * Draws a country's flag picture, or a plain plate when no picture is found, centred at 3:2 under
 * a thin frame. The code is stored in upper case and looked up again at each draw, so a change of
 * code needs only a redraw. flag_texture_path() and flag_rect() are static and depend on nothing
 * but their arguments.
 */
#include "src/ui/widgets/country_flag.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/render/box_style.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_library.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

constexpr Color PLATE_COLOR = rgb_hex(0x172343);
constexpr Color FRAME_COLOR(0.75f, 0.86f, 1.0f, 0.65f);
constexpr double FRAME_CORNER_RADIUS_PX = 2.0;
constexpr double FRAME_WIDTH_PX = 1.0;

}  // namespace

CountryFlag::CountryFlag(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
}

void CountryFlag::set_country_code(std::string_view value) {
    country_code_ = engine::to_upper_ascii(value);
    queue_redraw();
}

// The list is searched with the upper-case form, so "kr" and "KR" both give
// "assets/ui/country_flags/KR.png", while the initial "--" gives an empty path and leads to the
// plate.
std::string CountryFlag::flag_texture_path(std::string_view code) {
    const std::string upper = engine::to_upper_ascii(code);
    if (std::find(FLAG_TEXTURES.begin(), FLAG_TEXTURES.end(), upper) == FLAG_TEXTURES.end()) {
        return "";
    }
    return std::string(FLAG_FOLDER) + "/" + upper + ".png";
}

// Fits by the tighter side. An area of 90 x 40 has ratio 2.25, so height decides: the flag is 60 x
// 40, starting at x 15. An area of 42 x 42 gives 42 x 28, starting at y 7. The lower bound of 1 on
// the divisor avoids dividing by a zero height.
Rect2 CountryFlag::flag_rect(Vector2 available) {
    Vector2 flag;
    if (available.x / std::max(available.y, 1.0) > FLAG_ASPECT_RATIO) {
        flag = {available.y * FLAG_ASPECT_RATIO, available.y};
    } else {
        flag = {available.x, available.x / FLAG_ASPECT_RATIO};
    }
    return {(available - flag) * 0.5, flag};
}

void CountryFlag::enter_tree() {
    Control::enter_tree();
    // A minimum size set before the flag enters the tree is kept; the default fills in only for an
    // unset one. The size flags below are overwritten on each entry.
    if (custom_minimum_size() == Vector2{}) {
        set_custom_minimum_size(DEFAULT_MINIMUM_SIZE_PX);
    }
    set_h_size_flags(engine::SIZE_SHRINK_CENTER);
    set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    set_mouse_filter(MouseFilter::Ignore);
    queue_redraw();
}

void CountryFlag::draw(engine::Canvas& canvas) {
    // Before layout has given the control a real size, the minimum size stands in.
    const Vector2 available = size().x > 0.0 && size().y > 0.0 ? size() : custom_minimum_size();
    const Rect2 flag = flag_rect(available);

    std::shared_ptr<engine::Texture> image;
    const std::string path = flag_texture_path(country_code_);
    // Outside a tree, or without a texture library service, image stays null and the plate is
    // drawn.
    if (!path.empty() && tree() != nullptr) {
        if (auto* library = tree()->service<engine::TextureLibrary>()) {
            image = library->get(path);
        }
    }
    if (image) {
        canvas.draw_texture_rect(image, flag);
    } else {
        canvas.draw_rect(flag, PLATE_COLOR);
    }

    // The frame has no centre and is drawn last, so it lies over the edge of the picture or plate
    // without covering the rest.
    engine::BoxStyle frame;
    frame.draw_center = false;
    frame.set_corner_radius_all(FRAME_CORNER_RADIUS_PX);
    frame.border_width = FRAME_WIDTH_PX;
    frame.border_color = FRAME_COLOR;
    canvas.draw_box(flag, frame);
}

}  // namespace zenvar
