/*
 * Gives a chosen bitmap to one texture slot of the selected faces. ReadChosenBitmap checks the
 * file name and loads the picture through the BitmapCache, returning an error message instead when
 * either step fails. AssignTexture writes the name into the slot in two walks over the same
 * selected faces. The first walk prepares the copies and counts the releases; the second only
 * moves the copies in. ReachOfAssignment reports beforehand which meshes would change and whether
 * a new Textures record would be added.
 */
#include "geometry/texture_assignment.h"

#include <algorithm>
#include <optional>

#include "geometry/texture_release.h"
#include "model/bitmap_file.h"
#include "model/selection_walk.h"
#include "util/file_io.h"
#include "util/paths.h"

namespace mirvak {

ChosenBitmap ReadChosenBitmap(BitmapCache& bitmaps, const std::string& folder, const std::string& fileName,
                              const BitmapAdmission& admit) {
    if (!IsPlainFileName(fileName))
        return {nullptr, "\"" + fileName +
                             "\" cannot be given to faces: a texture must be named by a plain file name in the "
                             "project folder. Nothing was changed."};
    const std::string path = InFolder(folder, fileName);
    // When admit is empty, the cache's plain Load is used instead.
    BitmapResult read = admit ? bitmaps.Load(path, admit) : bitmaps.Load(path);
    if (!read.bitmap)
        return {nullptr,
                "The bitmap \"" + fileName + "\" cannot be given to faces: " + read.error + ". Nothing was changed.",
                read.wantOfMemory};
    return {std::move(read.bitmap), {}};
}

TextureAssignment AssignTexture(State& state, int32_t lod, int32_t slot, const std::string& name,
                                const std::shared_ptr<const Bitmap>& picture) {
    TextureAssignment result;
    // An out-of-range slot returns an empty result and changes nothing.
    if (slot < 0 || slot >= kFlightGroupSlotCount) return result;
    const size_t s = static_cast<size_t>(slot);

    // Everything that takes memory, before any slot changes: the old names'
    // releases (counted when the first slot changes, so an assignment that
    // changes no slot costs no walk of the model), a copy of the name for
    // every slot that takes it, and the record for the name when none
    // carries it yet, with room for it in Textures.
    std::optional<TextureReleases> releases;
    std::vector<std::string> copies;
    ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
        const std::string& held = face.TextureNames[s];
        // Faces already holding the name are skipped, so they neither release a name nor take a
        // copy.
        if (held == name) return;
        if (!releases) releases.emplace(state);
        releases->Release(held);
        releases->AddUse(name);
        copies.push_back(name);
    });
    // No slot would change, so the model and Textures stay exactly as they were.
    if (!releases) return result;
    result.RemovedTextures = releases->TakeRemovedTextures();
    const bool recorded = std::any_of(state.Textures.begin(), state.Textures.end(),
                                      [&](const Texture& texture) { return texture.FileName == name; });
    Texture record;
    if (!recorded) {
        record.FileName = name;
        record.Picture = picture;
        // Reserving here means the later push_back does not allocate after slots have changed.
        state.Textures.reserve(state.Textures.size() + 1);
    }

    // The changes, which take no memory.
    RemoveTextures(state.Textures, result.RemovedTextures);
    auto copy = copies.begin();
    ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
        std::string& held = face.TextureNames[s];
        // This walk visits the same faces in the same order as the first, so each slot that
        // changes takes the next copy. The test matches the first walk's because each face is
        // visited once.
        if (held != name) held = std::move(*copy++);
    });
    if (!recorded) {
        state.Textures.push_back(std::move(record));
        result.Appended = true;
    }
    return result;
}

AssignmentReach ReachOfAssignment(const State& state, int32_t lod, int32_t slot, const std::string& name) {
    AssignmentReach reach;
    if (slot < 0 || slot >= kFlightGroupSlotCount) return reach;
    const size_t s = static_cast<size_t>(slot);
    ForEachSelectedFace(state.Meshes, lod, [&](int32_t m, int32_t, const Mesh&, const MeshLOD&, const Face& face) {
        // Comparing with the last entry keeps a mesh from being listed again while its faces come
        // one after another.
        if (face.TextureNames[s] == name || (!reach.Meshes.empty() && reach.Meshes.back() == m)) return;
        reach.Meshes.push_back(m);
    });
    reach.Appends =
        !reach.Meshes.empty() && std::none_of(state.Textures.begin(), state.Textures.end(),
                                              [&](const Texture& texture) { return texture.FileName == name; });
    return reach;
}

void ClearFlightGroupVariants(State& state, int32_t lod) {
    ForEachSelectedFace(state.Meshes, lod, [](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
        // Slot 0 keeps its name; every later slot is set to kBlankTexture, and no release is
        // counted.
        for (size_t slot = 1; slot < face.TextureNames.size(); ++slot) face.TextureNames[slot] = kBlankTexture;
    });
}

}  // namespace mirvak
