#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/io/config_file.h"
#include "engine/records/json.h"
#include "src/data/event_table.h"

namespace engine {
class Clock;
class Paths;
}  // namespace engine

namespace zenvar {

// The player's personal best of each event, kept on the device, and the local part of every
// run result. One global service node (a direct child of the tree's root) that loads the
// records file when it enters the tree. Every run manager calls one complete_* operation at
// the end of every run; an equal value is never a new record. Ranking values are 64-bit.
//
// An existing records file that cannot be read or parsed is never overwritten: before the
// first new record is written it is renamed aside with a ".corrupt" suffix, so the bests it
// held can still be recovered.
class RecordService : public engine::Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "RecordService";
    static constexpr std::string_view RECORDS_FILE = "zenvarup_records.cfg";
    static constexpr std::string_view SECTION = "records";
    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt";

    static constexpr std::string_view LOAD_WARNING =
        "RecordService could not load the local record file: ";
    static constexpr std::string_view DAMAGED_WARNING =
        "RecordService found the local record file damaged; it will be kept aside: ";
    static constexpr std::string_view SAVE_WARNING =
        "RecordService could not save the local record file: ";

    // The records file lives in the user data folder. The wall clock for finished_at_unix is
    // the tree's unless one is given.
    explicit RecordService(const engine::Paths& paths, const engine::Clock* clock = nullptr);

    // Loads the records file; runs once (on entering the tree, or when called first).
    void start();

    // The stored best of an event in its own unit; any code without an event row reads the
    // climb's metres. 0 means none.
    int64_t get_personal_best(std::string_view mode_code = CLIMB_EVENT_CODE) const;

    engine::Json complete_run(int64_t height_m, int64_t seed_value);
    engine::Json complete_dodge_run(int64_t survival_ms, int64_t seed_value,
                                    int64_t near_misses = 0, int64_t best_near_miss_combo = 0);
    engine::Json complete_sprint_run(int64_t completion_ms, int64_t seed_value, bool completed,
                                     int64_t collision_count = 0, std::string failure_reason = "");
    engine::Json complete_ski_jump_run(int64_t distance_cm, int64_t seed_value,
                                       std::string landing_quality, double speed_quality,
                                       double takeoff_quality, double landing_quality_value,
                                       int64_t speed_error_ms = 0, int64_t speed_offset_ms = 0,
                                       int64_t takeoff_error_ms = 0, int64_t takeoff_offset_ms = 0,
                                       int64_t landing_error_ms = 0, int64_t landing_offset_ms = 0);
    engine::Json complete_archery_run(int64_t rank_value, int64_t score_centi,
                                      int64_t total_error_q, int64_t seed_value);

    const std::string& records_path() const { return records_path_; }

    void enter_tree() override;

  private:
    // Empty, or what shows that a parsed records file was damaged.
    static std::string damage_of(const engine::ConfigFile& file);
    // The best before a run, the best after it, and whether the run set it.
    struct SettledBest {
        int64_t previous = 0;
        int64_t best = 0;
        bool is_new = false;
    };

    // Compares a run's cleaned value with the event's stored best by the event's rule and
    // stores (and saves) a new record. A run that may not set a record passes `eligible`
    // false.
    SettledBest settle_best(std::string_view mode_code, int64_t value, bool eligible = true);
    int64_t finished_at_unix() const;
    void save();
    // Renames an unreadable records file aside; false when it is still in the way.
    bool set_aside_unreadable_file();

    std::string records_path_;
    const engine::Clock* clock_ = nullptr;
    bool started_ = false;
    bool unreadable_file_ = false;
    engine::ConfigFile file_;

    // One best per row of the event table, in its order.
    std::array<int64_t, EVENT_TABLE.size()> bests_{};
};

}  // namespace zenvar
