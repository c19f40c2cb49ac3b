/*
 * Records the GL commands that decide selection hits as compact steps, and replays them later from
 * client-side vertex arrays. Each recording method appends one Step. Floats for the matrix
 * commands go into numbers_, corners into corners_ and edge flags into edges_. Begin, Vertex and
 * End gather corners, and each primitive that has any corners becomes one Draw step over its
 * range. Replay turns the vertex array on and runs the steps in order. After each called program,
 * it points the arrays back at this program's own data.
 */
#include "view/gui/pick_program.h"

#include <bit>

namespace mirvak {

// The step's mode stays 0; only Draw steps fill it, and they bypass Add.
void PickProgram::Add(Code code, uint32_t a, uint32_t b) { steps_.push_back({code, 0, a, b}); }

void PickProgram::AddNumbers(Code code, std::initializer_list<float> values) {
    // The step holds the index of its first value: with three floats already stored, a Rotate
    // records a = 3 and its replay reads numbers_[3] to numbers_[6].
    const auto at = static_cast<uint32_t>(numbers_.size());
    numbers_.insert(numbers_.end(), values);
    Add(code, at);
}

void PickProgram::Enable(GLenum cap, bool on) { Add(on ? Code::Enable : Code::Disable, cap); }
void PickProgram::DepthFunc(GLenum func) { Add(Code::DepthFunc, func); }
// bit_cast keeps the float's exact bits in the uint32 slot; ReplayOwn casts them back.
void PickProgram::LineWidth(float width) { Add(Code::LineWidth, std::bit_cast<uint32_t>(width)); }
void PickProgram::PointSize(float size) { Add(Code::PointSize, std::bit_cast<uint32_t>(size)); }
void PickProgram::CullFace(GLenum side) { Add(Code::CullFace, side); }
void PickProgram::PolygonMode(GLenum face, GLenum mode) { Add(Code::PolygonMode, face, mode); }
void PickProgram::InitNames() { Add(Code::InitNames); }
void PickProgram::PushName(GLuint name) { Add(Code::PushName, name); }
void PickProgram::LoadName(GLuint name) { Add(Code::LoadName, name); }
void PickProgram::PushMatrix() { Add(Code::PushMatrix); }
void PickProgram::PopMatrix() { Add(Code::PopMatrix); }
void PickProgram::Translate(float x, float y, float z) { AddNumbers(Code::Translate, {x, y, z}); }
void PickProgram::Rotate(float angle, float x, float y, float z) { AddNumbers(Code::Rotate, {angle, x, y, z}); }
void PickProgram::Scale(float x, float y, float z) { AddNumbers(Code::Scale, {x, y, z}); }

void PickProgram::Call(const PickProgram& program) {
    const auto at = static_cast<uint32_t>(calls_.size());
    calls_.push_back(&program);
    Add(Code::Call, at);
}

void PickProgram::Begin(GLenum mode) {
    mode_ = mode;
    // first_ counts corners, not floats: after 9 floats, first_ is 3.
    first_ = corners_.size() / 3;
    open_ = true;
}

void PickProgram::Vertex(float x, float y, float z) {
    // edges_ is filled only once a corner arrives with the flag off: every earlier corner gets
    // GL_TRUE, so edges_ stays one entry per corner from then on.
    if (!edge_ && edges_.empty()) edges_.assign(corners_.size() / 3, GL_TRUE);
    corners_.insert(corners_.end(), {x, y, z});
    if (!edges_.empty()) edges_.push_back(edge_ ? GL_TRUE : GL_FALSE);
}

void PickProgram::EdgeFlag(bool edge) { edge_ = edge; }

void PickProgram::End() {
    // An End without a Begin is ignored, and a primitive with no corners records no step.
    if (!open_) return;
    open_ = false;
    // With first_ = 3 and 18 floats stored, count is 6 - 3 = 3 corners.
    const size_t count = corners_.size() / 3 - first_;
    if (count == 0) return;
    steps_.push_back({Code::Draw, static_cast<uint16_t>(mode_), static_cast<uint32_t>(first_),
                      static_cast<uint32_t>(count)});
}

void PickProgram::Replay() const {
    glEnableClientState(GL_VERTEX_ARRAY);
    ReplayOwn();
    glDisableClientState(GL_VERTEX_ARRAY);
    // The edge-flag array is turned off here even when no step needed it.
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
}

void PickProgram::PointArrays() const {
    glVertexPointer(3, GL_FLOAT, 0, corners_.data());
    if (edges_.empty()) {
        glDisableClientState(GL_EDGE_FLAG_ARRAY);
    } else {
        glEdgeFlagPointer(0, edges_.data());
        glEnableClientState(GL_EDGE_FLAG_ARRAY);
    }
}

void PickProgram::ReplayOwn() const {
    PointArrays();
    for (const Step& step : steps_) {
        switch (step.code) {
        case Code::Enable:
            glEnable(step.a);
            break;
        case Code::Disable:
            glDisable(step.a);
            break;
        case Code::DepthFunc:
            glDepthFunc(step.a);
            break;
        case Code::LineWidth:
            glLineWidth(std::bit_cast<float>(step.a));
            break;
        case Code::PointSize:
            glPointSize(std::bit_cast<float>(step.a));
            break;
        case Code::CullFace:
            glCullFace(step.a);
            break;
        case Code::PolygonMode:
            glPolygonMode(step.a, step.b);
            break;
        case Code::InitNames:
            glInitNames();
            break;
        case Code::PushName:
            glPushName(step.a);
            break;
        case Code::LoadName:
            glLoadName(step.a);
            break;
        case Code::PushMatrix:
            glPushMatrix();
            break;
        case Code::PopMatrix:
            glPopMatrix();
            break;
        case Code::Translate: {
            const float* v = &numbers_[step.a];
            glTranslatef(v[0], v[1], v[2]);
            break;
        }
        case Code::Rotate: {
            const float* v = &numbers_[step.a];
            glRotatef(v[0], v[1], v[2], v[3]);
            break;
        }
        case Code::Scale: {
            const float* v = &numbers_[step.a];
            glScalef(v[0], v[1], v[2]);
            break;
        }
        case Code::Draw:
            glDrawArrays(step.mode, static_cast<GLint>(step.a), static_cast<GLsizei>(step.b));
            break;
        case Code::Call:
            calls_[step.a]->ReplayOwn();
            // The called program pointed the arrays at its own corners, so they are pointed back
            // before any later Draw step of this program indexes into them.
            PointArrays();
            break;
        }
    }
}

}  // namespace mirvak
