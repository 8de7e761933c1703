/*
 * Looks an image up in the tree's texture library; no tree, no library and no image at the path
 * all end in the same null answer.
 */
#include "src/ski_jump/packaged_texture.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/texture_library.h"

namespace zenvar {

std::shared_ptr<engine::Texture> load_packaged_texture(engine::SceneTree* tree,
                                                       std::string_view path) {
    std::shared_ptr<engine::Texture> texture;
    if (tree != nullptr) {
        if (auto* library = tree->service<engine::TextureLibrary>()) {
            texture = library->get(path);
        }
    }
    if (texture == nullptr) {
        // The path is part of the key, since one shared key would let the first missing image
        // silence the warnings for the others.
        engine::warn_once("missing_texture:" + std::string(path),
                          "ski jump: no image at " + std::string(path) + "; nothing is drawn");
    }
    return texture;
}

}  // namespace zenvar
