/*
 * Paints the backdrop from two times. The eased survival time picks the zone look and drifts the
 * grid, while the scene tree's clock turns the radar and moves the stars, interference, rift and
 * scanlines, so those keep going when survival time stands still. Setting the survival time moves
 * just the target and the announced zone; process then eases the shown time toward it and queues a
 * redraw. Each draw works out one look and hands it to the layers and children, so they agree on
 * the mood.
 */
#include "src/dodge/dodge_background.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "src/dodge/dodge_edge_marks.h"
#include "src/dodge/dodge_pixel_strokes.h"
#include "src/dodge/dodge_sky.h"
#include "src/dodge/dodge_vignette.h"
#include "src/ui/backdrop_drawing.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

// A layer whose weight is this small or less is not drawn.
constexpr double MIN_LAYER_WEIGHT = 0.01;
constexpr double GRID_STEP = 72.0;
// Two grid cells, so the crosses mark every second cell in each direction.
constexpr double CROSS_STEP = 144.0;

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

Color at(const Color& color, double opacity) {
    return Color(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

Color blend_toward(const Color& from, const Color& to, double t) {
    return from.lerp(to, static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

// Shared by the sky's range rings and the radar sweep, which keeps both in one colour as danger
// rises.
Color radar_colour(const DodgeZoneLook& look) {
    return blend_toward(rgb_hex(0x69E8FF), rgb_hex(0xFF667F), look.danger);
}

// Filled by position, so the order must match the fields of DodgeZoneLook; two swapped weights
// would still compile.
DodgeZoneLook look_of(const DodgeZone& z) {
    return {z.top, z.bottom, z.danger, z.night, z.jam, z.rift};
}

}  // namespace

DodgeBackground::DodgeBackground(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    sky_ = make_child<DodgeSky>();
    for (size_t i = 0; i < vignette_.size(); ++i) {
        // The loop index becomes the side, so the array's length and order are tied to the values
        // of DodgeVignette::Side.
        vignette_[i] = make_child<DodgeVignette>(static_cast<DodgeVignette::Side>(i));
    }
    edge_marks_ = make_child<DodgeEdgeMarks>();
    // The fixed seed gives the same scatter on every run. Contacts and stars draw from one
    // generator in turn, so changing CONTACT_COUNT or the order of these calls also moves every
    // star. Positions are fractions of the size, which lets them follow a resize.
    engine::Rng rng(DECORATION_SEED);
    contacts_.resize(CONTACT_COUNT);
    for (Decoration& c : contacts_) {
        c.x = rng.randf_range(0.0, 1.0);
        c.y = rng.randf_range(0.0, 1.0);
        c.size = rng.randf_range(0.7, 1.5);
    }
    stars_.resize(STAR_COUNT);
    for (Decoration& s : stars_) {
        s.x = rng.randf_range(0.0, 1.0);
        s.y = rng.randf_range(0.0, 1.0);
        s.size = rng.randf_range(0.7, 2.2);
    }
}

// Keeps the last zone that has started, which relies on ZONES being sorted by start. A time of
// 17999 gives 0, 18000 gives 1, and a negative time stays at 0.
int DodgeBackground::zone_index_at(double time_ms) {
    int index = 0;
    for (int i = 0; i < static_cast<int>(ZONES.size()); ++i) {
        if (static_cast<double>(ZONES[i].start_ms) <= time_ms) {
            index = i;
        }
    }
    return index;
}

DodgeZoneLook DodgeBackground::look_at(double shown_ms) {
    const int i = zone_index_at(shown_ms);
    // The last zone has no neighbour to blend with, and reading one would run past the table.
    if (i + 1 >= static_cast<int>(ZONES.size())) {
        return look_of(ZONES[i]);
    }
    const DodgeZone& a = ZONES[i];
    const DodgeZone& b = ZONES[i + 1];
    const double next = static_cast<double>(b.start_ms);
    // The blend ends exactly where the index moves on, so the look doesn't jump there. At 15500,
    // midway through the window from 13000 to 18000, a t of 0.5 gives danger 0.08 + 0.74 * 0.5 =
    // 0.45.
    const double t = backdrop::smoothstep(next - ZONE_BLEND_MS, next, shown_ms);
    const auto tf = static_cast<float>(t);
    return {a.top.lerp(b.top, tf),    a.bottom.lerp(b.bottom, tf), mix(a.danger, b.danger, t),
            mix(a.night, b.night, t), mix(a.jam, b.jam, t),        mix(a.rift, b.rift, t)};
}

void DodgeBackground::set_survival_time_ms(int64_t value_ms) {
    target_ms_ = static_cast<double>(std::max<int64_t>(value_ms, 0));
    const int zone = zone_index_at(target_ms_);
    if (zone != zone_index_) {
        // Stored before the signal goes out, so a listener that reads zone_index() sees the new
        // zone. A jump across several zones announces just the one it lands in.
        zone_index_ = zone;
        zone_changed.emit(std::string(ZONES[zone].name));
    }
}

// Moves the shown time too, so the picture returns to the first zone without easing back.
// zone_changed is not emitted.
void DodgeBackground::reset_time() {
    target_ms_ = 0.0;
    shown_ms_ = 0.0;
    zone_index_ = 0;
    queue_redraw();
}

void DodgeBackground::process(double delta) {
    // While hidden, the shown time stands still and the target may run ahead; the easing catches
    // up once the backdrop is visible again.
    if (!is_visible_in_tree()) {
        return;
    }
    if (delta > 0.0) {
        // The exponential makes the easing independent of the frame rate and keeps it from
        // overshooting. A target at rest is about 89 percent reached after one second, however
        // many frames that took.
        shown_ms_ += (target_ms_ - shown_ms_) * (1.0 - std::exp(-EASING_RATE_PER_S * delta));
    }
    queue_redraw();
}

double DodgeBackground::clock_ms() const {
    return tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) : 0.0;
}

void DodgeBackground::draw(Canvas& canvas) {
    // Children are sized before the empty check, so they shrink along with a backdrop that has no
    // area. The return then keeps zero spans away from the wrapping below.
    sky_->set_size(size());
    for (DodgeVignette* band : vignette_) {
        band->set_size(size());
    }
    edge_marks_->set_size(size());
    if (size().x <= 0.0 || size().y <= 0.0) {
        return;
    }
    const DodgeZoneLook look = look_at(shown_ms_);
    const double clock = clock_ms();
    // The range rings are still: the sky draws them (below the grid, which they barely touch).
    sky_->set_colors(look.top, look.bottom, at(radar_colour(look), 0.055 + 0.018 * look.jam));
    draw_grid(canvas, look);
    draw_radar(canvas, look, clock);
    if (look.night > MIN_LAYER_WEIGHT) {
        draw_stars(canvas, look, clock);
    }
    if (look.jam > MIN_LAYER_WEIGHT) {
        draw_jamming(canvas, look, clock);
    }
    if (look.rift > MIN_LAYER_WEIGHT) {
        draw_rift(canvas, look, clock);
    }
    draw_scanlines(canvas, look, clock);
    // Over the scanlines, as children: the vignette's four still bands, then the side ticks
    // and the warning border.
    for (DodgeVignette* band : vignette_) {
        band->set_night(look.night);
    }
    edge_marks_->show_at(look.danger, clock);
}

void DodgeBackground::draw_grid(Canvas& canvas, const DodgeZoneLook& look) const {
    const double w = size().x;
    const double h = size().y;
    const Color line = blend_toward(rgb_hex(0x67E8FF), rgb_hex(0xFF526F), look.danger);
    // Moves 18 pixels per second of shown time, so one 72 pixel cell passes in 4 seconds. The
    // remainder keeps the first line within the first cell.
    const double drift = std::fmod(shown_ms_ * 0.018, GRID_STEP);
    for (double x = drift; x <= w; x += GRID_STEP) {
        pixel_strokes::draw_upright_line(canvas, {x, 0.0}, {x, h}, at(line, 0.055));
    }
    for (double y = drift; y <= h; y += GRID_STEP) {
        pixel_strokes::draw_upright_line(canvas, {0.0, y}, {w, y}, at(line, 0.045));
    }
    const Color cross = at(line, 0.12);
    // Starts half a cell in (36) and two and a half cells down (180), which centres the crosses in
    // their cells. The loops run one step past the edge, and wrap brings the overshoot back
    // inside.
    for (double x = 36.0; x < w + CROSS_STEP; x += CROSS_STEP) {
        for (double y = 180.0; y < h + CROSS_STEP; y += CROSS_STEP) {
            const Vector2 c{backdrop::wrap(x + drift, w), backdrop::wrap(y + drift, h)};
            pixel_strokes::draw_upright_line(canvas, c - Vector2(5.0, 0.0), c + Vector2(5.0, 0.0),
                                             cross);
            pixel_strokes::draw_upright_line(canvas, c - Vector2(0.0, 5.0), c + Vector2(0.0, 5.0),
                                             cross);
        }
    }
}

void DodgeBackground::draw_radar(Canvas& canvas, const DodgeZoneLook& look, double clock) const {
    const double w = size().x;
    const double h = size().y;
    const Vector2 centre{0.5 * w, 0.56 * h};
    const Color colour = radar_colour(look);
    const double lead = clock * 0.00042;
    for (int k = 0; k < 7; ++k) {
        const double angle = lead - 0.008 * k;
        // Seven beams trail the lead by 0.008 radians each and fade evenly from 0.056 to 0.008;
        // the middle one, k = 3, gets 0.032. A full turn takes about 15 seconds.
        const double alpha = 0.056 - (0.056 - 0.008) * k / 6.0;
        pixel_strokes::draw_long_line(canvas, centre,
                                      centre + Vector2(std::cos(angle), std::sin(angle)) * 360.0,
                                      at(colour, alpha), 2.0);
    }
    for (size_t i = 0; i < contacts_.size(); ++i) {
        const Decoration& c = contacts_[i];
        // Adding the index to the phase keeps the contacts from pulsing together; opacity swings
        // between 0.07 and 0.23.
        canvas.draw_circle({c.x * w, c.y * h}, 2.5 * c.size,
                           at(colour, 0.15 + 0.08 * std::sin(clock * 0.003 + i)));
    }
}

void DodgeBackground::draw_stars(Canvas& canvas, const DodgeZoneLook& look, double clock) const {
    const double w = size().x;
    const double h = size().y;
    const Color star(0.68f, 0.82f, 1.0f);
    for (size_t i = 0; i < stars_.size(); ++i) {
        const Decoration& s = stars_[i];
        canvas.draw_circle(
            {s.x * w, s.y * h}, s.size,
            at(star, look.night * (0.38 + 0.18 * std::sin(clock * 0.002 + 1.3 * i))));
    }
}

void DodgeBackground::draw_jamming(Canvas& canvas, const DodgeZoneLook& look, double clock) const {
    const double w = size().x;
    const double h = size().y;
    const double s = clock / 1000.0;
    const Color bar(0.27f, 1.0f, 0.77f);
    for (int k = 0; k < 18; ++k) {
        // The remainder of k by 3 sorts the bars into speeds of 18, 25 and 32 pixels per second
        // and heights of 2, 3 and 4.
        const double y = backdrop::wrap(79.0 * k + s * (18.0 + 7.0 * (k % 3)), h);
        const double offset = 32.0 * std::sin(3.0 * s + k);
        const double height = 2.0 + (k % 3);
        // Width shrinks by the same offset that moves the left end, so the right end stays on the
        // edge at w while the left one sways by up to 32 pixels.
        pixel_strokes::fill_upright_rect(canvas, Rect2{{offset, y}, {w - offset, height}},
                                         at(bar, 0.045 * look.jam));
    }
    const Color streak(0.81f, 0.31f, 1.0f);
    for (int k = 0; k < 5; ++k) {
        const double x = backdrop::wrap(173.0 * k + 21.0 * s, w);
        pixel_strokes::draw_steep_line(canvas, {x, 0.0}, {x - 48.0, h},
                                       at(streak, 0.035 * look.jam), 8.0);
    }
}

void DodgeBackground::draw_rift(Canvas& canvas, const DodgeZoneLook& look, double clock) const {
    const Vector2 centre{0.76 * size().x, 0.24 * size().y};
    const double u = clock * 0.0002;
    const Color colour(0.62f, 0.34f, 1.0f);
    for (int k = 0; k < 7; ++k) {
        // Radii grow by 19 per arc and breathe by 5 either way, each arc a little out of step with
        // its neighbour. Every arc spans 4 radians, and the staggered starts twist the open gaps
        // into a spiral.
        const double radius = 44.0 + 19.0 * k + 5.0 * std::sin(8.0 * u + k);
        const double start = -2.6 + u + 0.2 * k;
        canvas.draw_arc(centre, radius, start, start + 4.0,
                        at(colour, look.rift * (0.18 - 0.018 * k)), 5.0);
    }
}

void DodgeBackground::draw_scanlines(Canvas& canvas, const DodgeZoneLook& look,
                                     double clock) const {
    const double w = size().x;
    const double h = size().y;
    const Color scan = at(Color(0.72f, 0.92f, 1.0f), 0.012 + 0.008 * look.jam);
    // Starting from the remainder by 12 lets the lines slide down without a visible restart,
    // because the pattern repeats every 12 pixels.
    for (double y = std::fmod(clock * 0.018, 12.0); y < h; y += 12.0) {
        pixel_strokes::draw_upright_line(canvas, {0.0, y}, {w, y}, scan);
    }
}

}  // namespace zenvar
