/*
 * Runs the dodge field one fixed step at a time: the clock advances, a due wave is launched,
 * missiles move and are judged against the craft, missiles may destroy each other, and effects
 * age. Waves, their missiles and the pauses between them draw from one seeded generator, so
 * adding, dropping or reordering a draw changes everything that follows in the run. start_run must
 * come first, since it seeds that generator and enables the steps. A hit ends the run from inside
 * the missile walk; the picture then stays until clear_arena.
 */
#include "src/dodge/dodge_arena.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/scene_tree.h"
#include "engine/io/project_settings.h"
#include "engine/platform/platform_services.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/dodge/dodge_arena_frame.h"
#include "src/dodge/dodge_feedback_audio.h"
#include "src/dodge/dodge_missile.h"
#include "src/dodge/dodge_player.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::TAU;
using engine::Vector2;

namespace {

constexpr double FAN_LANE_STEP = 0.1;
constexpr double FAN_TARGET_OFFSET = 52.0;
constexpr double PINCER_TARGET_OFFSET = 24.0;
// Segments of 0.01 px or shorter count as a point, which avoids dividing by a length near zero.
constexpr double MIN_SEGMENT_SQUARED = 0.0001;

// Launch indicators stay inside the screen.
constexpr double INDICATOR_SIDE_MARGIN = 34.0;
constexpr double INDICATOR_TOP = 158.0;
constexpr double INDICATOR_BOTTOM_MARGIN = 72.0;

constexpr Color HIT_EXPLOSION_COLOR = rgb_hex(0xFF5577);
constexpr double HIT_EXPLOSION_SCALE = 1.2;
constexpr Color COLLISION_EXPLOSION_COLOR = rgb_hex(0xFFBF59);
constexpr Color RING_COLOR(0.35f, 1.0f, 0.92f);
constexpr Color FLASH_COLOR(1.0f, 0.16f, 0.28f);

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// Clamps the opacity so that callers may pass fade results slightly outside 0 to 1.
Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

// Projects the point onto the segment and limits the projection to its ends. For the point (4, 3)
// and a segment from (0, 0) to (10, 0), t is 40 / 100 = 0.4, the nearest spot is (4, 0) and the
// distance is 3.
double distance_to_segment(const Vector2& point, const Vector2& from, const Vector2& to) {
    const Vector2 segment = to - from;
    const double length_squared = segment.length_squared();
    if (length_squared <= MIN_SEGMENT_SQUARED) {
        return point.distance_to(from);
    }
    const double t = std::clamp((point - from).dot(segment) / length_squared, 0.0, 1.0);
    return point.distance_to(from + segment * t);
}

int opposite_edge(int edge) {
    // Flipping the lowest bit pairs 0 with 1 and 2 with 3, so this relies on the edge numbering of
    // edge_point.
    return edge ^ 1;  // left and right swap, top and bottom swap
}

}  // namespace

// The arena starts hidden and without physics steps; start_run turns both on.
DodgeArena::DodgeArena(std::string name) : Node2D(std::move(name)) {
    frame_ = make_child<DodgeArenaFrame>();
    frame_->set_viewport_size(viewport_size_);
    player_ = make_child<DodgePlayer>();
    feedback_audio_ = make_child<DodgeFeedbackAudio>();
    hide();
    set_physics_process_enabled(false);
}

DodgeArena::~DodgeArena() = default;

// The point lies 52 px outside the screen, while the lane runs between insets along the edge. On a
// 400 by 800 viewport, lane 0.5 of the left edge gives (-52, 442.5) and of the top edge (200,
// -52). Any edge other than 0, 1 or 2 is treated as the bottom.
Vector2 DodgeArena::edge_point(int edge, double lane, const Vector2& viewport) {
    const double w = viewport.x;
    const double h = viewport.y;
    const double side_y = 155.0 + (h - 70.0 - 155.0) * lane;
    const double across_x = 34.0 + (w - 68.0) * lane;
    switch (edge) {
        case 0:
            return {-LAUNCH_OUTSIDE_MARGIN, side_y};
        case 1:
            return {w + LAUNCH_OUTSIDE_MARGIN, side_y};
        case 2:
            return {across_x, -LAUNCH_OUTSIDE_MARGIN};
        default:
            return {across_x, h + LAUNCH_OUTSIDE_MARGIN};
    }
}

