#pragma once

#include <memory>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {
class SceneTree;
}

namespace zenvar {

// A packaged image of the ski jump from the tree's texture library. A missing one answers
// null (which every draw treats as nothing to draw) and is logged once per path.
std::shared_ptr<engine::Texture> load_packaged_texture(engine::SceneTree* tree,
                                                       std::string_view path);

}  // namespace zenvar
