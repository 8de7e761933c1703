/*
 * Runs a seeded obstacle course in which the runner stays on a fixed screen line while the
 * obstacles move towards it. start_run() plans and builds the course; each physics step then picks
 * the speed from the slow and boost deadlines, advances the progress, places the obstacles and
 * judges those that reach the runner. Deadlines are monotonic milliseconds, with 0 for none, and a
 * pause shifts them. Signals may lead listeners back into the arena, so state is settled before
 * each emit and a course generation counter tells a running walk that its obstacles are gone.
 */
#include "src/sprint/sprint_arena.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/ui/label.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/services/localization_service.h"
#include "src/sprint/sprint_feedback_audio.h"
#include "src/sprint/sprint_obstacle.h"
#include "src/sprint/sprint_player.h"
#include "src/sprint/sprint_track.h"
#include "src/sprint/sprint_track_marks.h"

namespace zenvar {

using engine::Vector2;

namespace {

// Drawing order within the arena: obstacles still ahead (the farther, the deeper), then the
// runner, then obstacles it has passed, which lie nearer the viewer; the label above all.
constexpr int AHEAD_OBSTACLE_BASE_Z = 1;
// Obstacles ahead get depths from 1 up to 1 + TRACK_VISIBLE_DISTANCE_M; that upper end has to stay
// below this value for the runner to cover them.
constexpr int RUNNER_Z = 140;
constexpr int PASSED_OBSTACLE_Z = 141;
// Obstacles are shown from just behind the runner to the end of the drawn track.
constexpr double VISIBLE_BEHIND_M = -14.0;
constexpr double MIN_PERSPECTIVE = 0.45;
constexpr double MAX_PERSPECTIVE = 1.12;
constexpr double PERSPECTIVE_DEPTH_M = 190.0;

}  // namespace

// The seed alone decides the course. The lane or safe lane is drawn first and the gap after it,
// and a wide hurdle draws no lane, so an added, dropped or reordered draw changes every later
// obstacle for the same seed.
std::vector<SprintObstaclePlan> SprintArena::plan_course(int64_t seed_value) {
    engine::Rng rng(seed_value);
    std::vector<SprintObstaclePlan> course;
    double distance = FIRST_OBSTACLE_M;
    // Ends by distance and not by count, so the number of obstacles varies with the gaps drawn.
    for (int index = 0; distance < COURSE_LENGTH_M - COURSE_END_MARGIN_M; ++index) {
        SprintObstaclePlan plan;
        plan.distance_m = distance;
        // The gate rule comes first: index 17 is a gate although 17 mod 5 = 2.
        if (index > 2 && index % 6 == 5) {
            plan.kind = SprintObstacle::GATE;
            plan.lane = SprintObstacle::WHOLE_TRACK;
            plan.safe_lane = static_cast<int>(rng.randi_range(0, 2));
        } else if (index > 1 && index % 5 == 2) {
            plan.kind = SprintObstacle::WIDE_HURDLE;
            plan.lane = SprintObstacle::WHOLE_TRACK;
        } else {
            // Indexes 0 to 7 come out as hurdle, block, wide hurdle, hurdle, block, gate, hurdle,
            // wide hurdle.
            plan.kind = index % 3 == 1 ? SprintObstacle::BLOCK : SprintObstacle::HURDLE;
            plan.lane = static_cast<int>(rng.randi_range(0, 2));
        }
        course.push_back(plan);
        distance += rng.randf_range(MIN_GAP_M, MAX_GAP_M);
    }
    return course;
}

double SprintArena::perspective_factor(double ahead_m) {
    // Size falls in a straight line with distance: 1.0 at the runner, 0.5 at 95 m and the floor of
    // 0.45 from 104.5 m on. Passed obstacles count as distance 0 and keep 1.0.
    return std::clamp(1.0 - std::max(ahead_m, 0.0) / PERSPECTIVE_DEPTH_M, MIN_PERSPECTIVE,
                      MAX_PERSPECTIVE);
}

SprintArena::SprintArena(std::string name) : Node2D(std::move(name)) {
    track_ = make_child<SprintTrack>();
    marks_ = make_child<SprintTrackMarks>(*this);
    player_ = make_child<SprintPlayer>();
    player_->set_z_index(RUNNER_Z);
    feedback_audio_ = make_child<SprintFeedbackAudio>();
    make_label();
    hide();
    set_physics_process_enabled(false);
}

SprintArena::~SprintArena() = default;

int64_t SprintArena::now_ms() const {
    return tree() != nullptr ? tree()->clock().monotonic_ms() : 0;
}

// The old course is cleared first, then the viewport and running line are set, because the track,
// player and label are all laid out from them. Physics is enabled last, when everything a step
// reads is in place.
void SprintArena::start_run(int64_t seed_value, const Vector2& viewport_size) {
    clear_arena();
    viewport_size_ = viewport_size;
    running_line_y_ = RUNNING_LINE_SHARE * viewport_size.y;
    track_->set_layout(viewport_size_, running_line_y_);
    progress_m_ = 0.0;
    collision_count_ = 0;
    perfect_boost_count_ = 0;
    current_speed_mps_ = BASE_SPEED_MPS;
    slow_end_ms_ = 0;
    slow_speed_mps_ = SLOW_SPEED_MPS;
    boost_end_ms_ = 0;
    build_course(seed_value);
    player_->reset_player({viewport_size.x / 2.0, running_line_y_}, viewport_size);
    last_jump_state_ = false;
    cue_active_ = false;
    cue_kind_.clear();
    layout_label();
    refresh_label();
    label_->show();
    active_ = true;
    show();
    set_physics_process_enabled(true);
    marks_->queue_redraw();
}

void SprintArena::build_course(int64_t seed_value) {
    for (const SprintObstaclePlan& plan : plan_course(seed_value)) {
        auto* obstacle = make_child<SprintObstacle>();
        obstacle->configure(plan.kind, plan.distance_m, plan.lane, plan.safe_lane);
        // Stays hidden until the first step places it and decides whether it is in view.
        obstacle->hide();
        obstacles_.push_back(obstacle);
    }
}

// Halts the run but leaves progress, counters and obstacles in place, so the final scene can still
// be shown and read; clear_arena() removes them.
void SprintArena::stop() {
    active_ = false;
    player_->stop();
    set_physics_process_enabled(false);
}

void SprintArena::clear_arena() {
    stop();
    hide();
    feedback_audio_->stop_all();
    free_obstacles();
    progress_m_ = 0.0;
    collision_count_ = 0;
    perfect_boost_count_ = 0;
    cue_active_ = false;
    cue_kind_.clear();
    label_->hide();
    marks_->queue_redraw();
}

void SprintArena::free_obstacles() {
    for (SprintObstacle* obstacle : obstacles_) {
        remove_child(obstacle);
    }
    obstacles_.clear();
    // Raised whenever the obstacles go, so an update_obstacles() walk further up the call stack
    // notices and doesn't touch the removed ones.
    ++course_generation_;
}

void SprintArena::apply_online_profile(const engine::Json& cosmetics, const engine::Json& rewards) {
    player_->apply_online_profile(cosmetics, rewards);
}

// A slow or a boost keeps its remaining time across the pause.
void SprintArena::compensate_pause(int64_t duration_ms) {
    if (!active_ || duration_ms <= 0) {
        return;
    }
    // Zero means no slow was set and must stay zero. A slow ending at 5000 with a pause of 2000
    // now ends at 7000, and one that had already run out stays behind the clock, which moved on by
    // the same time.
    if (slow_end_ms_ > 0) {
        slow_end_ms_ += duration_ms;
    }
    if (boost_end_ms_ > 0) {
        boost_end_ms_ += duration_ms;
    }
}

double SprintArena::get_jump_line_y() const {
    // Further along the course is higher on the screen, so a distance ahead is subtracted from the
    // running line.
    return running_line_y_ - JUMP_LINE_DISTANCE_M * PIXELS_PER_METER;
}

double SprintArena::get_track_ground_y() const {
    return running_line_y_ + TRACK_GROUND_OFFSET_Y;
}

double SprintArena::lane_centre_x(int lane) const {
    // Gives the lane centre at the running line, without perspective; the clamp keeps the array
    // index within 0 to 2.
    return viewport_size_.x / 2.0 + LANE_OFFSETS[static_cast<size_t>(std::clamp(lane, 0, 2))];
}

int SprintArena::nearest_lane(double x) const {
    int best = 0;
    for (int lane = 1; lane < 3; ++lane) {
        // The strict comparison gives a tie to the lower lane: exactly between lanes 0 and 1
        // counts as lane 0.
        if (std::abs(x - lane_centre_x(lane)) < std::abs(x - lane_centre_x(best))) {
            best = lane;
        }
    }
    return best;
}

// Sets the arena's speed, which drives the progress, and the player's together so that they don't
// drift apart.
void SprintArena::set_speed(double speed_mps) {
    current_speed_mps_ = speed_mps;
    player_->set_forward_speed(speed_mps);
}

// --- The step ---

void SprintArena::physics_process(double delta) {
    if (!active_) {
        return;
    }
    const int64_t now = now_ms();
    // The slow is tested first and so outranks a boost. The speed is derived anew at each step, so
    // an effect ends by itself once its deadline passes.
    if (now < slow_end_ms_) {
        set_speed(slow_speed_mps_);
    } else if (now < boost_end_ms_) {
        set_speed(PERFECT_BOOST_SPEED_MPS);
    } else {
        set_speed(BASE_SPEED_MPS);
    }
    const bool jumping = player_->jumping();
    // Compares with the previous step to catch the moment of take-off, so the cue plays once a
    // jump and not throughout it.
    if (jumping && !last_jump_state_) {
        feedback_audio_->play_jump();
    }
    last_jump_state_ = jumping;
    // Advanced before the obstacles are handled, so they are placed and judged at this step's
    // position. The cap keeps a long step from reporting more than the course length.
    progress_m_ = std::min(progress_m_ + current_speed_mps_ * delta, COURSE_LENGTH_M);
    update_obstacles(now);
    marks_->queue_redraw();
    // A listener to a hit or a boost may have stopped the arena during update_obstacles(), in
    // which case the course must not finish as well.
    if (active_ && progress_m_ >= COURSE_LENGTH_M) {
        // Stopped before the signal, so the finish is reported once and a listener that starts the
        // next run isn't halted again afterwards.
        stop();
        feedback_audio_->play_finish();
        course_finished.emit();
    }
}

void SprintArena::place_obstacle(SprintObstacle& obstacle, double ahead) const {
    const double factor = perspective_factor(ahead);
    double x = viewport_size_.x / 2.0;
    if (!obstacle.spans_track()) {
        // The lane offset shrinks with the same factor as the size, so distant lanes draw together
        // towards the middle. Obstacles that span the track stay centred.
        x += LANE_OFFSETS[static_cast<size_t>(std::clamp(obstacle.lane(), 0, 2))] * factor;
    }
    obstacle.set_position({x, running_line_y_ - ahead * PIXELS_PER_METER});
    obstacle.set_scale({factor, factor});
    obstacle.set_visible(ahead > VISIBLE_BEHIND_M && ahead < TRACK_VISIBLE_DISTANCE_M);
    // Depth grows as an obstacle comes closer: 1 at the far end of the visible track, 1 +
    // TRACK_VISIBLE_DISTANCE_M at the runner, and above the runner once passed.
    obstacle.set_z_index(ahead >= 0.0
                             ? AHEAD_OBSTACLE_BASE_Z +
                                   static_cast<int>(TRACK_VISIBLE_DISTANCE_M -
                                                    std::min(ahead, TRACK_VISIBLE_DISTANCE_M))
                             : PASSED_OBSTACLE_Z);
}

void SprintArena::update_obstacles(int64_t now) {
    const SprintObstacle* nearest = nullptr;
    double nearest_ahead = 0.0;
    // A hit's or a boost's listeners may clear the arena or start another course; the walk
    // then ends, since these obstacles are gone.
    const uint64_t course = course_generation_;
    for (size_t i = 0; i < obstacles_.size() && course == course_generation_; ++i) {
        SprintObstacle* obstacle = obstacles_[i];
        const double ahead = obstacle->course_distance_m() - progress_m_;
        place_obstacle(*obstacle, ahead);
        obstacle->set_cue_active(!obstacle->resolved() && ahead >= JUMP_CUE_NEAR_M &&
                                 ahead <= JUMP_CUE_FAR_M);
        if (!obstacle->resolved() && ahead >= 0.0 &&
            (nearest == nullptr || ahead < nearest_ahead)) {
            nearest = obstacle;
            nearest_ahead = ahead;
        }
        // The window reaches equally far to both sides of the runner, and an obstacle is judged on
        // the first step that finds it inside. A step has to cover less than the whole window for
        // none to be passed over.
        if (!obstacle->resolved() && std::abs(ahead) <= JUDGE_DISTANCE_M) {
            judge(*obstacle, now);
        }
    }
    // Here nearest may point to a removed obstacle, and the cue already belongs to whatever the
    // listener set up, so neither is touched.
    if (course != course_generation_) {
        return;
    }
    // The label follows the nearest unresolved obstacle alone: once that one is closer than
    // JUMP_CUE_NEAR_M the cue goes off, even if the next is already in range.
    cue_active_ =
        nearest != nullptr && nearest_ahead >= JUMP_CUE_NEAR_M && nearest_ahead <= JUMP_CUE_FAR_M;
    cue_kind_ = cue_active_ ? nearest->obstacle_type() : std::string();
    refresh_label();
}

// Works from its arguments alone. The perfect flag has meaning only together with passed: a wide
// hurdle reports the jump window on its own, and judge() looks at the flag after passed.
SprintJudgement SprintArena::judge_outcome(std::string_view kind, int lane, int safe_lane,
                                           int runner_lane, double lane_error, double jump_height) {
    const bool perfect_jump =
        jump_height >= PERFECT_JUMP_MIN_PX && jump_height <= PERFECT_JUMP_MAX_PX;
    const bool on_line = lane_error <= PERFECT_LANE_ERROR_PX;
    if (kind == SprintObstacle::GATE) {
        // A gate is decided by lane, whatever the jump height; being close to the lane's centre
        // makes it perfect.
        const bool passed = runner_lane == safe_lane;
        return {passed, passed && on_line};
    }
    if (kind == SprintObstacle::WIDE_HURDLE) {
        return {jump_height >= HURDLE_CLEAR_HEIGHT_PX, perfect_jump};
    }
    if (kind == SprintObstacle::BLOCK) {
        // Any other lane clears a block: with the block in lane 1, a runner near the centre of
        // lane 0 passes perfectly.
        const bool passed = runner_lane != lane;
        return {passed, passed && on_line};
    }
    // A hurdle passed in another lane is never perfect.
    const bool own_lane = runner_lane == lane;
    // With the hurdle in lane 2, a runner on the ground in lane 0 passes without a boost, while
    // one in lane 2 has to reach the clear height.
    return {!own_lane || jump_height >= HURDLE_CLEAR_HEIGHT_PX, own_lane && perfect_jump};
}

void SprintArena::judge(SprintObstacle& obstacle, int64_t now) {
    // Marked before anything else, because the obstacle stays inside the judging window for
    // further steps and would be judged again.
    obstacle.mark_resolved();
    const double x = player_->position().x;
    const int lane = nearest_lane(x);
    const std::string& kind = obstacle.obstacle_type();
    const SprintJudgement outcome =
        judge_outcome(kind, obstacle.lane(), obstacle.safe_lane(), lane,
                      std::abs(x - lane_centre_x(lane)), player_->jump_height());
    if (!outcome.passed) {
        if (kind == SprintObstacle::GATE) {
            apply_hit(obstacle,
                      {HEAVY_SLOW_SPEED_MPS, GATE_SLOW_DURATION_MS, GATE_STUMBLE_STRENGTH}, now);
        } else {
            // Only the single-lane hurdle has its own duration; a wide hurdle slows for as long as
            // a block.
            const int64_t slow_ms =
                kind == SprintObstacle::HURDLE ? HURDLE_SLOW_DURATION_MS : BLOCK_SLOW_DURATION_MS;
            apply_hit(obstacle, {SLOW_SPEED_MPS, slow_ms, STUMBLE_STRENGTH}, now);
        }
    } else if (outcome.perfect && now >= slow_end_ms_) {
        apply_perfect(now);
    }
}

void SprintArena::apply_hit(SprintObstacle& obstacle, const Hit& hit, int64_t now) {
    obstacle.mark_hit();
    ++collision_count_;
    slow_speed_mps_ = hit.speed_mps;
    // Without this, a boost with time left would resume when the slow ends.
    boost_end_ms_ = 0;
    // A new hit can lengthen a slow but not shorten it: with an end at 9000, a hit at 7000 for
    // 1500 ms would give 8500, so 9000 stays. The speed is that of the latest hit.
    slow_end_ms_ = std::max(slow_end_ms_, now + hit.slow_ms);
    set_speed(slow_speed_mps_);
    player_->stumble(hit.strength);
    feedback_audio_->play_stumble();
    // Emitted last, since a listener may clear the arena and with it this obstacle.
    obstacle_hit.emit(collision_count_);
}

void SprintArena::apply_perfect(int64_t now) {
    ++perfect_boost_count_;
    // Counts from now, so a second perfect pass restarts the boost and doesn't add to the time
    // left.
    boost_end_ms_ = now + PERFECT_BOOST_DURATION_MS;
    set_speed(PERFECT_BOOST_SPEED_MPS);
    perfect_boost.emit(perfect_boost_count_);
}

// The sprint arena's jump line label. None of it changes the course.

namespace {

using engine::Color;

constexpr Color LABEL_HURDLE(1.0f, 0.82f, 0.28f);
constexpr Color LABEL_BLOCK = rgb_hex(0x69dcff);
constexpr Color LABEL_GATE = rgb_hex(0x65f0c2);
constexpr Color LABEL_SHADOW(0.01f, 0.02f, 0.08f, 0.95f);
constexpr int LABEL_FONT_SIZE = 15;
constexpr int LABEL_Z = 200;
constexpr double LABEL_SIDE_PX = 210.0;
constexpr double LABEL_ABOVE_LINE_PX = 35.0;
constexpr double LABEL_MIN_WIDTH_PX = 180.0;
constexpr double LABEL_HEIGHT_PX = 30.0;
constexpr double LABEL_DIM_OPACITY = 0.58;
// Without the text service the label reads in English and the action is the key.
constexpr std::string_view FALLBACK_WORD = "JUMP LINE";

Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

Color label_color(std::string_view kind) {
    if (kind == SprintObstacle::BLOCK) {
        return LABEL_BLOCK;
    }
    // With no cue the kind matches neither case, so the idle label has the hurdle colour, dimmed
    // by refresh_label().
    return kind == SprintObstacle::GATE ? LABEL_GATE : LABEL_HURDLE;
}

std::string_view action_key(std::string_view kind) {
    if (kind == SprintObstacle::BLOCK) {
        return "SPRINT_CUE_MOVE";
    }
    return kind == SprintObstacle::GATE ? "SPRINT_CUE_SAFE_LANE" : "SPRINT_CUE_JUMP";
}

}  // namespace

// --- The jump line label ---

void SprintArena::make_label() {
    label_ = make_child<engine::Label>("", "JumpLineLabel");
    label_->set_z_index(LABEL_Z);
    label_->set_horizontal_alignment(engine::HAlign::Center);
    label_->set_vertical_alignment(engine::VAlign::Center);
    label_->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    label_->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, LABEL_FONT_SIZE);
    label_->add_theme_color_override(engine::ThemeColor::FONT_SHADOW_COLOR, LABEL_SHADOW);
    label_->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_X, 2);
    label_->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_Y, 2);
    label_->hide();
}

