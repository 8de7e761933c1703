#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"

namespace engine {
class Label;
}  // namespace engine

namespace zenvar {

class CountryFlag;

// One ghost of the ghost race: a ranked player's recorded official run, replayed beside the
// player on the player's run clock. It keeps the ghost's live progress value in the event's
// unit for the race, and in the climb it is drawn: a translucent figure in that player's looks
// with a short afterimage, a country flag and a label (country, nickname, rank). Ghosts of the
// other events only keep their progress value and are never shown.
//
// The telemetry comes from the server and is not trusted: at most MAX_CHECKPOINTS checkpoints
// are read (a warning names the cut), checkpoints out of time order and entries that are not
// records are left out, the height scale is floored, and the archery sum saturates.
class GhostRunner : public engine::Node2D {
  public:
    enum class ReplayKind { CLIMB, DODGE, SPRINT, SKI_JUMP, ARCHERY };

    static constexpr int64_t MIN_TELEMETRY_VERSION = 2;
    static constexpr int64_t MAX_TELEMETRY_VERSION = 8;
    // The climb's telemetry whose "yQ" is measured from the bottom of its height segment.
    static constexpr int64_t SEGMENT_RELATIVE_TELEMETRY_VERSION = 3;
    static constexpr size_t MAX_CHECKPOINTS = 100000;
    static constexpr size_t MAX_AFTERIMAGE_POINTS = 10;
    static constexpr double DEFAULT_METERS_PER_PIXEL = 0.1;
    static constexpr double MIN_METERS_PER_PIXEL = 0.001;
    // Normalised coordinates (sprint track, ski jump) are on a 720 x 1280 screen.
    static constexpr double NORMALISED_WIDTH_PX = 720.0;
    static constexpr double NORMALISED_HEIGHT_PX = 1280.0;
    static constexpr std::string_view NORMALISED_SPRINT_SPACE = "sprint-track-normalized-v1";
    // The archery rank value: score in hundredths times this, plus the error room left.
    static constexpr int64_t ARCHERY_SCORE_WEIGHT = 399000;
    static constexpr int64_t ARCHERY_MAX_ERROR = 398999;
    static constexpr std::string_view WORLD_NUMBER_ONE_ROLE = "ZENVAR";
    static constexpr std::string_view SHOWN_MODE_CODE = "UP";
    static constexpr engine::Vector2 FLAG_SIZE_PX{32.0, 21.0};
    static constexpr engine::Vector2 LABEL_SIZE_PX{176.0, 32.0};
    static constexpr int LABEL_FONT_SIZE = 15;
    // From take-off, a ski jumper is seen from behind with its skis in a V this long.
    static constexpr int64_t SKI_TAKEOFF_VIEW_MS = 7000;
    static constexpr int64_t SKI_TAKEOFF_VIEW_MIN_VERSION = 6;

    // That player's looks, from the record's "character" loadout.
    struct Looks {
        std::string skin = "skin_default";
        engine::Color body;
        engine::Color accent;
        std::string trail = "trail_basic";
        engine::Color trail_end;
        std::string crown = "crown_none";
        engine::Color crown_color;
        std::string accessory = "up_accessory_none";
        engine::Color accessory_color;
        std::string module = "dodge_module_none";
        engine::Color module_color;
        engine::Color goggles;
        engine::Color skis;
    };

    explicit GhostRunner(std::string name = "GhostRunner");
    ~GhostRunner() override;

    // Takes a ghost record: `start_position` is the climber's position at the start of the
    // player's run (the zero vector for the other events), `elapsed_ms` the player's run clock
    // now, `run_start_height_m` the height the player's run started at. False, changing nothing,
    // when the telemetry's version is not replayable or it has no checkpoints.
    bool configure(const engine::Json& record, engine::Vector2 start_position,
                   int64_t elapsed_ms = 0, int64_t run_start_height_m = 0);
    // Moves the replay to the player's run clock.
    void advance(int64_t elapsed_ms);
    // Moves the ghost with the climb's world origin.
    void rebase_origin(double shift_y);

