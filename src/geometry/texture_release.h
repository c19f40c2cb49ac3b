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
// changes no texture. When two textures carry one name, only the first can
// ever go.
//
// The releases plan and change nothing: an operation releases every slot
// it will empty or overwrite first, while it may still take memory (the
// counts, the list of textures that go), and then makes its changes,
// taking the planned textures out with RemoveTextures, which takes none.
// So the operation changes the model whole or not at all. The counts stay
// right while the operation only moves faces between meshes and removes
// faces whose slots it released; one that writes a new name into a slot
// tells AddUse (a name that gains uses is never released, so a record the
// operation appends for it stays).
class TextureReleases {
public:
    explicit TextureReleases(const State& state);

    // Releases one slot's name; returns whether its texture goes.
    bool Release(std::string_view name);
    // Every used slot (0 to 3) of the face.
    void ReleaseFace(const Face& face);

    void AddUse(std::string_view name);

    // The indices, in Textures as it was, of the textures that go, ascending.
    // Takes them: a second call finds none. Allocates nothing.
    std::vector<int32_t> TakeRemovedTextures();

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using CountMap = std::unordered_map<std::string, int64_t, NameHash, std::equal_to<>>;
    using IndexMap = std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>>;

    CountMap uses_;
    IndexMap firstTexture_;  // name -> first texture index
    std::vector<int32_t> removed_;
};

// Takes the textures at the indices (ascending) out of textures; the others
// keep their order. Allocates nothing.
void RemoveTextures(std::vector<Texture>& textures, const std::vector<int32_t>& removed);

}  // namespace mirvak
