#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zenvar {

// The unit an event's record and ranking value are counted in.
enum class RecordUnit { METRES, MILLISECONDS, CENTIMETRES, ARCHERY_RANK };

// Which way an event's record improves.
enum class RecordBetter { HIGHER, LOWER };

// The build text every official run request and submission carries.
inline constexpr std::string_view CLIENT_BUILD = "0.2.0";
// Every event's code, spelled here once. The climb is the event a record without a mode
// code belongs to, and the one shown first.
inline constexpr std::string_view CLIMB_EVENT_CODE = "UP";
inline constexpr std::string_view DODGE_EVENT_CODE = "DODGE";
inline constexpr std::string_view SKI_JUMP_EVENT_CODE = "SKI_JUMP";
inline constexpr std::string_view ARCHERY_EVENT_CODE = "ARCHERY";
inline constexpr std::string_view SPRINT_EVENT_CODE = "SPRINT";
// A practice run of an event without a fixed practice course takes a seed of its own.
inline constexpr int64_t NO_PRACTICE_SEED = -1;

// The fixed facts of one event. Everything that asks "which event is this?" reads its row
// here; the interface keeps the event's looks (title, art, colours) in its own rows keyed by
// the same code.
struct EventFacts {
    std::string_view code;
    // Offered to the player: the hub shows it and it can be selected.
    bool released = false;
    RecordUnit record_unit = RecordUnit::METRES;
    RecordBetter better = RecordBetter::HIGHER;
    // A run may end without completing its course; such a run sets no record and is never
    // submitted.
    bool can_end_uncompleted = false;
    // The run result's key holding the run's value (missing: "height_m"), and the key of the
    // best after the run.
    std::string_view result_value_key;
    std::string_view result_best_key;
    // Texts of the best line, and of the live gap to the ghost target (behind, ahead) and
    // the next important rank on the heads-up display.
    std::string_view best_text_key;
    std::string_view chase_text_key;
    std::string_view ahead_text_key;
    std::string_view milestone_text_key;
    // The node of the event's backdrop in the background layer.
    std::string_view backdrop_node;
    // The physics profile an official run is requested with, and the one its submission
    // names (they differ only where the event's rules moved on after the request's).
    std::string_view request_physics_profile;
    std::string_view submission_physics_profile;
    // The telemetry extension "metric" by which a ghost knows the event (empty: the climb's
    // telemetry, which carries none), and the least run clock between two checkpoints.
    std::string_view telemetry_metric;
    int64_t telemetry_sample_interval_ms = 0;
    // The run clock's cap of an official run.
    int64_t official_max_duration_ms = 0;
    // The course seed of every practice run, or NO_PRACTICE_SEED.
    int64_t practice_seed = NO_PRACTICE_SEED;
    // The key of the event's personal best in the local records file.
    std::string_view records_file_key;
    // How the event's record reward codes begin, so a reward names its event, and the text of
    // a cosmetic locked behind the event's record (it takes the requirement).
    std::string_view record_reward_prefix;
    std::string_view record_unlock_text_key;
    // The event's ghosts are drawn beside the player's figure and start from where it
    // started; the other events' ghosts race by their progress value alone.
    bool ghosts_drawn = false;
};