// Clearing comes first because it removes the last run's missiles and effects and also hides the
// arena and clears active_, which are set again below. The counters are reset here and not in
// clear_arena, so a finished run's totals stay readable until the next start.
void DodgeArena::start_run(int64_t seed_value, const Vector2& viewport_size) {
    clear_arena();
    // Must happen before the first wave, or the same seed would not give the same field.
    rng_.seed(seed_value);
    viewport_size_ = viewport_size;
    frame_->set_viewport_size(viewport_size_);
    elapsed_seconds_ = 0.0;
    near_miss_total_ = 0;
    near_miss_combo_ = 0;
    best_near_miss_combo_ = 0;
    wave_index_ = 0;
    spawn_cooldown_ = FIRST_WAVE_SECONDS;
    // Lies further back than the combo window, so a near miss at the very start cannot count as
    // following an earlier one.
    last_near_miss_time_ = -10.0;
    active_ = true;
    show();
    player_->reset_player({DodgeFieldRules::SPAWN_X_SHARE * viewport_size.x,
                           DodgeFieldRules::SPAWN_Y_SHARE * viewport_size.y},
                          viewport_size);
    set_physics_process_enabled(true);
}

// Missiles and effects are kept but no longer move or age, because only physics_process advances
// them.
void DodgeArena::stop() {
    active_ = false;
    player_->stop();
    set_physics_process_enabled(false);
}

void DodgeArena::clear_arena() {
    active_ = false;
    player_->stop();
    feedback_audio_->stop_all();
    // Walks a copy because remove_missile erases from missiles_ during the loop.
    for (DodgeMissile* missile : std::vector<DodgeMissile*>(missiles_)) {
        remove_missile(missile);
    }
    explosions_.clear();
    near_miss_rings_.clear();
    indicators_.clear();
    hit_flash_ = 0.0;
    hide();
    queue_redraw();
}

void DodgeArena::apply_online_profile(const engine::Json& cosmetics, const engine::Json& rewards) {
    player_->apply_online_profile(cosmetics, rewards);
}

// Speed, turn rate and interval are plain blends between their limits, without the random factors
// a launched missile gets. At a difficulty of 0.5 the speed reads 372.5.
engine::Json DodgeArena::get_difficulty_snapshot() const {
    const double d = difficulty();
    engine::Json snapshot = engine::Json::object();
    snapshot["normalized"] = d;
    snapshot["speed"] = mix(BASE_MISSILE_SPEED, MAX_MISSILE_SPEED, d);
    snapshot["turnRate"] = mix(BASE_TURN_RATE, MAX_TURN_RATE, d);
    snapshot["spawnInterval"] = mix(BASE_SPAWN_INTERVAL, MIN_SPAWN_INTERVAL, d);
    snapshot["maxMissiles"] = DodgeFieldRules::missile_limit_at(d);
    snapshot["capped"] = elapsed_seconds_ >= DIFFICULTY_CAP_SECONDS;
    return snapshot;
}

Vector2 DodgeArena::craft_position() const {
    return player_->position();
}

void DodgeArena::physics_process(double delta) {
    // A hit clears active_ without switching the physics steps off, so this check is what freezes
    // the field afterwards.
    if (!active_) {
        return;
    }
    elapsed_seconds_ += delta;
    spawn_cooldown_ -= delta;
    // Launches at most one wave per step. The new interval replaces the cooldown, so any overshoot
    // below zero is dropped, and it is drawn even when the missile limit kept the wave from
    // launching.
    if (spawn_cooldown_ <= 0.0) {
        launch_wave();
        spawn_cooldown_ = next_spawn_interval();
    }
    // New missiles already move in the step that launched them. After a hit the collision check is
    // skipped, so no missiles destroy each other once the run has ended.
    if (walk_missiles(delta)) {
        check_missile_collisions();
    }
    age_effects(delta);
    queue_redraw();
}

