/*
 * Counts how many face slots name each texture across the model, so an operation can release slots
 * one by one and learn which Textures record loses its last use. Release and AddUse keep those
 * counts current. TakeRemovedTextures sorts the indices collected, and RemoveTextures compacts
 * Textures in place with them.
 */
#include "geometry/texture_release.h"

#include <algorithm>

namespace mirvak {

TextureReleases::TextureReleases(const State& state) {
    // Consecutive slots mostly repeat a name ("BLANK" above all), so the
    // count found last is tried before the map.
    std::string_view lastName;
    int64_t* lastCount = nullptr;
    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& level : mesh.LODs)
            for (const Face& face : level.Faces)
                for (const std::string& name : face.TextureNames) {
                    if (!lastCount || name != lastName) {
                        auto it = uses_.find(std::string_view(name));
                        if (it == uses_.end()) it = uses_.emplace(name, 0).first;
                        // lastName views the map's own key, which stays at its address when later
                        // inserts rehash the map, so the view does not dangle.
                        lastName = it->first;
                        lastCount = &it->second;
                    }
                    ++*lastCount;
                }
    for (int32_t i = 0; i < state.TextureCount(); ++i)
        firstTexture_.emplace(state.Textures[static_cast<size_t>(i)].FileName, i);
    // Each texture goes at most once.
    removed_.reserve(firstTexture_.size());
}

bool TextureReleases::Release(std::string_view name) {
    const auto count = uses_.find(name);
    if (count == uses_.end()) return false;  // no slot names it: nothing to give up
    const int64_t uses = count->second;
    if (uses > 0) --count->second;
    const auto texture = firstTexture_.find(name);
    // Only the release that takes the count from 1 to 0 removes the texture. A name used twice
    // needs two releases, and only the second returns true and records the index.
    if (texture == firstTexture_.end() || uses != 1) return false;
    removed_.push_back(texture->second);
    return true;
}

void TextureReleases::ReleaseFace(const Face& face) {
    for (const std::string& name : face.TextureNames) Release(name);
}

void TextureReleases::AddUse(std::string_view name) {
    auto it = uses_.find(name);
    if (it == uses_.end()) it = uses_.emplace(std::string(name), 0).first;
    ++it->second;
}

std::vector<int32_t> TextureReleases::TakeRemovedTextures() {
    std::sort(removed_.begin(), removed_.end());
    return std::move(removed_);
}

void RemoveTextures(std::vector<Texture>& textures, const std::vector<int32_t>& removed) {
    if (removed.empty()) return;
    auto next = removed.begin();
    size_t kept = 0;
    for (size_t i = 0; i < textures.size(); ++i) {
        // A single forward pass needs removed ascending: removing {1, 3} from five records moves
        // 0, 2 and 4 to positions 0, 1 and 2.
        if (next != removed.end() && static_cast<size_t>(*next) == i) {
            ++next;
            continue;
        }
        if (kept != i) textures[kept] = std::move(textures[i]);
        ++kept;
    }
    textures.erase(textures.begin() + static_cast<std::ptrdiff_t>(kept), textures.end());
}

}  // namespace mirvak
