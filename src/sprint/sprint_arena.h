#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "engine/render/canvas.h"
#include "engine/render/node2d.h"
#include "src/data/sprint_speed.h"

namespace engine {
class Label;
}

namespace zenvar {

class LocalizationService;
class SprintFeedbackAudio;
class SprintObstacle;
class SprintPlayer;
class SprintTrack;
class SprintTrackMarks;

// One obstacle of a course as the seed lays it out.
struct SprintObstaclePlan {
    std::string_view kind;
    double distance_m = 0.0;
    int lane = 1;
    int safe_lane = 1;
};

// How a runner fares at an obstacle.
struct SprintJudgement {
    bool passed = false;
    // Passed in the best way: a boost, unless the runner is still slowed.
    bool perfect = false;
};

// The sprint course: 360 m of three-lane track seen from behind the runner, with hurdles,
// wide hurdles, blocks and gates laid out from the run's seed. The runner runs forward by
// itself; the arena moves the course toward it in the fixed physics step, judges each
// obstacle once as it reaches the runner (a hit slows the runner for a moment, a perfect pass
// gives a short boost), cues the next obstacle on the jump line and ends the course at
// 360 m. Nothing here ends a run early: the time limit belongs to the run manager. The course
// stays on screen after stop() until clear_arena(). The arena draws nothing itself: its first
// children are the still track (kept by the renderer) and the marks that move over it.
class SprintArena : public engine::Node2D {
  public:
    static constexpr std::string_view NODE_NAME = "SprintArena";

    static constexpr double COURSE_LENGTH_M = 360.0;
    static constexpr int64_t DEFAULT_COURSE_SEED = 314159;
    static constexpr double BASE_SPEED_MPS = SPRINT_BASE_SPEED_MPS;
    static constexpr double PERFECT_BOOST_SPEED_MPS = 12.0;
    static constexpr int64_t PERFECT_BOOST_DURATION_MS = 900;
    static constexpr double SLOW_SPEED_MPS = 6.7;
    static constexpr double HEAVY_SLOW_SPEED_MPS = 6.3;
    static constexpr int64_t HURDLE_SLOW_DURATION_MS = 900;
    static constexpr int64_t BLOCK_SLOW_DURATION_MS = 1100;
    static constexpr int64_t GATE_SLOW_DURATION_MS = 1600;
    static constexpr double PIXELS_PER_METER = 7.2;
    static constexpr std::array<double, 3> LANE_OFFSETS = {-160.0, 0.0, 160.0};
    static constexpr double JUMP_LINE_DISTANCE_M = 7.0;
    static constexpr double JUMP_CUE_NEAR_M = 3.5;
    static constexpr double JUMP_CUE_FAR_M = 12.0;
    static constexpr double TRACK_VISIBLE_DISTANCE_M = 125.0;
    static constexpr double TRACK_GROUND_OFFSET_Y = 38.0;

    // The course layout: the first obstacle here, the last before the end less this margin,
    // the gaps between them drawn from this range.
    static constexpr double FIRST_OBSTACLE_M = 24.0;
    static constexpr double COURSE_END_MARGIN_M = 18.0;
    static constexpr double MIN_GAP_M = 12.5;
    static constexpr double MAX_GAP_M = 16.5;
    // An obstacle is judged once within this distance of the runner.
    static constexpr double JUDGE_DISTANCE_M = 1.15;
    // Jump heights, px: clearing a hurdle, and the window of a perfect one.
    static constexpr double HURDLE_CLEAR_HEIGHT_PX = 34.0;
    static constexpr double PERFECT_JUMP_MIN_PX = 38.0;
    static constexpr double PERFECT_JUMP_MAX_PX = 72.0;
    // The largest lane error of a perfect lane change, px.
    static constexpr double PERFECT_LANE_ERROR_PX = 28.0;
    static constexpr double RUNNING_LINE_SHARE = 0.78;
    static constexpr double STUMBLE_STRENGTH = 1.0;
    static constexpr double GATE_STUMBLE_STRENGTH = 1.35;