double DodgeArena::next_spawn_interval() {
    return DodgeFieldRules::draw_spawn_interval_s(elapsed_seconds_, rng_);
}

void DodgeArena::launch_wave() {
    const double d = difficulty();
    // A full field skips the wave before the plan's draw, and neither the wave index nor the
    // signal moves.
    if (get_active_missile_count() >= DodgeFieldRules::missile_limit_at(d)) {
        return;
    }
    const DodgeFieldRules::WavePlan plan =
        DodgeFieldRules::wave_plan(elapsed_seconds_, rng_.randf(), d);
    DodgeWave wave;
    wave.field_time = elapsed_seconds_;
    wave.wave_index = wave_index_;
    // Lets launch_missile record accepted launches in this wave. The pointer refers to a local, so
    // it has to be cleared before this method returns.
    wave_in_progress_ = &wave;
    switch (plan.pattern) {
        case DodgeWavePattern::Aimed:
            launch_aimed(wave, plan.count, plan.spread);
            break;
        case DodgeWavePattern::Crossfire:
            launch_crossfire(wave, plan.count);
            break;
        case DodgeWavePattern::Fan:
            launch_fan(wave, plan.count);
            break;
        case DodgeWavePattern::Pincer:
            launch_pincer(wave);
            break;
    }
    wave_in_progress_ = nullptr;
    feedback_audio_->play_launch();
    // Raised only after the launches, because the choice of weak homing reads the current index.
    ++wave_index_;
    wave_launched.emit(wave);
}

// All missiles come from one edge, each on its own lane, and aim at a random spot within spread of
// the craft. Each draw has its own statement, which fixes the order lane, angle, distance.
void DodgeArena::launch_aimed(DodgeWave& wave, int count, double spread) {
    wave.pattern = DodgeWavePattern::Aimed;
    wave.requested = count;
    const int edge = static_cast<int>(rng_.randi_range(0, 3));
    for (int i = 0; i < count; ++i) {
        const double lane = rng_.randf_range(0.12, 0.88);
        const double angle = rng_.randf_range(0.0, TAU);
        const double distance = rng_.randf_range(0.0, spread);
        const Vector2 offset = Vector2(std::cos(angle), std::sin(angle)) * distance;
        launch_missile(edge_point(edge, lane, viewport_size_), craft_position() + offset, i);
    }
}

// Missiles alternate between two facing edges, left and right or top and bottom, and all aim
// straight at the craft. With three missiles sideways, the edges are 0, 1, 0.
void DodgeArena::launch_crossfire(DodgeWave& wave, int count) {
    wave.pattern = DodgeWavePattern::Crossfire;
    wave.requested = count;
    const bool sideways = rng_.randf() < 0.5;
    for (int i = 0; i < count; ++i) {
        const int side = i % 2;
        const double jitter = rng_.randf_range(-0.24, 0.24);
        const double lane = std::clamp(0.5 + jitter, 0.12, 0.88);
        const int edge = sideways ? side : 2 + side;
        launch_missile(edge_point(edge, lane, viewport_size_), craft_position(), i + 1);
    }
}

// Spreads the launch lanes evenly around a drawn centre and the targets evenly on a circle around
// the craft. With five missiles and a centre of 0.5 the lanes are 0.3, 0.4, 0.5, 0.6 and 0.7, and
// the targets stand 72 degrees apart.
void DodgeArena::launch_fan(DodgeWave& wave, int count) {
    wave.pattern = DodgeWavePattern::Fan;
    wave.requested = count;
    const int edge = static_cast<int>(rng_.randi_range(0, 3));
    const double centre = rng_.randf_range(0.28, 0.72);
    for (int i = 0; i < count; ++i) {
        const double lane =
            std::clamp(centre + (i - (count - 1) / 2.0) * FAN_LANE_STEP, 0.08, 0.92);
        const double angle = static_cast<double>(i) / count * TAU;
        const Vector2 target =
            craft_position() + Vector2(std::cos(angle), std::sin(angle)) * FAN_TARGET_OFFSET;
        launch_missile(edge_point(edge, lane, viewport_size_), target, i + 2);
    }
}

