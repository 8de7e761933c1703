#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/node.h"
#include "engine/render/texture.h"

namespace engine {

// Textures of the packaged data, loaded once and shared. Lives in the scene tree as the
// service "TextureLibrary". A missing or unreadable image is not an error: get() returns null,
// which every draw call treats as "draw nothing".
class TextureLibrary : public Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "TextureLibrary";

    // data_dir is the packaged data root; names are relative to it ("assets/flags/de.png").
    explicit TextureLibrary(std::string data_dir);

    bool exists(std::string_view relative_path) const;
    std::shared_ptr<Texture> get(std::string_view relative_path);
    // Forgets every cached texture (those still drawn stay alive where they are used).
    void clear() { cache_.clear(); }

  private:
    std::string full_path(std::string_view relative_path) const;

    std::string data_dir_;
    // Null entries remember files found missing, so they are not looked up every frame.
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache_;
};

}  // namespace engine
