/*
 * Runs the ghost race: configure reads ranks, markers and ghosts from the snapshot, then each
 * advance moves the ghosts and judges the player against them. Height events are judged by the
 * markers, time events by the distance to the live ghosts. Both ways fill a Summary, which
 * emit_if_changed turns into JSON and emits only when it differs from the last. passed_users_
 * remembers who was passed, so a profile is reported once per race. clear_competition ends a race,
 * and configure calls it first, so a new race can follow directly.
 */
#include "src/ghost/ghost_manager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "src/data/event_table.h"
#include "src/data/sprint_speed.h"
#include "src/gameplay/run_math.h"
#include "src/ghost/ghost_runner.h"
#include "src/services/reply_numbers.h"

namespace zenvar {

using engine::Json;

namespace {

// The time-record event's base running speed, by which a live gap in centimetres becomes pace.
constexpr double TIMED_BASE_SPEED_MPS = SPRINT_BASE_SPEED_MPS;

int64_t rounded(double value) {
    return run_math::round_half_away(value);
}

int64_t saturating_sub(int64_t a, int64_t b) {
    int64_t out = 0;
    // The sign of b tells which end was crossed, since only subtracting a negative number can
    // overflow upward: 0 - INT64_MIN gives INT64_MAX, and INT64_MIN - 1 stays INT64_MIN.
    if (__builtin_sub_overflow(a, b, &out)) {
        return b < 0 ? INT64_MAX : INT64_MIN;
    }
    return out;
}

}  // namespace

GhostManager::GhostManager(std::string name) : engine::Node2D(std::move(name)) {}

GhostManager::~GhostManager() = default;

void GhostManager::configure(const Json& snapshot, engine::Vector2 start_position,
                             int64_t elapsed_ms) {
    // Comes before anything is read; ghosts left from an earlier race would otherwise count toward
    // MAX_VISIBLE_GHOSTS.
    clear_competition();
    mode_code_ = engine::get_string(snapshot, "modeCode", std::string(CLIMB_EVENT_CODE));
    timed_rules_ = event_or_climb(mode_code_).better == RecordBetter::LOWER;
    // 0 stands for an unknown rank, here and in the estimate.
    baseline_rank_ =
        read_rank(engine::get_object(snapshot, "baseline"), "liveStartRank").value_or(0);
    estimated_rank_ = baseline_rank_;
    next_important_rank_ = read_rank(snapshot, "nextImportantRank").value_or(0);
    for (const Json& marker : engine::get_array(snapshot, "rankMarkers")) {
        if (marker.is_object()) {
            // has_rank is kept apart from the rank because a missing rank also reads as 0. Without
            // it such a marker would match a next_important_rank_ of 0 in milestone_remaining.
            markers_.push_back(
                {read_amount(marker, "heightM").value_or(0), read_rank(marker, "rank").value_or(0),
                 engine::has_key(marker, "rank"), engine::get_string(marker, "profileId"), marker});
        }
    }
    const int64_t run_start_height_m = read_amount(snapshot, "runStartHeightM").value_or(0);
    const Json ghosts = engine::get_array(snapshot, "ghosts");
    for (const Json& record : ghosts) {
        // Counts accepted runners, not records, so a record that is no object or that its runner
        // refuses leaves the place for a later one.
        if (runners_.size() >= MAX_VISIBLE_GHOSTS) {
            break;
        }
        if (!record.is_object()) {
            continue;
        }
        auto* runner = make_child<GhostRunner>("Ghost" + std::to_string(runners_.size() + 1));
        if (runner->configure(record, start_position, elapsed_ms, run_start_height_m)) {
            runners_.push_back(runner);
        } else {
            // A refused runner is already a child and has to be taken out again. The next one then
            // gets the same name, as the count has not moved.
            remove_child(runner);
        }
    }
    active_ = true;
}

void GhostManager::advance(int64_t progress, int64_t elapsed_ms) {
    if (!active_) {
        return;
    }
    // The ghosts move first, so the gaps below compare player and ghosts at the same elapsed_ms.
    for (GhostRunner* runner : runners_) {
        runner->advance(elapsed_ms);
    }
    if (timed_rules_) {
        advance_by_live_progress(progress, elapsed_ms);
    } else {
        advance_by_markers(progress, elapsed_ms);
    }
}

// Higher-is-better events: every marker below the player's progress is a place gained.
void GhostManager::advance_by_markers(int64_t progress, int64_t elapsed_ms) {
    // Starts again from the baseline on each call, and the minimum makes the order of the markers
    // irrelevant: baseline 50 with ranks 40 and 30 passed gives 30, so 20 places gained. An
    // unknown baseline of 0 stays 0, since no positive rank is lower.
    int64_t estimate = baseline_rank_;
    for (const Marker& marker : markers_) {
        if (progress <= marker.value) {
            continue;
        }
        // A rank that is not a place (0 or below) says nothing about the estimate.
        if (marker.rank > 0) {
            estimate = std::min(estimate, marker.rank);
        }
        // A marker without a profile id can still improve the estimate, but there is nobody to
        // report as passed.
        if (!marker.profile_id.empty() && !was_passed(marker.profile_id)) {
            record_pass(marker.profile_id, marker.record);
        }
    }
    estimated_rank_ = estimate;

    const Target target = choose_target_by_record(progress);
    Summary summary;
    summary.world_rank = estimated_rank_;
    summary.overtaken_count = std::max<int64_t>(0, baseline_rank_ - estimated_rank_);
    summary.target = target.target;
    // Without a target both gaps stay 0. With a target record of 1200, its ghost now at 1100.4 and
    // progress 1150, the record gap is 50 and the live gap -50: a negative live gap means the
    // ghost is behind.
    if (target.target != nullptr) {
        summary.record_gap = saturating_sub(target.target->target_height_m, progress);
        summary.live_gap = rounded(target.target->current_height_m - static_cast<double>(progress));
    }
    summary.milestone_remaining = milestone_remaining(progress);
    // Compares with where the number one's ghost is now, not with its final record.
    summary.number_one_pace = target.number_one != nullptr && elapsed_ms >= PACE_FROM_MS &&
                              static_cast<double>(progress) > target.number_one->current_height_m;
    // The count is part of the comparison so that a new pass is emitted even when ranks and gaps
    // stay the same, for example after a marker whose rank is not a place.
    summary.passed = passed_users_.size();
    emit_if_changed(summary);
}

// Time-record events: ranks do not follow from markers, so the race counts the ghosts the
// player has run past.
void GhostManager::advance_by_live_progress(int64_t progress, int64_t elapsed_ms) {
    const double player = static_cast<double>(progress);
    for (const GhostRunner* runner : runners_) {
        // The margin must be exceeded: a lead of exactly 40 cm does not count, 41 cm does. Once
        // recorded, a pass stands even if the ghost takes the lead again.
        const bool passed = elapsed_ms >= TIMED_PASS_FROM_MS &&
                            player - runner->current_height_m > TIMED_PASS_MARGIN_CM;
        if (passed && !runner->public_profile_id.empty() &&
            !was_passed(runner->public_profile_id)) {
            record_pass(runner->public_profile_id, Json{{"profileId", runner->public_profile_id},
                                                        {"nickname", runner->nickname},
                                                        {"countryCode", runner->country_code},
                                                        {"rank", runner->target_rank}});
        }
    }
    const auto passed_count = static_cast<int64_t>(passed_users_.size());
    // Each recorded pass gains one place, but never beyond first: baseline 3 with two passed gives
    // 1, and so does baseline 1. An unknown baseline stays 0, while overtaken_count still counts
    // the passes.
    estimated_rank_ = baseline_rank_ > 0 ? std::max<int64_t>(1, baseline_rank_ - passed_count) : 0;

    const Target target = choose_target_by_role();
    Summary summary;
    summary.world_rank = estimated_rank_;
    summary.overtaken_count = passed_count;
    summary.target = target.target;
    summary.has_pace_gap = true;
    if (target.target != nullptr) {
        summary.live_gap = rounded(target.target->current_height_m - player);
        // Under these rules the target's record is a time, so it is set against the clock: a
        // record of 12000 at 9500 ms leaves 2500.
        summary.record_gap = saturating_sub(target.target->target_height_m, elapsed_ms);
        // Centimetres to metres, then to seconds at the base speed, then to milliseconds. At a
        // speed of 10 m/s, a ghost 250 cm ahead would be 250 ms ahead.
        summary.pace_gap_ms =
            rounded(static_cast<double>(summary.live_gap) / 100.0 / TIMED_BASE_SPEED_MPS * 1000.0);
    }
    summary.number_one_pace = target.number_one != nullptr && elapsed_ms >= PACE_FROM_MS &&
                              player - target.number_one->current_height_m > TIMED_PACE_MARGIN_CM;
    summary.passed = passed_users_.size();
    emit_if_changed(summary);
}

// The ghost with the lowest record the player has not yet beaten; once every record is
// beaten, the last ghost.
GhostManager::Target GhostManager::choose_target_by_record(int64_t progress) const {
    Target t;
    for (const GhostRunner* runner : runners_) {
        if (runner->role == GhostRunner::WORLD_NUMBER_ONE_ROLE) {
            t.number_one = runner;
        }
        // A record equal to the progress is not beaten yet. With records 900 and 1200, progress
        // 900 still chases the first and 901 the second; at equal records the earlier ghost stays
        // the target.
        if (runner->target_height_m >= progress &&
            (t.target == nullptr || runner->target_height_m < t.target->target_height_m)) {
            t.target = runner;
        }
    }
    if (t.target == nullptr && !runners_.empty()) {
        t.target = runners_.back();
    }
    return t;
}

// Progress plays no part here: the first rival in list order is the target, or the first ghost
// when there is no rival.
GhostManager::Target GhostManager::choose_target_by_role() const {
    Target t;
    for (const GhostRunner* runner : runners_) {
        if (runner->role == GhostRunner::WORLD_NUMBER_ONE_ROLE) {
            t.number_one = runner;
        }
        if (t.target == nullptr && runner->role == RIVAL_ROLE) {
            t.target = runner;
        }
    }
    if (t.target == nullptr && !runners_.empty()) {
        t.target = runners_.front();
    }
    return t;
}

// A marker is passed only above its value, hence the one more.
int64_t GhostManager::milestone_remaining(int64_t progress) const {
    for (const Marker& marker : markers_) {
        if (marker.has_rank && marker.rank == next_important_rank_) {
            // For a marker at 500, progress 480 leaves 21 and 501 leaves 0. The saturating steps
            // keep extreme marker values from overflowing.
            return std::max<int64_t>(
                0, saturating_sub(run_math::saturating_add(marker.value, 1), progress));
        }
    }
    // -1 means that no marker carries the next important rank, as distinct from 0 for one already
    // passed. Timed races keep the -1 from Summary's default.
    return -1;
}

bool GhostManager::was_passed(const std::string& profile_id) const {
    return std::any_of(passed_users_.begin(), passed_users_.end(),
                       [&profile_id](const auto& entry) { return entry.first == profile_id; });
}

// The event goes out before the summary of the same advance is built, so a listener that calls
// get_summary() at this point still gets the previous one.
void GhostManager::record_pass(const std::string& profile_id, const Json& event) {
    passed_users_.emplace_back(profile_id, event);
    target_overtaken.emit(event);
}

Json GhostManager::summary_json(const Summary& v) const {
    const GhostRunner* t = v.target;
    Json overtaken = Json::array();
    for (const auto& entry : passed_users_) {
        overtaken.push_back(entry.second);
    }
    // Both rule sets share these keys, but their units differ: in a timed race targetRecordGapM
    // carries milliseconds and ghostLiveGapM centimetres. Without a target the target fields are 0
    // or empty, so the keys are present either way.
    Json summary = {{"worldRank", v.world_rank},
                    {"overtakenCount", v.overtaken_count},
                    {"targetRank", t != nullptr ? t->target_rank : int64_t{0}},
                    {"targetName", t != nullptr ? t->nickname : std::string()},
                    {"targetCountry", t != nullptr ? t->country_code : std::string()},
                    {"targetProfileId", t != nullptr ? t->public_profile_id : std::string()},
                    {"targetRecordGapM", v.record_gap},
                    {"ghostLiveGapM", v.live_gap}};
    if (v.has_pace_gap) {
        summary["paceGapMs"] = v.pace_gap_ms;
    }
    summary["nextImportantRank"] = next_important_rank_;
    summary["milestoneRemainingM"] = v.milestone_remaining;
    summary["zenvarPace"] = v.number_one_pace;
    summary["overtakenProfiles"] = std::move(overtaken);
    return summary;
}

void GhostManager::emit_if_changed(const Summary& summary) {
    // has_summary_ lets the first summary through even if it equals the default one. The target is
    // compared by pointer, so a switch to another ghost counts as a change.
    if (has_summary_ && summary == last_values_) {
        return;
    }
    has_summary_ = true;
    last_values_ = summary;
    // Stored before the signal, so a listener that calls get_summary() gets the summary being
    // announced.
    last_summary_ = summary_json(summary);
    competition_updated.emit(last_summary_);
}

// The runners are removed while the list still names them. last_values_ is reset too, as it points
// at one of them, and clearing has_summary_ makes the next race emit its first summary.
void GhostManager::clear_competition() {
    for (GhostRunner* runner : runners_) {
        remove_child(runner);
    }
    runners_.clear();
    markers_.clear();
    passed_users_.clear();
    baseline_rank_ = 0;
    estimated_rank_ = 0;
    next_important_rank_ = 0;
    active_ = false;
    timed_rules_ = false;
    has_summary_ = false;
    last_values_ = Summary{};
    last_summary_ = Json::object();
    mode_code_ = std::string(CLIMB_EVENT_CODE);
}

// An empty object until the first advance of a race has built a summary.
Json GhostManager::get_summary() const {
    return last_summary_;
}

void GhostManager::rebase_origin(double shift_y) {
    for (GhostRunner* runner : runners_) {
        runner->rebase_origin(shift_y);
    }
}

}  // namespace zenvar