    // What the race reads.
    std::string role = "RIVAL";
    int64_t target_rank = 0;
    int64_t target_height_m = 0;
    std::string public_profile_id;
    std::string nickname = "GHOST";
    std::string country_code = "--";
    // The live progress value in the event's unit (m, ms, cm or archery rank value).
    double current_height_m = 0.0;

    ReplayKind replay_kind() const { return kind_; }
    bool is_shown() const { return shown_; }
    size_t checkpoint_count() const { return checkpoints_.size(); }
    int64_t time_offset_ms() const { return time_offset_ms_; }
    int64_t replay_time_ms() const { return replay_time_ms_; }
    double meters_per_pixel() const { return meters_per_pixel_; }
    const Looks& looks() const { return looks_; }
    // Newest first, in the parent's coordinates.
    const std::deque<engine::Vector2>& afterimage_points() const { return afterimage_; }
    CountryFlag* flag() const { return flag_; }
    engine::Label* label() const { return label_; }
    // The label's text for a role, country, nickname and rank.
    static std::string label_text(const std::string& role, const std::string& country_code,
                                  const std::string& nickname, int64_t rank);

    void draw(engine::Canvas& canvas) override;

  private:
    // One checkpoint as read: the fields every kind may use, with "has" marks for the fields
    // whose default depends on where they are used.
    struct Checkpoint {
        int64_t t_ms = 0;
        double height_m = 0.0;
        double segment_m = 0.0;
        double progress_q = 0.0;
        double x = 0.0;
        double y = 0.0;
        bool has_x = false;
        bool has_y = false;
        // Archery: the saturated sums of the shots up to and including this one.
        int64_t score_sum = 0;
        int64_t error_sum = 0;
    };

    static std::vector<Checkpoint> read_checkpoints(const engine::Json& list);
    static ReplayKind kind_of_metric(const std::string& metric);
    static Looks read_looks(const engine::Json& character);
    bool normalised() const;
    int64_t time_offset_for(int64_t ghost_start_height_m) const;
    void place_identity();
    engine::Vector2 checkpoint_position(const Checkpoint& c, const Checkpoint* first) const;
    double checkpoint_value(const Checkpoint& c) const;
    double archery_value(int64_t replay_time_ms);
    engine::Vector2 view_size() const;

    // Drawing.
    void draw_afterimage(engine::Canvas& canvas) const;
    void draw_climb_ghost(engine::Canvas& canvas) const;
    void draw_skin_mark(engine::Canvas& canvas) const;
    void draw_accessory(engine::Canvas& canvas) const;
    void draw_crown(engine::Canvas& canvas, engine::Vector2 base_centre) const;
    void draw_dodge_craft(engine::Canvas& canvas) const;
    void draw_sprint_runner(engine::Canvas& canvas) const;
    void draw_ski_jumper(engine::Canvas& canvas) const;
    bool wears_headwear() const;
    engine::Color headwear_color() const;

    std::vector<Checkpoint> checkpoints_;
    size_t index_ = 0;
    size_t shots_done_ = 0;
    engine::Vector2 start_position_;
    double vertical_offset_px_ = 0.0;
    int64_t time_offset_ms_ = 0;
    int64_t telemetry_version_ = 0;
    int64_t run_start_height_m_ = 0;
    double meters_per_pixel_ = DEFAULT_METERS_PER_PIXEL;
    ReplayKind kind_ = ReplayKind::CLIMB;
    bool normalised_sprint_ = false;
    bool shown_ = false;
    bool has_afterimage_ = false;
    int64_t takeoff_ms_ = 0;
    // The view that normalised coordinates are scaled to, as it was at configure.
    engine::Vector2 view_size_{NORMALISED_WIDTH_PX, NORMALISED_HEIGHT_PX};
    int64_t replay_time_ms_ = 0;
    Looks looks_;
    std::deque<engine::Vector2> afterimage_;
    CountryFlag* flag_ = nullptr;
    engine::Label* label_ = nullptr;
};

}  // namespace zenvar
