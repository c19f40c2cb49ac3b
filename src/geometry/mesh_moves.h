// What moves with a mesh, and the checked pass that every edit moving,
// turning or scaling corners runs in: the one place these rules are written.
// The selection boxes of the geometry window (transform.h) call them, and so
// does any command that moves whole meshes (a Fix that moves every mesh
// somewhere else):
//
//   const EditResult result = CheckedEdit([&](CheckedPass& pass) {
//       for (Mesh& mesh : state.Meshes)
//           for (int32_t lod = 0; lod < mesh.LODCount(); ++lod) MoveMesh(pass, mesh, lod, Axis::X, offset);
//   });
//
// CheckedEdit runs the edit twice: once to check that every new value fits
// a Single, writing nothing, and then, only when all of them fit, once to
// write them. A refused edit (EditResult::BeyondSingle) leaves the model
// exactly as it was. The edit must therefore form its values from the
// model alone, the same in both runs; CheckedPass::Put hands back each value
// as it is (or would be) stored, so that a value derived from a new one (a
// hitzone's span, a triangle's corner 3) is the same in both runs too.
//
// A mesh's corners are those of the faces of one of its levels of detail;
// what it carries besides (its hardpoints, engine glows, hitzone, target
// point and pivot) belongs to the mesh as a whole and goes with level 0
// alone.
//
// What the rules keep true, for a move, a turn, and a scale by a q above 0:
//  - a hitzone's minimum stays at or below its maximum on every axis, its
//    span their difference (0 or more) and, after a scale, its centre
//    halfway between them;
//  - an engine glow's width and height stay 0 or more (a scale on X or Y
//    multiplies them by q);
//  - a face keeps the winding of its corners, so that the side it shows is
//    the side its normals point to: a move and a scale leave the normals,
//    a turn turns them with the corners;
//  - a triangle's corner 3 stays on its corner 0 (every slot moves alike).
// A mirror is therefore no ScaleMesh by -1, which would put each hitzone's
// minimum above its maximum with a span below 0, give the glows a width or
// height below 0, and turn every face inside out against the normals it
// leaves as they were: a mirror also swaps the hitzone's bounds, keeps the
// glows' sizes, reverses each face's corners with each corner's normal
// going with its corner (Vertex Order, which leaves each normal in its slot,
// would put them on the wrong corners) and negates the normals on the axis.
#pragma once

#include <cstdint>

#include "model/axis.h"
#include "model/records.h"
#include "model/turn.h"

namespace mirvak {

enum class EditResult {
    Applied,
    NoCurrentItem,  // no current item, or one that does not exist at LOD L
    BeyondSingle,   // a new value does not fit a Single
};

// One run of an edit over its values. The checking run stores nothing and
// notes whether every new value fits a Single; the writing run stores them.
class CheckedPass {
public:
    explicit CheckedPass(bool write) : write_(write) {}

    // field := value narrowed to a Single (CheckedSingle) in the writing
    // run; the value as stored, or the field as it is when the value does
    // not fit.
    float Put(float& field, double value);
    // field := value in the writing run (a value Put handed back).
    void Copy(float& field, float value) {
        if (write_) field = value;
    }
    bool Fits() const { return fits_; }

private:
    bool write_;
    bool fits_ = true;
};

// Runs edit(CheckedPass&) once to check and, when every value fits, once to
// write: Applied, or BeyondSingle with nothing written.
template <class Edit>
EditResult CheckedEdit(Edit&& edit) {
    CheckedPass check(false);
    edit(check);
    if (!check.Fits()) return EditResult::BeyondSingle;
    CheckedPass write(true);
    edit(write);
    return EditResult::Applied;
}

// Level lod (an index the mesh has) moved by offset on the axis: the
// position of every corner slot of its faces (so a triangle's corner 3
// stays equal to corner 0). At level 0 also the hardpoints, the engine
// glows, HitzoneCenter, HitzoneMin, HitzoneMax, TargetPoint and Pivot by the
// same offset, then HitzoneSpan := HitzoneMax - HitzoneMin.
void MoveMesh(CheckedPass& pass, Mesh& mesh, int32_t lod, Axis axis, double offset);

// One value moved as MoveMesh moves it: field + offset; the value as stored.
float MoveValue(CheckedPass& pass, float& field, double offset);

// Level lod turned about the axis through the origin (TurnStep): every
// face's normal and its corner slots' positions and normals; at level 0
// also the positions of the hardpoints and engine glows.
void TurnMesh(CheckedPass& pass, Mesh& mesh, int32_t lod, Axis axis, const TurnAngle& angle);

// One face turned as TurnMesh turns it.
void TurnFace(CheckedPass& pass, Face& face, Axis axis, const TurnAngle& angle);

// Level lod scaled on the axis about centre by q: every value v := c + (v -
// c) x q, the difference formed in double from the Singles. At level 0 also
// the hardpoints, the engine glows (and their Width for X, Height for Y, :=
// Width x q), HitzoneMin and HitzoneMax, then HitzoneSpan := HitzoneMax -
// HitzoneMin and HitzoneCenter := HitzoneMin + HitzoneSpan / 2.
void ScaleMesh(CheckedPass& pass, Mesh& mesh, int32_t lod, Axis axis, float centre, double q);

// One value scaled as ScaleMesh scales it; the value as stored.
float ScaleValue(CheckedPass& pass, float& field, float centre, double q);

}  // namespace mirvak
