// PickProgram: what the selection replay draws, kept in the program's own
// memory and replayed from client-side vertex arrays, in place of display
// lists.
//
// Mesa's selection mode (the software path of llvmpipe) keeps every buffer
// object it drew from for as long as the context lives, whether or not the
// buffer is deleted later: the vertices of a display list and those of
// glBegin/glEnd (which go through a buffer of the driver's) both live in
// such buffers. A pick drawn from them kept megabytes at each click, since a
// click changes the selection and so the lists a pick needs. Vertices handed
// over as client arrays reach the selection through no buffer object, and
// nothing is kept.
//
// A program records the commands that can change which primitives are hit
// and in what records: the selection names, the primitives and their
// corners, edge flags, the matrices, culling, the polygon modes, point sizes,
// line widths and the capabilities switched. Colours, normals, texture
// coordinates and texture bindings cannot change a hit and are left out.
// Each primitive is drawn again by glDrawArrays, in the order recorded, so
// the hit records are those of the same commands given one by one.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirvak {

class PickProgram {
public:
    // Recording.
    void Enable(GLenum cap, bool on);
    void DepthFunc(GLenum func);
    void LineWidth(float width);
    void PointSize(float size);
    void CullFace(GLenum side);
    void PolygonMode(GLenum face, GLenum mode);
    void InitNames();
    void PushName(GLuint name);
    void LoadName(GLuint name);
    void PushMatrix();
    void PopMatrix();
    void Translate(float x, float y, float z);
    void Rotate(float angle, float x, float y, float z);
    void Scale(float x, float y, float z);
    // A primitive: Begin, its corners (each with the edge flag in force),
    // End. Normal takes what a quadric hands over and keeps nothing.
    void Begin(GLenum mode);
    void Vertex(float x, float y, float z);
    void Normal(float, float, float) {}
    void End();
    void EdgeFlag(bool edge);
    // Replays another program at this point; it must outlive this one's
    // replays.
    void Call(const PickProgram& program);

    // Draws the commands recorded (context current, in selection mode). The
    // client array state is left as it was found: vertex and edge-flag
    // arrays off.
    void Replay() const;

    // The commands recorded.
    size_t Steps() const { return steps_.size(); }

private:
    enum class Code : uint16_t {
        Enable,
        Disable,
        DepthFunc,
        LineWidth,
        PointSize,
        CullFace,
        PolygonMode,
        InitNames,
        PushName,
        LoadName,
        PushMatrix,
        PopMatrix,
        Translate,
        Rotate,
        Scale,
        Draw,
        Call,
    };
    // One command: Draw holds its primitive's mode, first corner and count;
    // the matrix commands the place of their values in numbers_; Call the
    // place of the program in calls_; the others their one or two values.
    struct Step {
        Code code;
        uint16_t mode = 0;
        uint32_t a = 0;
        uint32_t b = 0;
    };

    void Add(Code code, uint32_t a = 0, uint32_t b = 0);
    void AddNumbers(Code code, std::initializer_list<float> values);
    // Replays with the arrays of this program set, whatever a called
    // program set.
    void ReplayOwn() const;
    void PointArrays() const;

    std::vector<Step> steps_;
    std::vector<float> corners_;  // x, y, z of each corner
    // The edge flag of each corner; empty while every corner has the flag
    // set (the start value).
    std::vector<GLboolean> edges_;
    bool edge_ = true;
    std::vector<float> numbers_;
    std::vector<const PickProgram*> calls_;
    // The primitive open: its mode and first corner.
    GLenum mode_ = 0;
    size_t first_ = 0;
    bool open_ = false;
};

}  // namespace mirvak