    // The seed's course, in course order. The draws are a contract (docs/determinism.md).
    static std::vector<SprintObstaclePlan> plan_course(int64_t seed_value);
    // The rules of each kind: a runner in `runner_lane`, `lane_error` px off its centre,
    // `jump_height` px above the running line, at an obstacle of `kind` in `lane` (the open
    // lane of a gate: `safe_lane`).
    static SprintJudgement judge_outcome(std::string_view kind, int lane, int safe_lane,
                                         int runner_lane, double lane_error, double jump_height);
    // 1 at the runner and behind it, 0.5 at 95 m, 0.45 from 104.5 m on.
    static double perspective_factor(double ahead_m);

    explicit SprintArena(std::string name = std::string(NODE_NAME));
    ~SprintArena() override;

    void start_run(int64_t seed_value, const engine::Vector2& viewport_size);
    void stop();
    void clear_arena();
    void apply_online_profile(const engine::Json& cosmetics,
                              const engine::Json& rewards = engine::Json::object());
    void compensate_pause(int64_t duration_ms);

    double get_jump_line_y() const;
    double get_track_ground_y() const;
    // The lane (0..2) whose centre lies nearest to x; the lower one on a tie.
    int nearest_lane(double x) const;
    double lane_centre_x(int lane) const;

    bool active() const { return active_; }
    double progress_m() const { return progress_m_; }
    SprintPlayer* player() const { return player_; }
    SprintTrack* track() const { return track_; }
    SprintTrackMarks* track_marks() const { return marks_; }
    SprintFeedbackAudio* feedback_audio() const { return feedback_audio_; }
    double current_speed_mps() const { return current_speed_mps_; }
    int64_t collision_count() const { return collision_count_; }
    int64_t perfect_boost_count() const { return perfect_boost_count_; }
    const std::vector<SprintObstacle*>& obstacles() const { return obstacles_; }
    const engine::Vector2& viewport_size() const { return viewport_size_; }
    double running_line_y() const { return running_line_y_; }
    int64_t slow_end_ms() const { return slow_end_ms_; }
    double slow_speed_mps() const { return slow_speed_mps_; }
    int64_t boost_end_ms() const { return boost_end_ms_; }
    bool cue_active() const { return cue_active_; }
    const std::string& cue_kind() const { return cue_kind_; }
    engine::Label* jump_line_label() const { return label_; }

    engine::Signal<> course_finished;
    // (hits so far)
    engine::Signal<int64_t> obstacle_hit;
    // (perfect boosts so far)
    engine::Signal<int64_t> perfect_boost;

    void enter_tree() override;
    void physics_process(double delta) override;

  private:
    struct Hit {
        double speed_mps;
        int64_t slow_ms;
        double strength;
    };

    int64_t now_ms() const;
    void build_course(int64_t seed_value);
    void free_obstacles();
    void update_obstacles(int64_t now);
    void place_obstacle(SprintObstacle& obstacle, double ahead) const;
    void judge(SprintObstacle& obstacle, int64_t now);
    void apply_hit(SprintObstacle& obstacle, const Hit& hit, int64_t now);
    void apply_perfect(int64_t now);
    void set_speed(double speed_mps);

    // The jump line label.
    void make_label();
    void layout_label();
    void refresh_label();
    LocalizationService* localization() const;

    SprintTrack* track_ = nullptr;
    SprintTrackMarks* marks_ = nullptr;
    SprintPlayer* player_ = nullptr;
    SprintFeedbackAudio* feedback_audio_ = nullptr;
    engine::Label* label_ = nullptr;

    bool active_ = false;
    double progress_m_ = 0.0;
    int64_t collision_count_ = 0;
    int64_t perfect_boost_count_ = 0;
    double current_speed_mps_ = BASE_SPEED_MPS;
    engine::Vector2 viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    double running_line_y_ = RUNNING_LINE_SHARE * engine::DEFAULT_LOGICAL_HEIGHT_PX;
    int64_t slow_end_ms_ = 0;
    double slow_speed_mps_ = SLOW_SPEED_MPS;
    int64_t boost_end_ms_ = 0;
    std::vector<SprintObstacle*> obstacles_;
    // Moves on whenever the obstacles are freed.
    uint64_t course_generation_ = 0;
    bool last_jump_state_ = false;
    bool cue_active_ = false;
    std::string cue_kind_;
};

}  // namespace zenvar
