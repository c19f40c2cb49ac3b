#include "model/staged_model.h"

#include <iterator>

namespace mirvak {

void ReserveForStagedModel(State& state, const StagedModel& staged) {
    state.Meshes.reserve(state.Meshes.size() + staged.Meshes.size());
    state.MeshNames.reserve(state.MeshNames.size() + staged.Meshes.size());
    state.Textures.reserve(state.Textures.size() + staged.Textures.size());
}

AppendedRange AppendStagedModel(State& state, StagedModel&& staged) {
    // One name per mesh: a shorter name list would leave a mesh without its
    // row. Everything that can fail comes before the first change.
    staged.MeshNames.resize(staged.Meshes.size());
    ReserveForStagedModel(state, staged);
    AppendedRange range;
    range.FirstMesh = state.MeshCount();
    range.MeshCount = static_cast<int32_t>(staged.Meshes.size());
    range.FirstTexture = state.TextureCount();
    range.TextureCount = static_cast<int32_t>(staged.Textures.size());
    state.Meshes.insert(state.Meshes.end(), std::make_move_iterator(staged.Meshes.begin()),
                        std::make_move_iterator(staged.Meshes.end()));
    state.MeshNames.insert(state.MeshNames.end(), std::make_move_iterator(staged.MeshNames.begin()),
                           std::make_move_iterator(staged.MeshNames.end()));
    state.Textures.insert(state.Textures.end(), std::make_move_iterator(staged.Textures.begin()),
                          std::make_move_iterator(staged.Textures.end()));
    staged.Counters.SetIn(state);
    staged = StagedModel{};
    return range;
}

void ReplaceByStagedModel(State& state, StagedModel&& staged) {
    state.Meshes = std::move(staged.Meshes);
    state.MeshNames = std::move(staged.MeshNames);
    state.Textures = std::move(staged.Textures);
    staged.Counters.SetIn(state);
    staged = StagedModel{};
}

void ClearModel(State& state) {
    state.ResetPickCounters();
    state.ModelCenter = {};
    state.ModelBoundsMin = {};
    state.ModelBoundsMax = {};
    state.ModelSize = {};
    state.Textures.clear();
    state.Meshes.clear();
    state.MeshNames.clear();
}

}  // namespace mirvak
