/*
 * Turns the platform's screen size and safe-area rectangle into the four margins of a container.
 * Entering the tree subscribes to the viewport's size signal and runs a first update; later size
 * changes and a new base margin run the same update. That update gathers its inputs from the
 * tree's services, passes them to a static calculation that reads no member, and applies the
 * result. Leaving the tree ends the subscription.
 */
#include "src/ui/widgets/safe_area_container.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/logical_view.h"
#include "engine/core/scene_tree.h"
#include "engine/input/viewport.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/ui_root.h"

namespace zenvar {
namespace {

// The upper bound is raised to the base because std::clamp needs its bounds in order: with a base
// of 20 on a side of 40 px the share is only 16, so both bounds become 20. On a side of 1080 px
// the bound is 432, and a margin of 63.2 becomes 64.
double limited(double margin, int base_margin_px, double viewport_side) {
    const double base = base_margin_px;
    const double most = std::max(base, viewport_side * SafeAreaContainer::MAX_MARGIN_FRACTION);
    // Up to whole pixels; the tolerance keeps float noise in the scale from adding one.
    return std::ceil(std::clamp(margin, base, most) - 1e-6);
}

}  // namespace

SafeAreaContainer::SafeAreaContainer(std::string name) : engine::MarginContainer(std::move(name)) {
    set_margins(base_margin_, base_margin_, base_margin_, base_margin_);
}

void SafeAreaContainer::set_base_margin(int margin_px) {
    base_margin_ = margin_px;
    update_safe_area_margins();
}

SafeAreaContainer::Margins SafeAreaContainer::compute_margins(int base_margin_px,
                                                              engine::Vector2 viewport_size,
                                                              bool mobile,
                                                              engine::Vector2 screen_size,
                                                              const engine::Rect2& safe_area) {
    Margins m{static_cast<double>(base_margin_px), static_cast<double>(base_margin_px),
              static_cast<double>(base_margin_px), static_cast<double>(base_margin_px)};
    // An empty screen or safe area leaves the plain base margins and also keeps the scale
    // divisions below from dividing by zero.
    const bool known = screen_size.x > 0.0 && screen_size.y > 0.0 && safe_area.size.x > 0.0 &&
                       safe_area.size.y > 0.0;
    if (mobile && known) {
        // Insets arrive in screen pixels: a 1440 px wide screen shown in a 1080 px viewport has a
        // scale of 0.75, so a left inset of 100 adds 75 to the base.
        const double scale_x = viewport_size.x / screen_size.x;
        const double scale_y = viewport_size.y / screen_size.y;
        m.left += safe_area.position.x * scale_x;
        m.top += safe_area.position.y * scale_y;
        // Right and bottom insets run from the safe area's far edge to the screen's. A safe area
        // reaching past the screen makes them negative, and the limit below brings the margin back
        // to the base.
        m.right += (screen_size.x - safe_area.end().x) * scale_x;
        m.bottom += (screen_size.y - safe_area.end().y) * scale_y;
    }
    m.left = limited(m.left, base_margin_px, viewport_size.x);
    m.right = limited(m.right, base_margin_px, viewport_size.x);
    m.top = limited(m.top, base_margin_px, viewport_size.y);
    m.bottom = limited(m.bottom, base_margin_px, viewport_size.y);
    return m;
}

engine::Vector2 SafeAreaContainer::viewport_size() const {
    if (tree() != nullptr) {
        if (auto* viewport = tree()->service<engine::Viewport>()) {
            return viewport->size();
        }
    }
    if (const engine::UiRoot* root = ui_root()) {
        return root->viewport_size();
    }
    return {engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
}

void SafeAreaContainer::update_safe_area_margins() {
    bool mobile = false;
    engine::Vector2 screen;
    engine::Rect2 safe_area;
    // Without a tree or platform service, mobile stays false and the empty rectangles are ignored,
    // so set_base_margin also works before the container enters a tree.
    if (tree() != nullptr) {
        if (auto* platform = tree()->service<engine::PlatformServices>()) {
            mobile = platform->os().is_android() || platform->os().is_ios();
            screen = platform->device().screen_size();
            safe_area = platform->device().safe_area();
        }
    }
    const Margins m = compute_margins(base_margin_, viewport_size(), mobile, screen, safe_area);
    set_margins(m.left, m.top, m.right, m.bottom);
    update_minimum_size();
    queue_layout();
}

void SafeAreaContainer::enter_tree() {
    engine::MarginContainer::enter_tree();
    if (auto* viewport = tree()->service<engine::Viewport>()) {
        viewport_connection_ =
            viewport->size_changed.connect(this, [this] { update_safe_area_margins(); });
    }
    update_safe_area_margins();
}

void SafeAreaContainer::exit_tree() {
    viewport_connection_.disconnect();
    engine::MarginContainer::exit_tree();
}

}  // namespace zenvar
