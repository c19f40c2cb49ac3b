/*
 * Rewrites each face's corner slots in place, reversing the winding, or shifting corners down so
 * that a repeated position is dropped.
 */
#include "tools/vertex_order.h"

namespace mirvak {

bool ReverseVertexOrder(State& state) {
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces) {
                struct Moving {
                    Vector3 Position;
                    float U, V;
                };
                // Copied first because the slots are rewritten in place: slot 3 reads old corner
                // 0, which is overwritten by then.
                Moving was[4];
                for (int c = 0; c < 4; ++c)
                    was[c] = {face.Vertices[c].Position, face.Vertices[c].U, face.Vertices[c].V};
                // Slot c takes old corner from[c]; for a triangle, slot 3 repeats old corner 2,
                // the new corner 0.
                static constexpr int kTriangle[4] = {2, 1, 0, 2};
                static constexpr int kQuad[4] = {3, 2, 1, 0};
                const int* from = face.IsTriangle() ? kTriangle : kQuad;
                for (int c = 0; c < 4; ++c) {
                    FaceVertex& corner = face.Vertices[c];
                    corner.Position = was[from[c]].Position;
                    corner.U = was[from[c]].U;
                    corner.V = was[from[c]].V;
                }
            }
    return state.MeshCount() > 0;
}

bool CollapseCoincidentVertices(State& state) {
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces) {
                if (face.IsTriangle()) continue;
                auto& v = face.Vertices;
                // Example: A, A, C, D shifts to A, C, D, D, then slot 3's position becomes A.
                if (v[0].Position == v[1].Position) {
                    v[1] = v[2];
                    v[2] = v[3];
                } else if (v[1].Position == v[2].Position) {
                    v[2] = v[3];
                } else if (!(v[2].Position == v[3].Position)) {
                    continue;
                }
                v[3].Position = v[0].Position;
            }
    return state.MeshCount() > 0;
}

}  // namespace mirvak
