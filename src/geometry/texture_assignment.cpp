#include "geometry/texture_assignment.h"

#include <algorithm>
#include <optional>

#include "geometry/texture_release.h"
#include "model/bitmap_file.h"
#include "model/selection_walk.h"
#include "util/file_io.h"
#include "util/paths.h"

namespace mirvak {

ChosenBitmap ReadChosenBitmap(BitmapCache& bitmaps, const std::string& folder, const std::string& fileName) {
    if (!IsPlainFileName(fileName))
        return {nullptr, "\"" + fileName +
                             "\" cannot be given to faces: a texture must be named by a plain file name in the "
                             "project folder. Nothing was changed."};
    BitmapResult read = bitmaps.Load(InFolder(folder, fileName));
    if (!read.bitmap)
        return {nullptr,
                "The bitmap \"" + fileName + "\" cannot be given to faces: " + read.error + ". Nothing was changed."};
    return {std::move(read.bitmap), {}};
}

TextureAssignment AssignTexture(State& state, int32_t lod, int32_t slot, const std::string& name,
                                const std::shared_ptr<const Bitmap>& picture) {
    TextureAssignment result;
    if (slot < 0 || slot >= kFlightGroupSlotCount) return result;
    bool recorded = std::any_of(state.Textures.begin(), state.Textures.end(),
                                [&](const Texture& texture) { return texture.FileName == name; });
    // Counted when the first slot changes, so an assignment that changes no
    // slot costs no walk of the model.
    std::optional<TextureReleases> releases;

    ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
        std::string& held = face.TextureNames[static_cast<size_t>(slot)];
        if (held == name) return;
        if (!releases) releases.emplace(state);
        releases->Release(held);
        held = name;
        releases->AddUse(name);
        if (recorded) return;
        Texture texture;
        texture.FileName = name;
        texture.Picture = picture;
        state.Textures.push_back(std::move(texture));
        releases->TextureAppended();
        recorded = true;
        result.Appended = true;
    });
    if (releases) result.RemovedTextures = releases->RemovedTextures();
    return result;
}

void ClearFlightGroupVariants(State& state, int32_t lod) {
    ForEachSelectedFace(state.Meshes, lod, [](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
        for (size_t slot = 1; slot < face.TextureNames.size(); ++slot) face.TextureNames[slot] = kBlankTexture;
    });
}

}  // namespace mirvak
