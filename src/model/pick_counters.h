// The three selection-name counters as one value: what a reader numbers its
// new LODs, faces and corners from, and what it leaves them at.
#pragma once

#include <cstdint>

#include "model/state.h"

namespace mirvak {

// The last name given to a LOD, a face and a corner; raised before each use.
struct PickCounters {
    int32_t LOD = kLODPickBase;
    int32_t Face = kFacePickBase;
    int32_t Vertex = kVertexPickBase;

    static PickCounters Of(const State& state) {
        return {state.LODPickCounter, state.FacePickCounter, state.VertexPickCounter};
    }
    void SetIn(State& state) const {
        state.LODPickCounter = LOD;
        state.FacePickCounter = Face;
        state.VertexPickCounter = Vertex;
    }
    friend bool operator==(const PickCounters&, const PickCounters&) = default;
};

}  // namespace mirvak