// Two missiles start from mirrored lanes on facing edges, for example 0.3 and 0.7, and aim just
// above and just below the craft. If the first fills the last free place, the second is refused.
void DodgeArena::launch_pincer(DodgeWave& wave) {
    wave.pattern = DodgeWavePattern::Pincer;
    wave.requested = 2;
    const int edge = static_cast<int>(rng_.randi_range(0, 3));
    const double lane = rng_.randf_range(0.22, 0.78);
    launch_missile(edge_point(edge, lane, viewport_size_),
                   craft_position() + Vector2(0.0, -PINCER_TARGET_OFFSET), 3);
    launch_missile(edge_point(opposite_edge(edge), 1.0 - lane, viewport_size_),
                   craft_position() + Vector2(0.0, PINCER_TARGET_OFFSET), 4);
}

DodgeMissile* DodgeArena::launch_missile(const Vector2& point, const Vector2& target, int style) {
    const double d = difficulty();
    // Checked for each missile, so a wave can be cut short partway and list fewer launches than
    // requested.
    if (get_active_missile_count() >= DodgeFieldRules::missile_limit_at(d)) {
        return nullptr;
    }
    // The three factors are drawn even when weak homing then overrides the duration, so each
    // accepted launch uses the same number of draws.
    const double speed_factor = rng_.randf_range(0.91, 1.08);
    const double turn_factor = rng_.randf_range(0.74, 1.16);
    const double homing_factor = rng_.randf_range(0.74, 1.14);
    DodgeLaunch l;
    l.launch_point = point;
    l.target = target;
    l.speed = mix(BASE_MISSILE_SPEED, MAX_MISSILE_SPEED, d) * speed_factor;
    l.turn_rate = mix(BASE_TURN_RATE, MAX_TURN_RATE, d) * turn_factor;
    l.homing_duration = mix(MIN_HOMING_SECONDS, MAX_HOMING_SECONDS, d) * homing_factor;
    l.style = style % DodgeMissile::STYLE_COUNT;
    // Uses the style as passed, before it is wrapped. In wave 3 the missile with style 2 is weak,
    // since 3 + 2 = 5; the starting style differs between patterns, which shifts the weak
    // missile's place in the wave.
    l.weak_homing = (wave_index_ + style) % 5 == 0;
    if (l.weak_homing) {
        l.turn_rate *= WEAK_HOMING_TURN_SHARE;
        l.homing_duration = WEAK_HOMING_SECONDS;
    }
    auto* missile = make_child<DodgeMissile>();
    missile->configure(point, target, l.speed, l.turn_rate, l.homing_duration, l.style);
    missiles_.push_back(missile);
    register_indicator(point, target, missile->get_signal_color());
    // A launch made directly, outside launch_wave, belongs to no wave and is not recorded.
    if (wave_in_progress_ != nullptr) {
        wave_in_progress_->launches.push_back(l);
    }
    return missile;
}

