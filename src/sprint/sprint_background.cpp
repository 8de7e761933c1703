/*
 * Turns the run's progress into a moving backdrop. set_progress stores the distance, picks its
 * zone and passes the zone's sky colour to the stadium and the distance to the crowd, both
 * children drawn beneath this control. It then asks for a redraw, in which draw paints the dashes
 * and rays from the stored progress and zone. Listeners hear of a zone only when set_progress
 * changes it; a reset is silent.
 */
#include "src/sprint/sprint_background.h"

#include <algorithm>
#include <cmath>

#include "src/data/draw_depth.h"
#include "src/sprint/sprint_crowd.h"
#include "src/sprint/sprint_stadium.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;

namespace {

constexpr Color DASH = rgb_hex(0x67e8ff);
constexpr Color RAY = rgb_hex(0xb270ff, 0.08f);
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
    stadium_ = make_child<SprintStadium>();
    crowd_ = make_child<SprintCrowd>();
    // The still stadium and the crowd, in the order made.
    stadium_->set_z_index(draw_depth::BENEATH_PARENT);
    crowd_->set_z_index(draw_depth::BENEATH_PARENT);
    stadium_->set_sky_color(ZONES[0].base);
    // The children take their size from here, so they have to be resized along with this control.
    resized.connect([this] {
        stadium_->set_size(size());
        crowd_->set_size(size());
    });
}

int SprintBackground::zone_index_at(double progress_m) {
    // Picks the last entry of ZONES whose start has been reached, which relies on the table being
    // in ascending order. Negative progress counts as 0, and index 0 is the fallback.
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
    const double progress = std::max(progress_m, 0.0);
    // An unchanged distance costs no redraw.
    if (progress == progress_m_) {
        return;
    }
    progress_m_ = progress;
    const int zone = zone_index_at(progress_m_);
    // Compared before zone_index_ is overwritten; the signal goes out last, so listeners find the
    // new zone already in place.
    const bool entered = zone != zone_index_;
    zone_index_ = zone;
    show_progress();
    if (entered) {
        zone_changed.emit(std::string(ZONES[static_cast<size_t>(zone)].name));
    }
}

void SprintBackground::reset_progress() {
    // Refreshes even if the progress is already 0, unlike set_progress.
    progress_m_ = 0.0;
    zone_index_ = 0;
    show_progress();
}

void SprintBackground::show_progress() {
    stadium_->set_sky_color(ZONES[static_cast<size_t>(zone_index_)].base);
    crowd_->set_progress(progress_m_);
    queue_redraw();
}

// The centre dashes scroll with the progress; from the third zone on, violet rays fall across
// the track.
void SprintBackground::draw(Canvas& canvas) {
    const double w = size().x;
    const double h = size().y;
    if (w <= 0.0 || h <= 0.0) {
        return;
    }
    const double horizon = SprintStadium::HORIZON_Y_PX;
    // Wrapping at one spacing makes the scroll seamless, as each dash lands where its neighbour
    // was. At 10 m, 190 px wraps to 18 px.
    const double offset = std::fmod(DASH_SCROLL_PX_PER_M * progress_m_, DASH_SPACING_PX);
    for (int i = 0; i <= 17; ++i) {
        const double y = h - DASH_SPACING_PX * i + offset;
        if (y < horizon || y > h) {
            continue;
        }
        // p runs from 0 at the horizon to 1 at the bottom, making near dashes longer and brighter.
        // The minimum of 1 avoids dividing by zero when the height equals the horizon.
        const double p = std::clamp((y - horizon) / std::max(h - horizon, 1.0), 0.0, 1.0);
        canvas.draw_line({w / 2.0 - 34.0 * p, y}, {w / 2.0 + 34.0 * p, y},
                         at(DASH, 0.12 + 0.22 * p), 2.0);
    }
    if (zone_index_ >= FIRST_RAY_ZONE) {
        for (double x = 110.0; x < w - 80.0; x += 90.0) {
            // The lower end sways up to 18 px with progress; adding x to the angle keeps the rays
            // from swaying in step.
            canvas.draw_line({x, 280.0}, {x + 18.0 * std::sin(0.04 * progress_m_ + x), h}, RAY,
                             2.0);
        }
    }
}

}  // namespace zenvar
