/*
 * Turns names relative to the data folder into shared textures, keeping the result of the first
 * request for each name until clear().
 */
#include "engine/render/texture_library.h"

namespace engine {

TextureLibrary::TextureLibrary(std::string data_dir)
    : Node(std::string(SERVICE_NAME)), data_dir_(std::move(data_dir)) {}

// An empty result means the name is refused, which exists() and get() treat as not there. The ".."
// test is purely textual, so "a..b.png" is refused too.
std::string TextureLibrary::full_path(std::string_view relative_path) const {
    // Packaged names never climb out of the data folder.
    if (relative_path.empty() || relative_path.front() == '/' ||
        relative_path.find("..") != std::string_view::npos) {
        return "";
    }
    return data_dir_ + "/" + std::string(relative_path);
}

bool TextureLibrary::exists(std::string_view relative_path) const {
    const std::string path = full_path(relative_path);
    return !path.empty() && Texture::exists(path);
}

std::shared_ptr<Texture> TextureLibrary::get(std::string_view relative_path) {
    const std::string key(relative_path);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        return it->second;
    }
    const std::string path = full_path(relative_path);
    auto texture = path.empty() ? nullptr : Texture::load(path);
    // Refused names and failed loads are stored as well, so a file that appears later is seen only
    // after clear().
    cache_.emplace(key, texture);
    return texture;
}

}  // namespace engine
