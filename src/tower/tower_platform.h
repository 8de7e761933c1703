#pragma once

#include <memory>
#include <string>

#include "engine/physics/rect_collider.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/tower/platform_kind.h"

namespace zenvar {

// A still platform of the tower: a rectangle centred on its position whose top the climber
// lands on from above and passes through from below or the side. Its width is set before it
// enters the tree; the collision rectangle takes the size once, on entering.
class TowerPlatform : public engine::Node2D {
  public:
    static constexpr double DEFAULT_WIDTH_PX = 180.0;
    static constexpr double DEFAULT_HEIGHT_PX = 20.0;
    static constexpr double ONE_WAY_MARGIN_PX = 10.0;
    static constexpr double CORNER_RADIUS_PX = 9.0;

    explicit TowerPlatform(std::string name = "TowerPlatform");
    ~TowerPlatform() override;

    // The platform made from the template of a kind (its colours and behaviour).
    static std::unique_ptr<TowerPlatform> create(PlatformKind kind);

    PlatformKind kind() const { return kind_; }

    double platform_width() const { return platform_width_; }
    void set_platform_width(double width) { platform_width_ = width; }
    double platform_height() const { return platform_height_; }
    void set_platform_height(double height) { platform_height_ = height; }
    const engine::Color& platform_color() const { return platform_color_; }
    void set_platform_color(const engine::Color& color) { platform_color_ = color; }
    const engine::Color& edge_color() const { return edge_color_; }
    void set_edge_color(const engine::Color& color) { edge_color_ = color; }

    // Called by the climber when it lands on this platform. Still platforms do nothing.
    virtual void on_player_landed(engine::Node* player);
    // Moves the platform by a world origin shift.
    virtual void rebase_origin(double shift_y);

    const engine::RectCollider& collider() const { return collider_; }

    void enter_tree() override;
    void exit_tree() override;
    void draw(engine::Canvas& canvas) override;

  protected:
    TowerPlatform(std::string name, PlatformKind kind);

    // Puts the collision rectangle where the platform now is.
    void sync_collider();
    engine::RectCollider& collider_mut() { return collider_; }

  private:
    PlatformKind kind_ = PlatformKind::NORMAL;
    double platform_width_ = DEFAULT_WIDTH_PX;
    double platform_height_ = DEFAULT_HEIGHT_PX;
    engine::Color platform_color_;
    engine::Color edge_color_;
    engine::Vector2 collision_size_;
    engine::RectCollider collider_{this};
};

}  // namespace zenvar
