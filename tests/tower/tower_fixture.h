#pragma once

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "src/data/difficulty_profile.h"
#include "src/data/game_balance.h"
#include "src/tower/tower_generator.h"

namespace zenvar::testing {

// A scene with a physics world and a tower generator on the default tuning and a 720 px
// playfield.
struct TowerScene {
    TowerScene() {
        tree.add_service(std::make_unique<engine::PhysicsWorld>());
        generator = tree.root()->make_child<TowerGenerator>();
        generator->configure(balance, profile, 720.0);
    }
    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    std::shared_ptr<GameBalance> balance = std::make_shared<GameBalance>();
    std::shared_ptr<DifficultyProfile> profile = std::make_shared<DifficultyProfile>();
    TowerGenerator* generator = nullptr;
};

}  // namespace zenvar::testing
