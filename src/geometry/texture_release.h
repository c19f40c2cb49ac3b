// Giving up texture uses: the rule by which a texture record leaves
// Textures when the last face slot that names it loses the name (the rows
// of the texture window's lists afterwards: texture/texture_list_rows.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/state.h"

namespace mirvak {

// The uses of every name over the whole model, counted once when the
// operation starts and kept up to date by its releases, so that releasing
// any number of slots costs no walk of the model per slot.
//
// Release(name) is the rule for one slot that loses its name (a face that is
// deleted, a slot that is overwritten): the first texture, in Textures order,
// whose FileName equals the name exactly goes when that slot was the name's
// last use in the model; a name no texture carries ("BLANK" among them)
// changes no texture. The caller writes the slot itself ("BLANK", a new
// name) or removes the face; either way the slot counts as released.
// Textures that stay keep their order. When two textures carry one name,
// only the first can ever go.
//
// The counts stay right while the operation only moves faces between meshes
// and removes faces whose slots it released; a caller that writes a new
// name into a slot tells AddUse, and one that appends a texture record
// tells TextureAppended.
class TextureReleases {
public:
    explicit TextureReleases(State& state);

    // Releases one slot's name; returns whether a texture went.
    bool Release(std::string_view name);
    // Every used slot (0 to 3) of the face.
    void ReleaseFace(const Face& face);

    void AddUse(std::string_view name);
    void TextureAppended();

    // The indices, as they were when the operation started, of the textures
    // removed so far, ascending.
    std::vector<int32_t> RemovedTextures() const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using CountMap = std::unordered_map<std::string, int64_t, NameHash, std::equal_to<>>;
    using IndexMap = std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>>;

    void IndexTextures();

    State& state_;
    CountMap uses_;
    IndexMap firstTexture_;               // name -> first texture index
    std::vector<int32_t> originalIndex_;  // per texture: its index when the operation started, -1 when appended
    std::vector<int32_t> removedOriginal_;
};

}  // namespace mirvak