// Shows where a missile comes from by pulling its off-screen launch point to the nearest allowed
// spot on screen. Launches close together share one indicator, and a full list gives up its oldest
// entry.
void DodgeArena::register_indicator(const Vector2& launch_point, const Vector2& target,
                                    const Color& color) {
    // The inner std::max keeps the upper bound from falling below the lower one on a very small
    // viewport, which std::clamp does not allow.
    const Vector2 position{
        std::clamp(launch_point.x, INDICATOR_SIDE_MARGIN,
                   std::max(INDICATOR_SIDE_MARGIN, viewport_size_.x - INDICATOR_SIDE_MARGIN)),
        std::clamp(launch_point.y, INDICATOR_TOP,
                   std::max(INDICATOR_TOP, viewport_size_.y - INDICATOR_BOTTOM_MARGIN))};
    const Vector2 heading = target - launch_point;
    // A target almost on top of the launch point has no usable direction, so the indicator points
    // down.
    const Vector2 direction = heading.length_squared() < DodgeMissile::MIN_HEADING_SQUARED
                                  ? Vector2(0.0, 1.0)
                                  : heading.normalized();
    LaunchIndicator* nearest = nullptr;
    double nearest_distance = 0.0;
    for (LaunchIndicator& indicator : indicators_) {
        const double distance = indicator.position.distance_to(position);
        if (nearest == nullptr || distance < nearest_distance) {
            nearest = &indicator;
            nearest_distance = distance;
        }
    }
    if (nearest != nullptr && nearest_distance <= LAUNCH_INDICATOR_MERGE_DISTANCE) {
        // Averages directions weighted by the launches already merged: two pointing right plus one
        // pointing down give (2, 1), about (0.89, 0.45) when normalized. Exact opposites cancel to
        // zero, and then the old direction stays.
        const Vector2 merged = nearest->direction * nearest->count + direction;
        if (merged.length_squared() > 0.0) {
            nearest->direction = merged.normalized();
        }
        // Restarts the fade, while the position remains that of the first launch.
        nearest->age = 0.0;
        nearest->color = color;
        ++nearest->count;
        return;
    }
    if (static_cast<int>(indicators_.size()) >= MAX_LAUNCH_INDICATORS) {
        auto oldest = indicators_.begin();
        for (auto it = indicators_.begin(); it != indicators_.end(); ++it) {
            if (it->age > oldest->age) {
                oldest = it;
            }
        }
        indicators_.erase(oldest);
    }
    indicators_.push_back({position, direction, 0.0, color, 1});
}

bool DodgeArena::walk_missiles(double delta) {
    // Read once, so each missile in this step is judged against the same craft position.
    const Vector2 craft = craft_position();
    // The copy lets remove_missile change missiles_ during the loop. The lookup below compares
    // pointers only, so a missile that is already gone is skipped without being touched.
    const std::vector<DodgeMissile*> walk = missiles_;
    for (DodgeMissile* missile : walk) {
        if (std::find(missiles_.begin(), missiles_.end(), missile) == missiles_.end()) {
            continue;  // freed during this walk
        }
        missile->advance(delta, craft);
        const double distance = missile->position().distance_to(craft);
        missile->closest_player_distance = std::min(missile->closest_player_distance, distance);
        // Tests the whole path of the step. A missile going from (0, 0) to (8, 0) past a craft at
        // (4, 31.9) is over 32 px away at both ends, yet it passes 31.9 px away and hits.
        const double swept =
            distance_to_segment(craft, missile->previous_position(), missile->position());
        if (swept <= PLAYER_HIT_RADIUS) {
            explosions_.push_back(
                {missile->position(), 0.0, HIT_EXPLOSION_COLOR, HIT_EXPLOSION_SCALE});
            hit_flash_ = HIT_FLASH_SECONDS;
            feedback_audio_->play_hit();
            vibrate(HIT_VIBRATION_MS);
            // State is settled before the signal goes out, so listeners already see the run as
            // ended. Missiles later in the list are not advanced in this step.
            active_ = false;
            player_->stop();
            player_hit.emit();
            return false;
        }
        // Between the two radii nothing is decided. A missile has to come within 68 px and then
        // get 82 px away, so hovering around one boundary does not trigger a judgement.
        if (distance <= NEAR_MISS_RADIUS) {
            missile->near_zone_entered = true;
        } else if (distance >= NEAR_MISS_EXIT_RADIUS) {
            judge_near_miss(*missile);
        }
        if (missile->age() > REMOVAL_MIN_AGE_SECONDS &&
            missile->is_far_outside(viewport_size_, REMOVAL_MARGIN)) {
            // Gives a missile that entered the near zone its judgement before it disappears; one
            // already judged is left alone.
            judge_near_miss(*missile);
            remove_missile(missile);
        }
    }
    return true;
}