// Every event, in hub order; the sprint, complete but not released, comes last.
inline constexpr std::array<EventFacts, 5> EVENT_TABLE = {{
    {
        .code = CLIMB_EVENT_CODE,
        .released = true,
        .record_unit = RecordUnit::METRES,
        .better = RecordBetter::HIGHER,
        .can_end_uncompleted = false,
        .result_value_key = "height_m",
        .result_best_key = "personal_best_m",
        .best_text_key = "BEST_METERS",
        .chase_text_key = "CHASE_AHEAD",
        .ahead_text_key = "AHEAD_OF_TARGET",
        .milestone_text_key = "TOP_TO_GO",
        .backdrop_node = "WorldBackground",
        .request_physics_profile = "balance-v2",
        .submission_physics_profile = "balance-v2",
        .telemetry_metric = "",
        .telemetry_sample_interval_ms = 500,
        .official_max_duration_ms = 7200000,
        .practice_seed = NO_PRACTICE_SEED,
        .records_file_key = "personal_best_m",
        .record_reward_prefix = "HEIGHT_",
        .record_unlock_text_key = "HEIGHT_UNLOCK",
        .ghosts_drawn = true,
    },
    {
        .code = DODGE_EVENT_CODE,
        .released = true,
        .record_unit = RecordUnit::MILLISECONDS,
        .better = RecordBetter::HIGHER,
        .can_end_uncompleted = false,
        .result_value_key = "survival_ms",
        .result_best_key = "personal_best_ms",
        .best_text_key = "BEST_TIME",
        .chase_text_key = "DODGE_CHASE_AHEAD",
        .ahead_text_key = "DODGE_AHEAD_OF_TARGET",
        .milestone_text_key = "DODGE_TOP_TO_GO",
        .backdrop_node = "DodgeBackground",
        .request_physics_profile = "dodge-v1",
        .submission_physics_profile = "dodge-v1",
        .telemetry_metric = "survival_ms",
        .telemetry_sample_interval_ms = 500,
        .official_max_duration_ms = 7200000,
        .practice_seed = NO_PRACTICE_SEED,
        .records_file_key = "dodge_personal_best_ms",
        .record_reward_prefix = "DODGE_",
        .record_unlock_text_key = "DODGE_TIME_UNLOCK",
        .ghosts_drawn = false,
    },
    {
        .code = SKI_JUMP_EVENT_CODE,
        .released = true,
        .record_unit = RecordUnit::CENTIMETRES,
        .better = RecordBetter::HIGHER,
        .can_end_uncompleted = false,
        .result_value_key = "distance_cm",
        .result_best_key = "personal_best_m",
        .best_text_key = "BEST_METERS",
        .chase_text_key = "SKI_JUMP_CHASE_AHEAD",
        .ahead_text_key = "SKI_JUMP_AHEAD_OF_TARGET",
        .milestone_text_key = "TOP_TO_GO",
        .backdrop_node = "SkiJumpBackground",
        .request_physics_profile = "ski-jump-v4",
        .submission_physics_profile = "ski-jump-v5",
        .telemetry_metric = "cumulative_distance_cm",
        .telemetry_sample_interval_ms = 50,
        .official_max_duration_ms = 7200000,
        .practice_seed = 271828,
        .records_file_key = "ski_jump_personal_best_cm_v2",
        .record_reward_prefix = "SKI_",
        .record_unlock_text_key = "SKI_JUMP_DISTANCE_UNLOCK",
        .ghosts_drawn = false,
    },
    {
        .code = ARCHERY_EVENT_CODE,
        .released = true,
        .record_unit = RecordUnit::ARCHERY_RANK,
        .better = RecordBetter::HIGHER,
        .can_end_uncompleted = false,
        .result_value_key = "rank_value",
        .result_best_key = "personal_best_m",
        .best_text_key = "BEST_SCORE",
        .chase_text_key = "ARCHERY_CHASE_AHEAD",
        .ahead_text_key = "ARCHERY_AHEAD_OF_TARGET",
        .milestone_text_key = "ARCHERY_TOP_TO_GO",
        .backdrop_node = "ArcheryBackground",
        .request_physics_profile = "archery-v2",
        .submission_physics_profile = "archery-v2",
        .telemetry_metric = "archery_rank_key",
        .telemetry_sample_interval_ms = 100,
        .official_max_duration_ms = 7200000,
        .practice_seed = NO_PRACTICE_SEED,
        .records_file_key = "archery_personal_best_rank_v1",
        .record_reward_prefix = "ARCHERY_",
        .record_unlock_text_key = "ARCHERY_SCORE_UNLOCK",
        .ghosts_drawn = false,
    },
    {
        .code = SPRINT_EVENT_CODE,
        .released = false,
        .record_unit = RecordUnit::MILLISECONDS,
        .better = RecordBetter::LOWER,
        .can_end_uncompleted = true,
        .result_value_key = "duration_ms",
        .result_best_key = "personal_best_ms",
        .best_text_key = "BEST_TIME",
        .chase_text_key = "SPRINT_PACE_BEHIND",
        .ahead_text_key = "SPRINT_PACE_AHEAD",
        .milestone_text_key = "SPRINT_TOP_TO_GO",
        .backdrop_node = "SprintBackground",
        .request_physics_profile = "sprint-v1",
        .submission_physics_profile = "sprint-v1",
        .telemetry_metric = "completion_ms",
        .telemetry_sample_interval_ms = 250,
        .official_max_duration_ms = 180000,
        .practice_seed = 314159,
        .records_file_key = "sprint_personal_best_ms",
        .record_reward_prefix = "SPRINT_",
        .record_unlock_text_key = "SPRINT_TIME_UNLOCK",
        .ghosts_drawn = false,
    },
}};

namespace event_table_detail {
constexpr size_t released_count() {
    size_t count = 0;
    for (const EventFacts& row : EVENT_TABLE) {
        count += row.released ? 1 : 0;
    }
    return count;
}

template <size_t N>
constexpr std::array<std::string_view, N> codes(bool released_only) {
    std::array<std::string_view, N> out{};
    size_t i = 0;
    for (const EventFacts& row : EVENT_TABLE) {
        if (!released_only || row.released) {
            out[i++] = row.code;
        }
    }
    return out;
}
}  // namespace event_table_detail

// Every event's code, in table order.
inline constexpr std::array<std::string_view, EVENT_TABLE.size()> EVENT_CODES =
    event_table_detail::codes<EVENT_TABLE.size()>(false);
// The released events' codes, in hub order.
inline constexpr std::array<std::string_view, event_table_detail::released_count()>
    RELEASED_EVENT_CODES = event_table_detail::codes<event_table_detail::released_count()>(true);

// The row of `code` (matched exactly), or null when no event has that code.
constexpr const EventFacts* find_event(std::string_view code) {
    for (const EventFacts& row : EVENT_TABLE) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

// The row of `code`, or the climb's for any other code: the rule of readers that take a
// missing or unknown mode code as the climb.
// It walks the rows itself: the sanitizer build cannot compare a pointer with null in a
// constant expression, and this function initialises constants.
constexpr const EventFacts& event_or_climb(std::string_view code) {
    for (const EventFacts& row : EVENT_TABLE) {
        if (row.code == code) {
            return row;
        }
    }
    for (const EventFacts& row : EVENT_TABLE) {
        if (row.code == CLIMB_EVENT_CODE) {
            return row;
        }
    }
    return EVENT_TABLE.front();
}

// True exactly when `code` names a released event.
constexpr bool is_event_released(std::string_view code) {
    const EventFacts* row = find_event(code);
    return row != nullptr && row->released;
}

// True for a unit that counts milliseconds.
constexpr bool is_time_unit(RecordUnit unit) {
    return unit == RecordUnit::MILLISECONDS;
}

}  // namespace zenvar
