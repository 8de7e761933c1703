#pragma once

// A climb played as a player steers it: the arrow keys, pushed through the program's input
// router, toward the centre of the lowest platform above the one landed on last.
#include <SDL.h>

#include "engine/core/connection.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "src/gameplay/climb_session.h"
#include "src/player/player_controller.h"
#include "src/tower/tower_generator.h"
#include "src/tower/tower_platform.h"

namespace bench {

class ClimbBot {
  public:
    explicit ClimbBot(engine::InputRouter& router) : router_(router) {}

    // Before a frame of a climb that plays; with steer false the bot lets go of the keys and
    // the climber falls.
    void frame(zenvar::ClimbSession& climb, bool steer) {
        if (!started_) {
            started_ = true;
            standing_y_ = climb.player()->position().y;
            landed_ = climb.player()->landed_on_platform.connect([this](engine::Node* node) {
                if (auto* platform = dynamic_cast<zenvar::TowerPlatform*>(node)) {
                    standing_y_ = platform->position().y;
                }
            });
        }
        const engine::Vector2 at = climb.player()->position();
        const zenvar::TowerPlatform* next = nullptr;
        for (const zenvar::TowerPlatform* p : climb.tower()->platforms()) {
            if (p->position().y < standing_y_ - 1.0 &&
                (next == nullptr || p->position().y > next->position().y)) {
                next = p;
            }
        }
        int way = 0;
        if (next != nullptr && steer) {
            const double dx = next->position().x - at.x;
            way = dx > DEAD_ZONE_PX ? 1 : (dx < -DEAD_ZONE_PX ? -1 : 0);
        }
        steer_keys(way);
    }

    // Between climbs: the keys let go and the next climb starts afresh.
    void stop() {
        steer_keys(0);
        started_ = false;
        landed_.disconnect();
    }

  private:
    static constexpr double DEAD_ZONE_PX = 10.0;

    void steer_keys(int way) {
        if (way == steering_) {
            return;
        }
        if (steering_ != 0) {
            router_.push_event(
                engine::InputEvent::key(steering_ < 0 ? SDLK_LEFT : SDLK_RIGHT, false));
        }
        if (way != 0) {
            router_.push_event(engine::InputEvent::key(way < 0 ? SDLK_LEFT : SDLK_RIGHT, true));
        }
        steering_ = way;
    }

    engine::InputRouter& router_;
    bool started_ = false;
    int steering_ = 0;
    double standing_y_ = 0.0;
    engine::Connection landed_;
};

}  // namespace bench