// Scores a missile once at most, and only after it has entered the near zone.
void DodgeArena::judge_near_miss(DodgeMissile& missile) {
    if (!missile.near_zone_entered || missile.near_miss_registered) {
        return;
    }
    // Set before the exclusion check, so a missile that came too close is used up and cannot score
    // on a later pass.
    missile.near_miss_registered = true;
    if (missile.closest_player_distance <= NEAR_MISS_EXCLUSION_RADIUS) {
        return;
    }
    // The window runs from the previous near miss. Near misses at 10, 12 and 15 seconds give
    // combos of 1, 2 and 1, because the last gap of 3 seconds exceeds 2.6.
    if (elapsed_seconds_ - last_near_miss_time_ > NEAR_MISS_COMBO_WINDOW_SECONDS) {
        near_miss_combo_ = 0;
    }
    ++near_miss_total_;
    ++near_miss_combo_;
    best_near_miss_combo_ = std::max(best_near_miss_combo_, near_miss_combo_);
    last_near_miss_time_ = elapsed_seconds_;
    near_miss_rings_.push_back({craft_position(), 0.0});
    feedback_audio_->play_near_miss();
    near_miss.emit(near_miss_total_, near_miss_combo_);
}

// Destroys at most one pair per step, the first one found in launch order.
void DodgeArena::check_missile_collisions() {
    constexpr double reach_squared = MISSILE_COLLISION_RADIUS * MISSILE_COLLISION_RADIUS;
    for (size_t i = 0; i < missiles_.size(); ++i) {
        DodgeMissile* a = missiles_[i];
        for (size_t j = i + 1; j < missiles_.size(); ++j) {
            DodgeMissile* b = missiles_[j];
            if ((a->position() - b->position()).length_squared() > reach_squared) {
                continue;
            }
            // The dot product divided by both speeds is the cosine of the angle between the
            // headings, so pairs less than about 44 degrees apart are passed over. Multiplying
            // instead of dividing also copes with a speed of zero.
            if (a->velocity().dot(b->velocity()) >=
                COLLISION_MAX_ALIGNMENT * a->speed() * b->speed()) {
                continue;
            }
            // The midpoint is taken first, because removing the missiles destroys them.
            explosions_.push_back(
                {(a->position() + b->position()) * 0.5, 0.0, COLLISION_EXPLOSION_COLOR, 1.0});
            remove_missile(a);
            remove_missile(b);
            feedback_audio_->play_collision();
            vibrate(COLLISION_VIBRATION_MS);
            // Both indices are stale after the removals, so the loops must not go on.
            return;
        }
    }
}

void DodgeArena::remove_missile(DodgeMissile* missile) {
    const auto it = std::find(missiles_.begin(), missiles_.end(), missile);
    if (it == missiles_.end()) {
        return;
    }
    // The pointer leaves the list before the child is destroyed, so missiles_ holds no freed
    // missile. A missile not in the list is ignored, which makes a repeated call harmless.
    missiles_.erase(it);
    remove_child(missile);  // destroyed here
}

void DodgeArena::age_effects(double delta) {
    for (Explosion& e : explosions_) {
        e.age += delta;
    }
    for (NearMissRing& r : near_miss_rings_) {
        r.age += delta;
    }
    for (LaunchIndicator& i : indicators_) {
        i.age += delta;
    }
    // Removal follows ageing, so nothing past its lifetime remains to be drawn.
    std::erase_if(explosions_, [](const Explosion& e) { return e.age > EXPLOSION_LIFETIME; });
    std::erase_if(near_miss_rings_,
                  [](const NearMissRing& r) { return r.age > NEAR_MISS_RING_LIFETIME; });
    std::erase_if(indicators_,
                  [](const LaunchIndicator& i) { return i.age > LAUNCH_INDICATOR_LIFETIME; });
    hit_flash_ = std::max(0.0, hit_flash_ - delta);
}

