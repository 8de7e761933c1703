/*
 * Makes, places and draws a still platform and keeps a one-way collision rectangle in step with
 * it. The factory turns a kind into a subclass or a recoloured base object, whose width is still
 * the default until the caller sets it. Entering the tree freezes the collision size and joins the
 * physics space, and leaving the tree leaves that space. Drawing reads the current width and
 * height each time, so a size changed after entry alters the picture but not the collision.
 */
#include "src/tower/tower_platform.h"

#include "engine/physics/physics_world.h"
#include "engine/render/box_style.h"
#include "engine/render/canvas.h"
#include "src/tower/breaking_tower_platform.h"
#include "src/tower/moving_tower_platform.h"

namespace zenvar {

namespace {
constexpr double HIGHLIGHT_WIDTH_PX = 3.0;
constexpr double HIGHLIGHT_DROP_PX = 3.0;
constexpr double HIGHLIGHT_INSET_PX = 12.0;
constexpr double SHADOW_SIZE_PX = 7.0;
constexpr double SHADOW_DROP_PX = 5.0;
}  // namespace

TowerPlatform::TowerPlatform(std::string name)
    : TowerPlatform(std::move(name), PlatformKind::NORMAL) {}

TowerPlatform::TowerPlatform(std::string name, PlatformKind kind)
    : Node2D(std::move(name)),
      kind_(kind),
      platform_color_(rgb_hex(0x6c5ce7)),
      edge_color_(rgb_hex(0xa8efff)) {
    collider_.set_one_way(true, ONE_WAY_MARGIN_PX);
}

TowerPlatform::~TowerPlatform() = default;

std::unique_ptr<TowerPlatform> TowerPlatform::create(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::MOVING:
            return std::make_unique<MovingTowerPlatform>();
        case PlatformKind::BREAKING:
            return std::make_unique<BreakingTowerPlatform>();
        case PlatformKind::SMALL: {
            // Warm colours tell the player the landing is narrow.
            auto small = std::unique_ptr<TowerPlatform>(
                new TowerPlatform("SmallTowerPlatform", PlatformKind::SMALL));
            small->set_platform_color(rgb_hex(0xe08e2b));
            small->set_edge_color(rgb_hex(0xffe1a8));
            return small;
        }
        case PlatformKind::NORMAL:
            break;
    }
    // NORMAL arrives here through its break, and so would a value outside the enumerators, so the
    // result is never null.
    return std::make_unique<TowerPlatform>();
}

void TowerPlatform::on_player_landed(engine::Node* player) {
    (void)player;
}

void TowerPlatform::rebase_origin(double shift_y) {
    translate({0.0, shift_y});
    // The collider holds its own rectangle, so without this it would stay behind at the old
    // origin.
    sync_collider();
}

void TowerPlatform::enter_tree() {
    // Must precede the sync, which reads this size; the rectangle is then already in place when
    // the collider joins the space.
    collision_size_ = {platform_width_, platform_height_};
    sync_collider();
    collider_.set_space(engine::PhysicsWorld::space_for(this));
}

void TowerPlatform::exit_tree() {
    collider_.set_space(nullptr);
}

void TowerPlatform::sync_collider() {
    const engine::Vector2 centre = is_inside_tree() ? global_position() : position();
    // The rectangle starts at its top-left corner: a centre of (100, 50) with size 180 x 20 gives
    // (10, 40).
    collider_.set_rect({centre - collision_size_ * 0.5, collision_size_});
}

void TowerPlatform::draw(engine::Canvas& canvas) {
    const double w = platform_width_;
    const double h = platform_height_;
    engine::BoxStyle style;
    style.bg_color = platform_color_;
    style.set_corner_radius_all(CORNER_RADIUS_PX);
    style.shadow_color = rgb_hex(0x000014).with_alpha(0.30f);
    style.shadow_size = SHADOW_SIZE_PX;
    style.shadow_offset = {0.0, SHADOW_DROP_PX};
    canvas.draw_box({-w * 0.5, -h * 0.5, w, h}, style);
    // Local y has 0 at the centre, so a height of 20 puts the highlight at -7, 3 px under the top
    // edge at -10.
    const double y = -h * 0.5 + HIGHLIGHT_DROP_PX;
    canvas.draw_line({-w * 0.5 + HIGHLIGHT_INSET_PX, y}, {w * 0.5 - HIGHLIGHT_INSET_PX, y},
                     edge_color_, HIGHLIGHT_WIDTH_PX);
}

}  // namespace zenvar
