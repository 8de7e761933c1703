#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/records/json.h"
#include "engine/render/node2d.h"
#include "src/gameplay/ghost_race.h"

namespace zenvar {

class GhostRunner;

// The ghost race of an official run. From the run's competition snapshot it replays at most
// two ghosts (its children in the world layer, so climb ghosts move with the world), estimates
// the world rank the player is running for from the snapshot's rank markers, picks the target
// ghost to chase, reports each ranked player passed (target_overtaken) and emits the
// competition summary whenever it differs from the last one (competition_updated). An event
// whose record is a time, lower being better (the sprint), is raced by its ghosts' live
// progress instead of by markers.
class GhostManager : public engine::Node2D, public GhostRace {
  public:
    static constexpr size_t MAX_VISIBLE_GHOSTS = 2;
    // The pace flag against the world's number one shows from this much run time on.
    static constexpr int64_t PACE_FROM_MS = 1500;
    // Time-record events: a ghost counts as passed from this much run time on, once the
    // player is ahead of it by more than the margin; the pace flag wants its own margin.
    static constexpr int64_t TIMED_PASS_FROM_MS = 750;
    static constexpr double TIMED_PASS_MARGIN_CM = 40.0;
    static constexpr double TIMED_PACE_MARGIN_CM = 20.0;
    static constexpr std::string_view RIVAL_ROLE = "RIVAL";

    explicit GhostManager(std::string name = "GhostManager");
    ~GhostManager() override;

    void configure(const engine::Json& snapshot, engine::Vector2 start_position,
                   int64_t elapsed_ms = 0) override;
    void advance(int64_t progress, int64_t elapsed_ms) override;
    void clear_competition() override;
    engine::Json get_summary() const override;
    void rebase_origin(double shift_y) override;

    bool is_active() const { return active_; }
    const std::vector<GhostRunner*>& runners() const { return runners_; }
    const std::string& mode_code() const { return mode_code_; }

  private:
    struct Target {
        const GhostRunner* target = nullptr;
        const GhostRunner* number_one = nullptr;
    };
    // A rank marker as read once from the snapshot, with the marker itself for its overtake
    // event.
    struct Marker {
        int64_t value = 0;
        int64_t rank = 0;
        bool has_rank = false;
        std::string profile_id;
        engine::Json record;
    };
    // The summary's values, compared every frame; the JSON summary is built only on a change.
    struct Summary {
        int64_t world_rank = 0;
        int64_t overtaken_count = 0;
        const GhostRunner* target = nullptr;
        int64_t record_gap = 0;
        int64_t live_gap = 0;
        bool has_pace_gap = false;
        int64_t pace_gap_ms = 0;
        int64_t milestone_remaining = -1;
        bool number_one_pace = false;
        size_t passed = 0;
        bool operator==(const Summary&) const = default;
    };

    void advance_by_markers(int64_t progress, int64_t elapsed_ms);
    void advance_by_live_progress(int64_t progress, int64_t elapsed_ms);
    Target choose_target_by_record(int64_t progress) const;
    Target choose_target_by_role() const;
    int64_t milestone_remaining(int64_t progress) const;
    bool was_passed(const std::string& profile_id) const;
    void record_pass(const std::string& profile_id, const engine::Json& event);
    engine::Json summary_json(const Summary& summary) const;
    void emit_if_changed(const Summary& summary);

    std::vector<GhostRunner*> runners_;
    std::vector<Marker> markers_;
    // Profile id -> the overtake event emitted for it, in the order they came.
    std::vector<std::pair<std::string, engine::Json>> passed_users_;
    int64_t baseline_rank_ = 0;
    int64_t estimated_rank_ = 0;
    int64_t next_important_rank_ = 0;
    bool active_ = false;
    bool timed_rules_ = false;
    bool has_summary_ = false;
    Summary last_values_;
    engine::Json last_summary_ = engine::Json::object();
    std::string mode_code_{"UP"};
};

}  // namespace zenvar
