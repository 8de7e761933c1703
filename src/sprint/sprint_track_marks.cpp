/*
 * Draws three marks from the arena's state as it stands at each draw. Only a reference to the
 * arena is kept, so the arena must outlive this node. A mark's height is the running line minus
 * the metres ahead times the pixels per metre, so marks start high and move down as progress
 * grows.
 */
#include "src/sprint/sprint_track_marks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/sprint/sprint_arena.h"

namespace zenvar {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Rect2;
using engine::Vector2;

constexpr Color JUMP_LINE(1.0f, 0.78f, 0.22f);
constexpr Color TICK(0.7f, 0.9f, 1.0f, 0.28f);
constexpr Color FINISH_DARK = rgb_hex(0x142343);
constexpr double TICK_STEP_M = 20.0;
constexpr double FINISH_BAND_AHEAD_M = 120.0;
constexpr double JUMP_LINE_PULSE_PER_MS = 0.018;

}  // namespace

SprintTrackMarks::SprintTrackMarks(const SprintArena& arena, std::string name)
    : Node2D(std::move(name)), arena_(arena) {}

void SprintTrackMarks::draw(Canvas& canvas) {
    draw_jump_line(canvas);
    draw_distance_ticks(canvas);
    draw_finish_band(canvas);
}

void SprintTrackMarks::draw_jump_line(Canvas& canvas) const {
    const double w = arena_.viewport_size().x;
    const double y = arena_.get_jump_line_y();
    const bool cued = arena_.cue_active();
    // Outside a scene tree the time is 0, which leaves a cued line at a steady 0.78 opacity.
    const double clock =
        tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) : 0.0;
    // The cued opacity swings between 0.56 and 1.0, about once every 349 ms.
    const double opacity = cued ? 0.78 + 0.22 * std::sin(JUMP_LINE_PULSE_PER_MS * clock) : 0.34;
    const Color color = at_opacity(JUMP_LINE, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    canvas.draw_line({104.0, y}, {w - 104.0, y}, color, cued ? 5.0 : 3.0);
    for (double x : {142.0, w - 142.0}) {
        const std::array<Vector2, 3> arrow = {Vector2{x, y - 15.0}, Vector2{x + 10.0, y + 1.0},
                                              Vector2{x - 10.0, y + 1.0}};
        canvas.draw_polygon(arrow, color);
    }
}

void SprintTrackMarks::draw_distance_ticks(Canvas& canvas) const {
    const double progress = arena_.progress_m();
    // Starts at the tick at or just behind the runner: at 47 m that is 40 m, which is 7 m behind
    // and still drawn. At 50 m the same tick is 10 m behind and is skipped, but the loop goes on
    // to the ones ahead.
    const double first = std::floor(progress / TICK_STEP_M) * TICK_STEP_M;
    for (double mark = first; mark <= SprintArena::COURSE_LENGTH_M; mark += TICK_STEP_M) {
        const double ahead = mark - progress;
        if (ahead < -8.0 || ahead > 120.0) {
            continue;
        }
        const double y = arena_.running_line_y() - SprintArena::PIXELS_PER_METER * ahead;
        canvas.draw_line({86.0, y}, {118.0, y}, TICK, 2.0);
    }
}

void SprintTrackMarks::draw_finish_band(Canvas& canvas) const {
    // Turns negative past the finish, which puts the band below the running line.
    const double remaining = SprintArena::COURSE_LENGTH_M - arena_.progress_m();
    if (remaining >= FINISH_BAND_AHEAD_M) {
        return;
    }
    const double y = arena_.running_line_y() - SprintArena::PIXELS_PER_METER * remaining;
    for (int column = 0; column < 12; ++column) {
        // Columns are 48 px wide but 47 px apart, so neighbours overlap by a pixel and leave no
        // gap.
        canvas.draw_rect(Rect2{{78.0 + 47.0 * column, y - 9.0}, {48.0, 18.0}},
                         column % 2 == 0 ? Color::WHITE : FINISH_DARK);
    }
}

}  // namespace zenvar
