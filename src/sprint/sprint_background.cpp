#include "src/sprint/sprint_background.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "src/ui/backdrop_drawing.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

constexpr Color STAND(0.02f, 0.06f, 0.14f, 0.92f);
constexpr Color CROWD_GREEN = rgb_hex(0x65f0c2);
constexpr Color CROWD_PINK = rgb_hex(0xff718f);
constexpr Color MAST = rgb_hex(0xd9f7ff, 0.24f);
constexpr Color LAMP = rgb_hex(0xf4fbff, 0.62f);
constexpr Color TRACK = rgb_hex(0x16243f);
constexpr Color LANE_LINE = rgb_hex(0xe4f9ff, 0.3f);
constexpr Color DASH = rgb_hex(0x67e8ff);
constexpr Color RAY = rgb_hex(0xb270ff, 0.08f);
constexpr double TRACK_HORIZON_Y = 270.0;
constexpr double DASH_SPACING_PX = 86.0;
constexpr double DASH_SCROLL_PX_PER_M = 19.0;
// The zones from which the violet rays fall across the track.
constexpr int FIRST_RAY_ZONE = 2;

Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

}  // namespace

SprintBackground::SprintBackground(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
}

int SprintBackground::zone_index_at(double progress_m) {
    const double p = std::max(progress_m, 0.0);
    int index = 0;
    for (int i = 0; i < static_cast<int>(ZONES.size()); ++i) {
        if (ZONES[static_cast<size_t>(i)].start_m <= p) {
            index = i;
        }
    }
    return index;
}

void SprintBackground::set_progress(double progress_m) {
    progress_m_ = std::max(progress_m, 0.0);
    const int zone = zone_index_at(progress_m_);
    if (zone != zone_index_) {
        zone_index_ = zone;
        zone_changed.emit(std::string(ZONES[static_cast<size_t>(zone)].name));
    }
    queue_redraw();
}

void SprintBackground::reset_progress() {
    progress_m_ = 0.0;
    zone_index_ = 0;
    queue_redraw();
}

void SprintBackground::process(double delta) {
    (void)delta;
    if (is_visible_in_tree()) {
        queue_redraw();
    }
}

void SprintBackground::draw(Canvas& canvas) {
    const double w = size().x;
    const double h = size().y;
    if (w <= 0.0 || h <= 0.0) {
        return;
    }
    backdrop::fill_band(canvas, Rect2{{0.0, 0.0}, {w, h}},
                        ZONES[static_cast<size_t>(zone_index_)].base);
    draw_stadium(canvas);
    draw_track(canvas);
}

void SprintBackground::draw_stadium(Canvas& canvas) const {
    const double w = size().x;
    backdrop::fill_band(canvas, Rect2{{0.0, 90.0}, {w, 220.0}}, STAND);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 18; ++c) {
            const Color colour = (c + r) % 3 == 0 ? CROWD_GREEN : CROWD_PINK;
            const double opacity =
                0.18 + 0.3 * (0.5 + 0.5 * std::sin(7.0 * c + 13.0 * r + 0.08 * progress_m_));
            canvas.draw_circle({18.0 + 41.0 * c, 130.0 + 31.0 * r}, 3.0, at(colour, opacity));
        }
    }
    for (double x : {90.0, w - 90.0}) {
        canvas.draw_line({x, 70.0}, {x, 400.0}, MAST, 5.0);
        canvas.draw_circle({x, 78.0}, 12.0, LAMP);
    }
}

void SprintBackground::draw_track(Canvas& canvas) const {
    const double w = size().x;
    const double h = size().y;
    const std::array<Vector2, 4> track = {Vector2{70.0, h}, Vector2{218.0, TRACK_HORIZON_Y},
                                          Vector2{w - 218.0, TRACK_HORIZON_Y},
                                          Vector2{w - 70.0, h}};
    canvas.draw_polygon(track, TRACK);
    for (double side : {-1.0, 1.0}) {
        canvas.draw_line({w / 2.0 + side * 80.0, h}, {w / 2.0 + side * 23.0, TRACK_HORIZON_Y},
                         LANE_LINE, 3.0);
    }
    const double offset = std::fmod(DASH_SCROLL_PX_PER_M * progress_m_, DASH_SPACING_PX);
    for (int i = 0; i <= 17; ++i) {
        const double y = h - DASH_SPACING_PX * i + offset;
        if (y < TRACK_HORIZON_Y || y > h) {
            continue;
        }
        const double p =
            std::clamp((y - TRACK_HORIZON_Y) / std::max(h - TRACK_HORIZON_Y, 1.0), 0.0, 1.0);
        canvas.draw_line({w / 2.0 - 34.0 * p, y}, {w / 2.0 + 34.0 * p, y},
                         at(DASH, 0.12 + 0.22 * p), 2.0);
    }
    if (zone_index_ >= FIRST_RAY_ZONE) {
        for (double x = 110.0; x < w - 80.0; x += 90.0) {
            canvas.draw_line({x, 280.0}, {x + 18.0 * std::sin(0.04 * progress_m_ + x), h}, RAY,
                             2.0);
        }
    }
}

}  // namespace zenvar
