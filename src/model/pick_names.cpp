/*
 * Renumbers the selection names of one kind (LOD, face or corner) when its counter would run past
 * INT32_MAX. ForEachName reaches every stored name of that kind. MakeRoomForPickNames gathers
 * pointers to those names and sorts them by value. It then rewrites them densely upward from the
 * kind's base, keeping equal names equal.
 */
#include "model/pick_names.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

namespace mirvak {

namespace {

// fn(int32_t& name) for every name of kind in the model: each LOD's, each
// face's, corners 0 to 3 of each face.
template <class Fn>
void ForEachName(State& state, PickKind kind, Fn&& fn) {
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs) {
            if (kind == PickKind::Mesh) {
                fn(lod.PickName);
                continue;
            }
            for (Face& face : lod.Faces) {
                if (kind == PickKind::Face)
                    fn(face.PickName);
                else
                    for (FaceVertex& corner : face.Vertices) fn(corner.PickName);
            }
        }
}

}  // namespace

int32_t& PickCounterOf(State& state, PickKind kind) {
    if (kind == PickKind::Mesh) return state.LODPickCounter;
    if (kind == PickKind::Face) return state.FacePickCounter;
    return state.VertexPickCounter;
}

int32_t PickBaseOf(PickKind kind) {
    if (kind == PickKind::Mesh) return kLODPickBase;
    if (kind == PickKind::Face) return kFacePickBase;
    return kVertexPickBase;
}

void MakeRoomForPickNames(State& state, PickKind kind, int64_t count) {
    int32_t& counter = PickCounterOf(state, kind);
    // Summed in 64 bits so it cannot overflow; this is the usual early return.
    if (int64_t{counter} + count <= INT32_MAX) return;

    size_t records = 0;
    // The first pass only counts, so the reserve below is the one allocation; a bad_alloc there
    // leaves every name unchanged.
    ForEachName(state, kind, [&](int32_t&) { ++records; });
    std::vector<int32_t*> names;
    names.reserve(records);
    ForEachName(state, kind, [&](int32_t& name) { names.push_back(&name); });
    std::sort(names.begin(), names.end(), [](const int32_t* a, const int32_t* b) { return *a < *b; });
    int64_t distinct = 0;
    // Runs of equal names, such as corners copied by Quad2Tri, count once.
    for (size_t i = 0; i < names.size(); ++i) distinct += i == 0 || *names[i] != *names[i - 1] ? 1 : 0;
    if (PickBaseOf(kind) + distinct + count > INT32_MAX) throw std::bad_alloc();

    int32_t next = PickBaseOf(kind);
    for (size_t i = 0; i < names.size();) {
        const int32_t old = *names[i];
        ++next;
        // For example, sorted names 7, 7, 12 become base+1, base+1, base+2, and the counter ends
        // at base+2.
        for (; i < names.size() && *names[i] == old; ++i) *names[i] = next;
    }
    counter = next;
}

}  // namespace mirvak