// Silent when the player switched haptics off, when the arena is not in a scene tree, or when no
// platform service is registered. A missing setting counts as on.
void DodgeArena::vibrate(int duration_ms) const {
    if (settings_ != nullptr && !settings_->get_bool(HAPTICS_SETTING, true)) {
        return;
    }
    if (tree() == nullptr) {
        return;
    }
    if (auto* platform = tree()->service<engine::PlatformServices>()) {
        platform->device().vibrate(duration_ms);
    }
}

void DodgeArena::draw(Canvas& canvas) {
    draw_explosions(canvas);
    draw_indicators(canvas);
    draw_rings(canvas);
    if (hit_flash_ > 0.0) {
        // Drawn last to tint the other effects. hit_flash_ is the time left in seconds, not a
        // share, so the opacity peaks at about 0.42 * 0.32 = 0.13.
        canvas.draw_rect({{0.0, 0.0}, viewport_size_}, at(FLASH_COLOR, 0.42 * hit_flash_));
    }
}

void DodgeArena::draw_explosions(Canvas& canvas) const {
    for (const Explosion& e : explosions_) {
        const double p = std::clamp(e.age / EXPLOSION_LIFETIME, 0.0, 1.0);
        // The radius grows from 8 px to 58 px times the scale, so a craft hit with scale 1.2 ends
        // at 69.6 px.
        const double r = 8.0 + (58.0 * e.scale - 8.0) * p;
        const double fade = 1.0 - p;
        canvas.draw_circle(e.position, 0.45 * r, at(e.color, 0.18 * fade));
        canvas.draw_ring(e.position, r - 2.0, r + 2.0, at(e.color, 0.85 * fade));
        for (int k = 0; k < 8; ++k) {
            const double angle = k * std::numbers::pi / 4.0;
            const Vector2 dir{std::cos(angle), std::sin(angle)};
            // Alternating the spoke length keeps the eight tips from forming an even circle.
            const double reach = k % 2 == 0 ? 0.72 : 0.81;
            const Vector2 tip = e.position + dir * (reach * r);
            canvas.draw_line(e.position + dir * (0.42 * r), tip, at(e.color, 0.58 * fade), 2.4);
            canvas.draw_circle(tip, 2.4 * fade, at(e.color, 0.78 * fade));
        }
    }
}

void DodgeArena::draw_indicators(Canvas& canvas) const {
    for (const LaunchIndicator& i : indicators_) {
        const double p = std::clamp(i.age / LAUNCH_INDICATOR_LIFETIME, 0.0, 1.0);
        // The chevron shrinks from 25 to 15 px as it fades.
        const double s = 25.0 - 10.0 * p;
        const Vector2 ahead = i.direction;
        const Vector2 across{-ahead.y, ahead.x};
        const std::array<Vector2, 3> chevron = {{i.position - ahead * 8.0 + across * s,
                                                 i.position + ahead * s,
                                                 i.position - ahead * 8.0 - across * s}};
        canvas.draw_polyline(chevron, at(i.color, 0.9 * (1.0 - p)), 3.0,
                             {engine::LineCap::Round, engine::LineJoint::Round, false});
        // The dots show how many launches were merged, up to three.
        const int dots = std::min(i.count, 3);
        const Vector2 row = i.position + ahead * (s + 7.0);
        for (int k = 0; k < dots; ++k) {
            // Centres the row on the heading: two dots sit at -4 and 4 px, three at -8, 0 and 8.
            const double offset = (k - (dots - 1) / 2.0) * 8.0;
            canvas.draw_circle(row + across * offset, 2.3, at(i.color, 0.78 * (1.0 - p)));
        }
    }
}

void DodgeArena::draw_rings(Canvas& canvas) const {
    for (const NearMissRing& r : near_miss_rings_) {
        const double p = std::clamp(r.age / NEAR_MISS_RING_LIFETIME, 0.0, 1.0);
        // Grows from 34 to 88 px around the spot where the craft was at the judgement, and does
        // not follow it.
        const double radius = 34.0 + 54.0 * p;
        canvas.draw_ring(r.position, radius - 1.5, radius + 1.5, at(RING_COLOR, 0.65 * (1.0 - p)));
    }
}

}  // namespace zenvar
