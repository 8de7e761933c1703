/*
 * Holds one best per event in memory, keeps it in a config file, and builds the JSON part that
 * describes a finished run. start() fills the bests and marks a damaged file; until it has run
 * they are all 0. Each complete_* call cleans its numbers, lets settle_best compare and perhaps
 * store the value, and then copies the outcome into its part. Saving happens on a new record
 * alone, and a marked file must be moved aside before anything is written in its place.
 */
#include "src/services/record_service.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/file_io.h"
#include "engine/io/paths.h"

namespace zenvar {

using engine::Json;

// Only the path and the clock are kept here; nothing is read from disk until start(). The clock
// pointer is not owned, so a given clock must outlive the service.
RecordService::RecordService(const engine::Paths& paths, const engine::Clock* clock)
    : Node(std::string(SERVICE_NAME)),
      records_path_(paths.user_path(RECORDS_FILE)),
      clock_(clock) {}

void RecordService::enter_tree() {
    start();
}

void RecordService::start() {
    if (started_) {
        return;
    }
    // Set before the load, so a failed load is not tried again, and a later enter_tree() cannot
    // replace bests earned since with the file's older ones.
    started_ = true;
    const engine::LoadResult loaded = file_.load(records_path_);
    if (!loaded.ok) {
        file_.clear();
        // A missing file is the normal first start: no warning, nothing to keep aside, and the
        // bests stay 0.
        if (!loaded.missing) {
            unreadable_file_ = true;
            engine::log_warn(std::string(LOAD_WARNING) + loaded.error);
        }
        return;
    }
    // An absent key and a negative number both read as 0, which means no best yet.
    const auto read = [this](std::string_view key) {
        return std::max<int64_t>(0, file_.get_int(SECTION, key, 0));
    };
    for (size_t i = 0; i < EVENT_TABLE.size(); ++i) {
        bests_[i] = read(EVENT_TABLE[i].records_file_key);
    }
    // A file this game wrote always has the section with whole numbers; anything else was
    // damaged, and its bests are kept aside with it before the next write.
    if (const std::string damage = damage_of(file_); !damage.empty()) {
        // The bests already read stay in memory, so what could be recovered goes into the new file
        // at the next record.
        unreadable_file_ = true;
        engine::log_warn(std::string(DAMAGED_WARNING) + damage);
    }
}

// Checks the section, then the value of each event row, then the key names, and returns the first
// problem found as text for the warning.
std::string RecordService::damage_of(const engine::ConfigFile& file) {
    if (!file.has_section(SECTION)) {
        return "no [" + std::string(SECTION) + "] section";
    }
    for (const EventFacts& event : EVENT_TABLE) {
        const std::string_view key = event.records_file_key;
        // An absent key is not damage: it reads as 0, so a file from before the table gained a row
        // still loads.
        if (!file.has_key(SECTION, key)) {
            continue;
        }
        const std::optional<engine::ConfigFile::Value> value = file.get_value(SECTION, key);
        // A real number passes if it has no fraction: 120.0 does, 120.5 does not. The finite check
        // is needed because infinity equals its own floor.
        const bool whole =
            value.has_value() &&
            (std::holds_alternative<int64_t>(*value) ||
             (std::holds_alternative<double>(*value) && std::isfinite(std::get<double>(*value)) &&
              std::get<double>(*value) == std::floor(std::get<double>(*value))));
        if (!whole) {
            return std::string(key) + " is not a whole number";
        }
        // start() would quietly read a negative value as 0, so it is reported here to have the
        // file kept aside.
        if (file.get_int(SECTION, key, 0) < 0) {
            return std::string(key) + " is below 0";
        }
    }
    // A key this game wrote holds no control characters: one that does (NULs written over a
    // line) hid a best the file may still show.
    for (const std::string& key : file.keys(SECTION)) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative there,
        // and a key with non-ASCII letters would look like control characters.
        if (std::any_of(key.begin(), key.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
            return "a key holds control characters";
        }
    }
    return "";
}

namespace {
// Where an event's best is kept: its row's place in the event table.
size_t best_index(std::string_view mode_code) {
    // The subtraction is valid only while event_or_climb returns a reference into EVENT_TABLE
    // itself; a copied row would give a meaningless index.
    return static_cast<size_t>(&event_or_climb(mode_code) - EVENT_TABLE.data());
}
}  // namespace

int64_t RecordService::get_personal_best(std::string_view mode_code) const {
    return bests_[best_index(mode_code)];
}

// An equal value is never a record; for a lower-is-better event a stored 0 means none yet.
RecordService::SettledBest RecordService::settle_best(std::string_view mode_code, int64_t value,
                                                      bool eligible) {
    // A reference into bests_, so the assignment below updates the stored best; the old value is
    // copied first for the result.
    int64_t& best = bests_[best_index(mode_code)];
    const int64_t previous = best;
    // With lower better and 61000 stored, 60500 improves and 61000 does not; with 0 stored, any
    // time does. With higher better, a run of 0 never beats a stored 0.
    const bool improves = event_or_climb(mode_code).better == RecordBetter::LOWER
                              ? previous <= 0 || value < previous
                              : value > previous;
    const bool is_new = eligible && improves;
    if (is_new) {
        // Set before save(), which writes from bests_. If the write fails, the best still holds in
        // memory and goes out with the next record.
        best = value;
        save();
    }
    return {previous, best, is_new};
}

// A clock given to the constructor wins over the tree's. Fractions are dropped, so 1000.9 gives
// 1000, and with neither clock the result is 0.
int64_t RecordService::finished_at_unix() const {
    const engine::Clock* clock = clock_;
    if (clock == nullptr && tree() != nullptr) {
        clock = &tree()->clock();
    }
    return clock != nullptr ? static_cast<int64_t>(std::floor(clock->unix_seconds())) : 0;
}

bool RecordService::set_aside_unreadable_file() {
    if (!unreadable_file_) {
        return true;
    }
    const std::string aside = records_path_ + std::string(CORRUPT_SUFFIX);
    // Asked before the move, because afterwards nothing is left at this path to tell whether a
    // file was kept.
    const bool present = engine::file_exists(records_path_);
    const engine::WriteResult moved = engine::set_aside_file(records_path_, CORRUPT_SUFFIX);
    if (!moved.ok) {
        engine::log_warn(std::string(SAVE_WARNING) + "the unreadable file could not be kept as " +
                         aside + ": " + moved.error);
        // The flag stays set, so the next save tries the move again instead of writing over the
        // file.
        return false;
    }
    // Cleared only after the move succeeded; later saves then replace the service's own file
    // without setting it aside.
    unreadable_file_ = false;
    if (present) {
        engine::log_warn("RecordService kept the unreadable local record file as " + aside);
    }
    return true;
}

void RecordService::save() {
    if (!set_aside_unreadable_file()) {
        return;
    }
    // All rows are written, not just the changed one, so the new file also holds the bests of the
    // other events.
    for (size_t i = 0; i < EVENT_TABLE.size(); ++i) {
        file_.set_int(SECTION, EVENT_TABLE[i].records_file_key, bests_[i]);
    }
    // The folder must exist before the file is saved. If it cannot be made, the save is skipped
    // and the warning below reports that error.
    engine::WriteResult written = engine::make_dirs(engine::parent_dir(records_path_));
    if (written.ok) {
        written = file_.save(records_path_);
    }
    if (!written.ok) {
        engine::log_warn(std::string(SAVE_WARNING) + written.error);
    }
}

// The part has no mode_code, unlike those of the other complete_* calls. A negative height counts
// as 0 both in the part and in the comparison.
Json RecordService::complete_run(int64_t height_m, int64_t seed_value) {
    const int64_t height = std::max<int64_t>(0, height_m);
    const SettledBest settled = settle_best("UP", height);
    Json part = Json::object();
    part["height_m"] = height;
    part["previous_best_m"] = settled.previous;
    part["personal_best_m"] = settled.best;
    part["is_new_record"] = settled.is_new;
    part["seed"] = seed_value;
    part["finished_at_unix"] = finished_at_unix();
    return part;
}

// Survival time alone decides the record; the near-miss counts are raised to at least 0 and merely
// reported.
Json RecordService::complete_dodge_run(int64_t survival_ms, int64_t seed_value, int64_t near_misses,
                                       int64_t best_near_miss_combo) {
    const int64_t survival = std::max<int64_t>(0, survival_ms);
    const SettledBest settled = settle_best("DODGE", survival);
    Json part = Json::object();
    part["mode_code"] = "DODGE";
    part["survival_ms"] = survival;
    part["previous_best_ms"] = settled.previous;
    part["personal_best_ms"] = settled.best;
    part["is_new_record"] = settled.is_new;
    part["near_misses"] = std::max<int64_t>(0, near_misses);
    part["best_near_miss_combo"] = std::max<int64_t>(0, best_near_miss_combo);
    part["seed"] = seed_value;
    part["finished_at_unix"] = finished_at_unix();
    return part;
}

Json RecordService::complete_sprint_run(int64_t completion_ms, int64_t seed_value, bool completed,
                                        int64_t collision_count, std::string failure_reason) {
    // At least 1 ms, because a stored 0 means no best yet and could not stand as a record.
    const int64_t time_ms = std::max<int64_t>(1, completion_ms);
    // An unfinished run may not set a record, however short it was, but its part still shows the
    // stored best.
    const SettledBest settled = settle_best("SPRINT", time_ms, completed);
    Json part = Json::object();
    part["mode_code"] = "SPRINT";
    part["completed"] = completed;
    // A run that failed after 5000 ms reports completion_ms 0 and duration_ms 5000.
    part["completion_ms"] = completed ? time_ms : int64_t{0};
    part["duration_ms"] = time_ms;
    part["previous_best_ms"] = settled.previous;
    part["personal_best_ms"] = settled.best;
    part["is_new_record"] = settled.is_new;
    part["collision_count"] = std::max<int64_t>(0, collision_count);
    part["failure_reason"] = std::move(failure_reason);
    part["seed"] = seed_value;
    part["finished_at_unix"] = finished_at_unix();
    return part;
}

namespace {
// NaN counts as 0 rather than passing through the clamp unchanged.
double unit_clamp(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}
}  // namespace

Json RecordService::complete_ski_jump_run(int64_t distance_cm, int64_t seed_value,
                                          std::string landing_quality, double speed_quality,
                                          double takeoff_quality, double landing_quality_value,
                                          int64_t speed_error_ms, int64_t speed_offset_ms,
                                          int64_t takeoff_error_ms, int64_t takeoff_offset_ms,
                                          int64_t landing_error_ms, int64_t landing_offset_ms) {
    const int64_t distance = std::max<int64_t>(0, distance_cm);
    const SettledBest settled = settle_best("SKI_JUMP", distance);
    Json part = Json::object();
    part["mode_code"] = "SKI_JUMP";
    // Repeats the distance in centimetres, and the _m bests share that unit: a first jump of 12345
    // cm gives 12345 here, in distance_cm and in personal_best_m.
    part["height_m"] = distance;
    part["distance_cm"] = distance;
    part["previous_best_m"] = settled.previous;
    part["personal_best_m"] = settled.best;
    part["is_new_record"] = settled.is_new;
    part["landing_quality"] = std::move(landing_quality);
    part["speed_quality"] = unit_clamp(speed_quality);
    part["speed_error_ms"] = std::max<int64_t>(0, speed_error_ms);
    // Offsets keep their sign, while the error values beside them are held at 0 or more.
    part["speed_offset_ms"] = speed_offset_ms;
    part["takeoff_quality"] = unit_clamp(takeoff_quality);
    part["takeoff_error_ms"] = std::max<int64_t>(0, takeoff_error_ms);
    part["takeoff_offset_ms"] = takeoff_offset_ms;
    part["landing_quality_value"] = unit_clamp(landing_quality_value);
    part["landing_error_ms"] = std::max<int64_t>(0, landing_error_ms);
    part["landing_offset_ms"] = landing_offset_ms;
    // The same number as landing_quality_value, so a change to one must be made to both.
    part["balance_quality"] = unit_clamp(landing_quality_value);
    part["seed"] = seed_value;
    part["finished_at_unix"] = finished_at_unix();
    return part;
}

// Only the rank value is compared with the best; the score and total error are reported without
// affecting it. As in the ski jump, height_m repeats the ranked value.
Json RecordService::complete_archery_run(int64_t rank_value, int64_t score_centi,
                                         int64_t total_error_q, int64_t seed_value) {
    const int64_t rank = std::max<int64_t>(0, rank_value);
    const SettledBest settled = settle_best("ARCHERY", rank);
    Json part = Json::object();
    part["mode_code"] = "ARCHERY";
    part["height_m"] = rank;
    part["rank_value"] = rank;
    part["score_centi"] = std::max<int64_t>(0, score_centi);
    part["total_error_q"] = std::max<int64_t>(0, total_error_q);
    part["previous_best_m"] = settled.previous;
    part["personal_best_m"] = settled.best;
    part["is_new_record"] = settled.is_new;
    part["seed"] = seed_value;
    part["finished_at_unix"] = finished_at_unix();
    return part;
}

}  // namespace zenvar
