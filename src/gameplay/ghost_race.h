#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/records/json.h"

namespace zenvar {

// What the main controller asks of the ghost race of official runs. The ghost race node
// (World/GhostManager) implements it; while the scene has none, every ghost step is skipped.
class GhostRace {
  public:
    virtual ~GhostRace() = default;

    // Starts the race of the playing official run from its competition snapshot: the ghosts
    // start beside `start_position` and join at the run clock `elapsed_ms`.
    virtual void configure(const engine::Json& snapshot, engine::Vector2 start_position,
                           int64_t elapsed_ms) = 0;

    // The player's progress in the event's ghost progress unit, and the run clock.
    virtual void advance(int64_t progress, int64_t elapsed_ms) = 0;
    virtual void clear_competition() = 0;
    // The live summary of the race for the result card.
    virtual engine::Json get_summary() const = 0;
    // Moves every ghost by a world origin shift.
    virtual void rebase_origin(double shift_y) = 0;

    // The live summary changed (the heads-up display's competition panel shows it).
    engine::Signal<const engine::Json&> competition_updated;
    // The player passed a ranked player (the overtake event).
    engine::Signal<const engine::Json&> target_overtaken;
};

}  // namespace zenvar
