// The Calculate menu's calculators: face normals, vertex normals, texture
// coordinates, hitzones and transformations. Each covers every LOD and every
// face of the meshes from startMesh to the last, whatever the selection, the
// meshes' visibility and the current LOD. The menu passes 0; the OBJ and DXF
// imports pass the index of their first new mesh, after their bounds pass,
// and run them in the order face normals, vertex normals, hitzones,
// transformations, texture coordinates, each with its own rounding pass (the
// vertex normals average the rounded face normals; the hitzone spans come
// from rounded bounds). The calculators touch neither ModelChanged nor the
// bounds; each returns whether it processed at least one mesh.
#pragma once

#include <cstdint>
#include <string>

#include "model/state.h"

namespace mirvak {

// True when startMesh names a mesh of the model (0 <= startMesh < MeshCount).
bool HasMeshToProcess(const State& state, int32_t startMesh);

// The unit normal of a face from its corner positions: e1 = corner 1 -
// corner 0, e2 = corner k - corner 0 (k = 2 for a triangle, 3 for a quad;
// corner 2 of a quad takes no part), n = -(e1 x e2) in Single arithmetic,
// divided by its length sqrt((I*I + J*J) + K*K) formed in Double and held as
// a Single. A zero length leaves (0, 0, 0). For corners listed
// counter-clockwise as seen from a viewpoint, it points away from it.
Vector3 ComputeFaceNormal(const Face& face);

// Face.Normal := ComputeFaceNormal for every face.
bool CalculateFaceNormals(State& state, int32_t startMesh);

// Corners 0, 1, 2 get (U, V) = (0, 0), (1, 0), (1, 1); corner 3 of a quad
// (0, 1); corner 3 of a triangle keeps its own.
bool CalculateTextureCoords(State& state, int32_t startMesh);

// From LOD 0's BoundsMin, BoundsMax and Center as the last bounds pass left
// them: MeshType 1, ExplosionType 0, HitzoneCenter and TargetPoint = Center,
// HitzoneMin/Max = BoundsMin/Max, HitzoneSpan = BoundsMax - BoundsMin in
// Single, TargetId 0. A mesh without LODs keeps its values.
bool CalculateHitzones(State& state, int32_t startMesh);

// Pivot = LOD 0's Center, RotationAxis (0, 0, 32767), TranslationAxis
// (0, 32767, 0), ScaleAxis (32767, 0, 0). A mesh without LODs keeps its
// values.
bool CalculateTransformations(State& state, int32_t startMesh);

// What the vertex-normal run reports to the "Processing" window.
class VertexNormalProgress {
public:
    virtual ~VertexNormalProgress() = default;
    // Once, after counting: the bar's Max (1 + the corners to be visited),
    // with Value 0 and the caption "" (empty). The window is shown now.
    virtual void Start(int64_t max) = 0;
    // Once per visited corner, in walk order (meshes from startMesh, LODs,
    // faces, corners), value running from 1 to max - 1: the bar's Value and
    // the corner whose caption (VertexNormalCaption) the window shows. A
    // caller may skip showing some of them (about 30 updates a second are
    // plenty) but always shows the last one, value == max - 1, so the window
    // ends with Max, Value = Max - 1 and the last corner's caption.
    virtual void Corner(int64_t value, int32_t mesh, int32_t lod, int32_t face, int32_t corner) = 0;
};

// The caption for a corner: the mesh's name, " LOD ", " Face ", " Vertex "
// and the 1-based numbers.
std::string VertexNormalCaption(const State& state, int32_t mesh, int32_t lod, int32_t face, int32_t corner);

// Every corner of the faces of the meshes from startMesh (corners 0 to 2 of a
// triangle, whose corner 3 keeps its normal; 0 to 3 of a quad) gets the mean
// of the stored face normals of all faces, in any mesh of the model, with a
// corner at exactly its position in the LOD of the same index: the normals
// summed in Single in ascending (mesh, face) order, each face once however
// many of its corners lie there, then each component divided by the count.
// Not normalised. -0 and 0 are the same position; a corner with a NaN
// coordinate matches nothing and takes its own face's normal. Where that
// Single sum is no finite number (face normals near the top of the Single
// range overflow it), the corner takes the unit vector along the sum formed
// in Double of the face normals that are finite numbers, or (0, 0, 1) where
// that sum is zero or no such face is left: every normal it gives is a
// finite number. progress may be null.
// Whole or not at all: every normal is computed before the first is
// written, and when a progress report throws (runs out of memory), the
// corners written so far take their normals back before it goes on.
bool CalculateVertexNormals(State& state, int32_t startMesh, VertexNormalProgress* progress);

// The bytes CalculateVertexNormals takes beside the model while it works:
// the new normals of every corner of each LOD index, and the search of the
// largest LOD index.
uint64_t VertexNormalsBytes(const State& state, int32_t startMesh);

// The same per face of a model of one LOD, without the blocks' headers and
// rounding: its normal and, for each of four corners, its entry of the
// search and its new normal. What an import counts for the normals it ends
// with (MeshImportBytes).
int64_t VertexNormalsBytesPerFace();

}  // namespace mirvak
