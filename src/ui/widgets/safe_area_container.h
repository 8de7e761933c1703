#pragma once

#include <string>

#include "engine/core/connection.h"
#include "engine/core/math.h"
#include "engine/ui/margin_container.h"

namespace zenvar {

// A margin container that keeps its content clear of a phone display's cut-outs and rounded
// corners: each margin is the base margin plus, on Android and iOS, the display's safe-area
// inset on that side scaled to the viewport. Computed on entering the scene and again
// whenever the viewport changes size.
class SafeAreaContainer : public engine::MarginContainer {
  public:
    static constexpr int DEFAULT_BASE_MARGIN_PX = 20;
    // No side takes more than this share of the viewport's width or height.
    static constexpr double MAX_MARGIN_FRACTION = 0.4;

    struct Margins {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
    };

    explicit SafeAreaContainer(std::string name = "");

    // The least margin on every side, in viewport pixels.
    void set_base_margin(int margin_px);
    int base_margin() const { return base_margin_; }

    // Computes the margins again from the platform and the viewport, and applies them.
    void update_safe_area_margins();

    // The margins for a viewport, given whether the platform has a safe area (Android, iOS)
    // and the screen size and safe-area rectangle in screen pixels (either empty: none).
    static Margins compute_margins(int base_margin_px, engine::Vector2 viewport_size, bool mobile,
                                   engine::Vector2 screen_size, const engine::Rect2& safe_area);

    void enter_tree() override;
    void exit_tree() override;

  private:
    engine::Vector2 viewport_size() const;

    int base_margin_ = DEFAULT_BASE_MARGIN_PX;
    engine::Connection viewport_connection_;
};

}  // namespace zenvar
