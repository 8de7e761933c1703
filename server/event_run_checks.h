#pragma once

#include <cstdint>
#include <string>

#include "engine/records/json.h"
#include "src/data/game_balance.h"

namespace zenvar::server {

// What one event's rules say of an official run's telemetry, replayed from the issued run:
// each check answers the reason code of the first rule the run breaks, empty when it keeps
// them all. The common checks (the issued run, the telemetry's shape and length, the duration)
// have passed before: the checkpoints are objects with whole `tMs` and `heightM`, in rising
// time order, none later than `durationMs`, which lies within the event's cap.
class EventRunChecks {
  public:
    struct Run {
        const engine::Json& issued;
        const engine::Json& submission;
        const engine::Json& checkpoints;
        const GameBalance& balance;
        int64_t duration_ms = 0;
    };

    // The climb: from the issued start height (a quick start's included) the heights never
    // fall, and at every checkpoint stay within what bouncing at the balance's jump speed and
    // gravity can climb in that much run time.
    static std::string climb(const Run& run);
    // The highest the climber can be `t_ms` into a run started at `start_height_m`.
    static int64_t climb_reach_m(const GameBalance& balance, int64_t start_height_m, int64_t t_ms);
    // The dodge: the survival is the run's duration, every checkpoint's value its time, and
    // the craft's samples keep the field's rules: inside the playfield, no faster than the
    // craft flies from its start, and no more missiles than the seed's waves have launched
    // (or, past the seed's opening, than the live-missile limit allows).
    static std::string dodge(const Run& run);
    // The ski jump: every round replayed from its lock moments, seed and balance gives the
    // distance it claims, only a perfect round earns a further one, and the distances add up
    // to the claim.
    static std::string ski_jump(const Run& run);
    // Archery: every shot replayed from its aim and release moment under the seed's wind gives
    // the score and error it claims, the checkpoints are those shots, and arrows beyond the
    // base set follow perfect ones only.
    static std::string archery(const Run& run);
};

}  // namespace zenvar::server