// Needs the viewport size and running line of the current run. The label starts 35 above the jump
// line and is 30 high, which leaves a gap of 5.
void SprintArena::layout_label() {
    label_->set_position({LABEL_SIDE_PX, get_jump_line_y() - LABEL_ABOVE_LINE_PX});
    // A viewport 1080 wide gives 1080 - 420 = 660; below 600 the minimum of 180 takes over.
    label_->set_size(
        {std::max(viewport_size_.x - 2.0 * LABEL_SIDE_PX, LABEL_MIN_WIDTH_PX), LABEL_HEIGHT_PX});
}

LocalizationService* SprintArena::localization() const {
    return service<LocalizationService>();
}

void SprintArena::enter_tree() {
    if (LocalizationService* texts = localization()) {
        // Refreshes at once on a language change, so the label is right even while no step is
        // running.
        texts->locale_changed.connect(this, [this](const std::string&) { refresh_label(); });
    }
}

// Rebuilds text and colour together from the cue state, so it has to follow any change to
// cue_active_ or cue_kind_ that should be seen.
void SprintArena::refresh_label() {
    const LocalizationService* texts = localization();
    const std::string word =
        texts != nullptr ? texts->text("SPRINT_JUMP_LINE") : std::string(FALLBACK_WORD);
    std::string text;
    if (cue_active_) {
        const std::string_view key = action_key(cue_kind_);
        const std::string action = texts != nullptr ? texts->text(key) : std::string(key);
        text = engine::format_text("▲  %s · %s  ▲", {word, action});
    } else {
        text = engine::format_text("▲  %s  ▲", {word});
    }
    label_->set_text(std::move(text));
    label_->add_theme_color_override(
        engine::ThemeColor::FONT_COLOR,
        at(label_color(cue_kind_), cue_active_ ? 1.0 : LABEL_DIM_OPACITY));
}

}  // namespace zenvar
