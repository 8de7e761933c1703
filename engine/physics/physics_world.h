#pragma once

#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/physics/physics_space.h"

namespace engine {

// A node that owns the physics space of everything below it. Bodies and colliders find their
// space with space_for: the nearest PhysicsWorld among their ancestors, else the tree's global
// service of that name (a direct child of the root called "PhysicsWorld").
class PhysicsWorld : public Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "PhysicsWorld";

    explicit PhysicsWorld(std::string name = std::string(SERVICE_NAME)) : Node(std::move(name)) {}

    PhysicsSpace& space() { return space_; }
    const PhysicsSpace& space() const { return space_; }

    // Null when the node is in no world and its tree has no world service.
    static PhysicsSpace* space_for(const Node* node);

  private:
    PhysicsSpace space_;
};

}  // namespace engine
