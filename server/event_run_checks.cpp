#include "server/event_run_checks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/logical_view.h"
#include "src/archery/archery_rules.h"
#include "src/data/event_table.h"
#include "src/dodge/dodge_field_rules.h"
#include "src/gameplay/run_math.h"
#include "src/ski_jump/ski_jump_rules.h"

namespace zenvar::server {

using engine::Json;

namespace {

// Bounces counted beyond the elapsed time's whole ones: the bounce under way, and one for
// the run clock starting a frame before the climber's first bounce.
constexpr int64_t CLIMB_EXTRA_BOUNCES = 2;
// The run clock may run a little ahead of the physics steps (frame pacing, pause
// compensation); the reach is granted on this much more time.
constexpr double CLIMB_CLOCK_SLACK = 1.05;
constexpr int64_t DODGE_MAX_MISSILE_COUNT = 64;
constexpr double MS_PER_S = 1000.0;
// The dodge's run clock and its field's physics steps part by a frame or two of pacing and a
// pause's measured length; every time the dodge checks read is granted this much more.
constexpr int64_t DODGE_CLOCK_SLACK_MS = 150;
// Two rounded positions lie up to this much further apart than the craft flew.
constexpr double DODGE_ROUNDING_PX = 2.0;
// A rounded velocity is up to this much faster than the craft's.
constexpr double DODGE_VELOCITY_ROUNDING_PX_S = 1.0;

bool whole(const Json& record, const char* key) {
    const Json* value = engine::find_value(record, key);
    return value != nullptr && value->is_number_integer();
}

bool whole_in(const Json& record, const char* key, int64_t low, int64_t high) {
    if (!whole(record, key)) {
        return false;
    }
    const int64_t value = engine::get_int(record, key);
    return value >= low && value <= high;
}

bool boolean(const Json& record, const char* key) {
    const Json* value = engine::find_value(record, key);
    return value != nullptr && value->is_boolean();
}

const Json& extension_list(const Json& submission, const char* key) {
    static const Json EMPTY = Json::array();
    const Json* telemetry = engine::find_value(submission, "telemetry");
    const Json* extensions =
        telemetry != nullptr ? engine::find_value(*telemetry, "extensions") : nullptr;
    const Json* list = extensions != nullptr ? engine::find_value(*extensions, key) : nullptr;
    return list != nullptr && list->is_array() ? *list : EMPTY;
}

// --- Ski jump ---

// Lock moments are on the round's own clock, which rounds apart from the match clock: they are
// bounded by the event's cap only.
bool ski_round_well_formed(const Json& round) {
    if (!round.is_object()) {
        return false;
    }
    const int64_t cap_ms = event_or_climb("SKI_JUMP").official_max_duration_ms;
    for (const char* key : {"speedTimestampMs", "takeoffTimestampMs", "landingTimestampMs"}) {
        if (!whole_in(round, key, 0, cap_ms)) {
            return false;
        }
    }
    const Json* stability = engine::find_value(round, "flightStabilityQuality");
    return whole(round, "roundSeed") && whole(round, "distanceCm") &&
           boolean(round, "automaticTakeoff") && boolean(round, "automaticLanding") &&
           stability != nullptr && stability->is_number() && stability->get<double>() >= 0.0 &&
           stability->get<double>() <= 1.0;
}

// The distance the round's locks and balance earn under the round rules.
int64_t ski_round_distance_cm(const Json& round) {
    namespace rules = ski_jump;
    const int64_t speed_ms = engine::get_int(round, "speedTimestampMs");
    const int64_t takeoff_ms = engine::get_int(round, "takeoffTimestampMs");
    const bool automatic_takeoff = engine::get_bool(round, "automaticTakeoff");
    const bool automatic_landing = engine::get_bool(round, "automaticLanding");
    const rules::TimingLock speed = rules::speed_lock(speed_ms);
    const rules::TimingLock takeoff = rules::takeoff_lock(
        takeoff_ms, speed_ms, rules::run_in_duration_s(speed.quality), automatic_takeoff);
    const rules::TimingLock landing = rules::landing_lock(
        engine::get_int(round, "landingTimestampMs"), takeoff_ms,
        rules::flight_duration_s(speed.quality, takeoff.quality), automatic_landing);
    rules::ScoreInputs inputs;
    inputs.speed_error_ms = speed.error_ms;
    inputs.takeoff_error_ms = takeoff.error_ms;
    inputs.automatic_takeoff = automatic_takeoff;
    inputs.landing_locked = true;
    inputs.landing_error_ms = landing.error_ms;
    inputs.automatic_landing = automatic_landing;
    inputs.stability = engine::get_double(round, "flightStabilityQuality");
    return rules::projected_distance_cm(inputs);
}

// --- Archery ---

bool archery_shot_well_formed(const Json& shot, int64_t duration_ms) {
    constexpr int64_t AIM_LIMIT_Q = 1'000'000;
    return shot.is_object() && whole(shot, "arrowIndex") && whole(shot, "windTenths") &&
           whole_in(shot, "aimXQ", -AIM_LIMIT_Q, AIM_LIMIT_Q) &&
           whole_in(shot, "aimYQ", -AIM_LIMIT_Q, AIM_LIMIT_Q) &&
           whole_in(shot, "releaseElapsedMs", 0, duration_ms) && whole(shot, "releaseQ") &&
           whole(shot, "errorQ") && whole(shot, "scoreCenti");
}

// The shot as the rules resolve it from its aim and release moment under the seed's wind.
bool archery_shot_replays(const Json& shot, int64_t wind_seed, int64_t index) {
    const int64_t wind = ArcheryRules::wind_tenths(wind_seed, index);
    const int64_t release_q =
        ArcheryRules::marker_q(wind_seed, index, engine::get_int(shot, "releaseElapsedMs"));
    const ArcheryRules::Shot resolved = ArcheryRules::resolve_shot(
        engine::get_int(shot, "aimXQ"), engine::get_int(shot, "aimYQ"), wind, release_q);
    return engine::get_int(shot, "arrowIndex") == index &&
           engine::get_int(shot, "windTenths") == wind &&
           engine::get_int(shot, "releaseQ") == release_q &&
           engine::get_int(shot, "errorQ") == resolved.error_q &&
           engine::get_int(shot, "scoreCenti") == resolved.score_centi;
}

// A bonus arrow is shot only after a perfect base set and a perfect arrow before it.
bool archery_arrow_earned(const Json& shots, size_t index) {
    if (static_cast<int64_t>(index) < ArcheryRules::BASE_ARROW_COUNT) {
        return true;
    }
    const auto perfect = [&](size_t i) {
        return engine::get_int(shots[i], "scoreCenti") == ArcheryRules::PERFECT_SCORE_CENTI;
    };
    for (size_t i = 0; i < index; ++i) {
        if (!perfect(i)) {
            return false;
        }
    }
    return true;
}

// --- Dodge ---

struct CraftSample {
    int64_t t_ms = 0;
    engine::Vector2 position;
    engine::Vector2 velocity;
    int64_t missiles = 0;
};

bool craft_sample_well_formed(const Json& checkpoint) {
    for (const char* key : {"xQ", "yQ", "vxQ", "vyQ"}) {
        if (!whole_in(checkpoint, key, run_math::Q16_MIN, run_math::Q16_MAX)) {
            return false;
        }
    }
    return whole_in(checkpoint, "inputQ", 0, 1) &&
           whole_in(checkpoint, "missileCount", 0, DODGE_MAX_MISSILE_COUNT);
}

CraftSample craft_sample(const Json& checkpoint) {
    const auto at = [&](const char* key) {
        return static_cast<double>(engine::get_int(checkpoint, key));
    };
    return {engine::get_int(checkpoint, "tMs"),
            {at("xQ"), at("yQ")},
            {at("vxQ"), at("vyQ")},
            engine::get_int(checkpoint, "missileCount")};
}

// How far the craft can fly in `ms` of run clock, rounding of both ends included.
double craft_reach_px(int64_t ms) {
    return DodgeFieldRules::CRAFT_MAX_SPEED_PX_S * static_cast<double>(ms + DODGE_CLOCK_SLACK_MS) /
               MS_PER_S +
           DODGE_ROUNDING_PX;
}

// The playfield the craft stays in. Its width is the logical view's; its height is not sent,
// but the craft starts at rest at 0.62 of it, so the first sample bounds it. In a view too low
// for the playfield's top the start lies above it until the first step moves the craft down.
struct CraftField {
    double min_x = 0.0;
    double max_x = 0.0;
    double min_y = 0.0;
    double max_y = 0.0;
    bool contains(const engine::Vector2& p) const {
        return p.x >= min_x && p.x <= max_x && p.y >= min_y && p.y <= max_y;
    }
};

CraftField craft_field(const CraftSample& first) {
    using R = DodgeFieldRules;
    const double tallest_view_px =
        std::ceil((first.position.y + craft_reach_px(first.t_ms)) / R::SPAWN_Y_SHARE) + 1.0;
    return {R::FIELD_SIDE_MARGIN_PX, engine::LOGICAL_WIDTH_PX - R::FIELD_SIDE_MARGIN_PX,
            std::min(R::FIELD_TOP_PX, first.position.y),
            std::max(R::FIELD_TOP_PX, tallest_view_px - R::FIELD_BOTTOM_MARGIN_PX)};
}

// The most missiles that can be flying `t_ms` into the run: those the seed's opening waves
// have launched by then, and later the live-missile limit of the difficulty reached.
int64_t most_missiles(const DodgeFieldRules::Opening& opening, int64_t t_ms) {
    const double field_s = static_cast<double>(t_ms + DODGE_CLOCK_SLACK_MS) / MS_PER_S;
    if (field_s <= opening.known_until_s) {
        return opening.launched_by(field_s);
    }
    return DodgeFieldRules::missile_limit_at(DodgeFieldRules::difficulty_at(field_s));
}

// The first rule of the craft and the field the samples break, empty when none.
std::string craft_refusal(const Json& checkpoints, int64_t seed) {
    for (const Json& checkpoint : checkpoints) {
        if (!craft_sample_well_formed(checkpoint)) {
            return "telemetry_malformed";
        }
    }
    const DodgeFieldRules::Opening opening = DodgeFieldRules::opening(seed);
    const CraftSample first = craft_sample(checkpoints[0]);
    const CraftField field = craft_field(first);
    // The craft starts at rest at the middle of the view's width.
    CraftSample previous;
    previous.position = {DodgeFieldRules::SPAWN_X_SHARE * engine::LOGICAL_WIDTH_PX,
                         first.position.y};
    for (const Json& checkpoint : checkpoints) {
        const CraftSample sample = craft_sample(checkpoint);
        if (!field.contains(sample.position)) {
            return "dodge_outside_field";
        }
        const bool too_fast = sample.velocity.length() >
                              DodgeFieldRules::CRAFT_MAX_SPEED_PX_S + DODGE_VELOCITY_ROUNDING_PX_S;
        if (too_fast || sample.position.distance_to(previous.position) >
                            craft_reach_px(sample.t_ms - previous.t_ms)) {
            return "dodge_speed_impossible";
        }
        if (sample.missiles > most_missiles(opening, sample.t_ms)) {
            return "dodge_missile_count_impossible";
        }
        previous = sample;
    }
    return "";
}

}  // namespace

int64_t EventRunChecks::climb_reach_m(const GameBalance& balance, int64_t start_height_m,
                                      int64_t t_ms) {
    // Every bounce leaves at the jump speed, and the climber lands again only once falling:
    // one bounce climbs at most v^2 / 2g and takes at least v / g to its top.
    const double bounce_s = balance.jump_velocity / balance.gravity;
    const double elapsed_s = static_cast<double>(std::max<int64_t>(t_ms, 0)) / MS_PER_S;
    const double bounces = std::floor(elapsed_s * CLIMB_CLOCK_SLACK / bounce_s) +
                           static_cast<double>(CLIMB_EXTRA_BOUNCES);
    const double reach_m = bounces * balance.highest_bounce_px() * balance.meters_per_pixel;
    return start_height_m + static_cast<int64_t>(std::ceil(reach_m));
}

std::string EventRunChecks::climb(const Run& run) {
    const int64_t start_m = engine::get_int(run.issued, "startHeightM");
    int64_t previous_m = start_m;
    for (const Json& checkpoint : run.checkpoints) {
        const int64_t height_m = engine::get_int(checkpoint, "heightM");
        if (height_m < start_m) {
            return "start_height_mismatch";
        }
        if (height_m < previous_m) {
            return "height_decreasing";
        }
        if (height_m > climb_reach_m(run.balance, start_m, engine::get_int(checkpoint, "tMs"))) {
            return "height_unreachable";
        }
        previous_m = height_m;
    }
    return "";
}

std::string EventRunChecks::dodge(const Run& run) {
    for (const Json& checkpoint : run.checkpoints) {
        if (engine::get_int(checkpoint, "heightM") != engine::get_int(checkpoint, "tMs")) {
            return "survival_mismatch";
        }
    }
    const Json* survival = engine::find_value(run.submission, "survivalMs");
    const bool survival_is_duration =
        survival == nullptr ||
        (survival->is_number_integer() && survival->get<int64_t>() == run.duration_ms);
    const int64_t last_ms = engine::get_int(run.checkpoints.back(), "tMs");
    if (!survival_is_duration || last_ms != run.duration_ms) {
        return "survival_mismatch";
    }
    return craft_refusal(run.checkpoints, engine::get_int(run.issued, "seed"));
}

std::string EventRunChecks::ski_jump(const Run& run) {
    const Json& rounds = extension_list(run.submission, "rounds");
    // Every round lasts at least the least round time, so the run's duration bounds them.
    const int64_t most_rounds = run.duration_ms / ski_jump::MIN_ROUND_DURATION_MS + 1;
    if (rounds.empty() || static_cast<int64_t>(rounds.size()) > most_rounds) {
        return "ski_jump_rounds_invalid";
    }
    const int64_t seed = engine::get_int(run.issued, "seed");
    int64_t total_cm = 0;
    for (size_t i = 0; i < rounds.size(); ++i) {
        const Json& round = rounds[i];
        if (!ski_round_well_formed(round)) {
            return "ski_jump_rounds_invalid";
        }
        const int64_t distance_cm = engine::get_int(round, "distanceCm");
        const int64_t round_seed = seed + static_cast<int64_t>(i) * ski_jump::BONUS_SEED_STEP;
        if (engine::get_int(round, "roundSeed") != round_seed ||
            distance_cm != ski_round_distance_cm(round)) {
            return "ski_jump_round_mismatch";
        }
        const bool last = i + 1 == rounds.size();
        if (!last && distance_cm != ski_jump::MAX_DISTANCE_CM) {
            return "ski_jump_round_not_earned";
        }
        total_cm += distance_cm;
    }
    if (total_cm != engine::get_int(run.submission, "heightM")) {
        return "claim_mismatch";
    }
    return "";
}

std::string EventRunChecks::archery(const Run& run) {
    const Json& shots = extension_list(run.submission, "shots");
    if (shots.empty() || shots.size() != run.checkpoints.size()) {
        return "archery_shots_invalid";
    }
    const int64_t issued_wind_seed = engine::get_int(run.issued, "windSeed");
    const int64_t wind_seed =
        issued_wind_seed > 0 ? issued_wind_seed : engine::get_int(run.issued, "seed");
    for (size_t i = 0; i < shots.size(); ++i) {
        const Json& shot = shots[i];
        if (!archery_shot_well_formed(shot, run.duration_ms)) {
            return "archery_shots_invalid";
        }
        if (!archery_arrow_earned(shots, i)) {
            return "archery_arrow_not_earned";
        }
        const Json& checkpoint = run.checkpoints[i];
        const bool recorded =
            engine::get_int(checkpoint, "tMs") == engine::get_int(shot, "releaseElapsedMs") &&
            engine::get_int(checkpoint, "heightM") == engine::get_int(shot, "scoreCenti") &&
            engine::get_int(checkpoint, "heightOffsetM") == engine::get_int(shot, "errorQ");
        if (!recorded || !archery_shot_replays(shot, wind_seed, static_cast<int64_t>(i))) {
            return "archery_shot_mismatch";
        }
    }
    return "";
}

}  // namespace zenvar::server
