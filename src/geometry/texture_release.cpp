#include "geometry/texture_release.h"

#include <algorithm>

namespace mirvak {

TextureReleases::TextureReleases(State& state) : state_(state) {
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
                        lastName = it->first;
                        lastCount = &it->second;
                    }
                    ++*lastCount;
                }
    originalIndex_.resize(state.Textures.size());
    for (size_t i = 0; i < originalIndex_.size(); ++i) originalIndex_[i] = static_cast<int32_t>(i);
    IndexTextures();
}

void TextureReleases::IndexTextures() {
    firstTexture_.clear();
    for (int32_t i = 0; i < state_.TextureCount(); ++i)
        firstTexture_.emplace(state_.Textures[static_cast<size_t>(i)].FileName, i);
}

bool TextureReleases::Release(std::string_view name) {
    const auto count = uses_.find(name);
    if (count == uses_.end()) return false;  // no slot names it: nothing to give up
    const int64_t uses = count->second;
    if (uses > 0) --count->second;
    const auto texture = firstTexture_.find(name);
    if (texture == firstTexture_.end() || uses != 1) return false;

    const auto index = static_cast<size_t>(texture->second);
    if (originalIndex_[index] >= 0) removedOriginal_.push_back(originalIndex_[index]);
    state_.Textures.erase(state_.Textures.begin() + static_cast<std::ptrdiff_t>(index));
    originalIndex_.erase(originalIndex_.begin() + static_cast<std::ptrdiff_t>(index));
    IndexTextures();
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

void TextureReleases::TextureAppended() {
    originalIndex_.resize(state_.Textures.size(), -1);
    IndexTextures();
}

std::vector<int32_t> TextureReleases::RemovedTextures() const {
    std::vector<int32_t> removed = removedOriginal_;
    std::sort(removed.begin(), removed.end());
    return removed;
}

}  // namespace mirvak
