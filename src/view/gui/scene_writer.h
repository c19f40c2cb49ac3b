// The writer every part of the scene is written through (SceneWriter): the
// passes, the selection marks and the overlays, into list 3, the kept lists,
// the pick programs and the paint's steps.
//
// The drawing lists (list 3 and the kept lists it calls) hold no selection
// names, and the faces of a kept list go into runs of triangles, a run
// ending only where a texture or another state changes, so the driver draws
// a run at once; the marks of a mesh go into a run of points and a run of
// lines. The selection replay draws the same scene with the names and each
// face and mark as a primitive of its own, from pick programs kept beside
// the drawing lists under the same keys (ReplayPickScene): the same writer
// records them into the program's memory, and they are drawn from there,
// never from a display list (pick_program.h says why).
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/colour_value.h"
#include "model/pick_names.h"
#include "model/records.h"
#include "model/view_lists.h"
#include "view/control/view_control.h"
#include "view/gui/pick_program.h"
#include "view/gui/scene_lists.h"

namespace mirvak::scene_detail {

// The name loaded with the kind None, under which nothing is drawn that a
// click could select: Pick passes its hits over.
inline constexpr GLuint kNoName = 0xFFFFFFFFu;

// What list 3 or the pick's scene calls for one pass or the marks of a
// mesh: the drawing list, or the pick program kept beside it; none when
// both are empty.
struct MeshCall {
    GLuint List = 0;
    const KeptList* Kept = nullptr;  // whose pieces the drawing list is
    const PickProgram* Program = nullptr;
    explicit operator bool() const { return List != 0 || Program != nullptr; }
};

// Emits into the list being compiled and leaves out a command that sets a
// state to the value an earlier command of the same list already gave it;
// the replayed list therefore does exactly what the full sequence would.
//
// A writer with names records every selection name (the whole build and the
// pick programs); one without records none (the drawing lists). A writer
// given a pick program records into it (pick_program.h) instead of giving
// the commands to OpenGL; what a program leaves out goes nowhere. Between
// BatchFaces and EndFaces the faces go into runs of triangles that the
// driver can draw at once: the states the faces are drawn in are set just
// before a face that needs them (so a setting that no face follows is left
// out), and a run ends only where one of them changes. Between BatchMarks
// and EndMarks the points and lines of the selection marks are gathered and
// drawn at the end in a few runs (EndMarks).
class SceneWriter {
public:
    SceneWriter(ViewPainter& painter, bool names, PickProgram* program = nullptr)
        : painter_(painter), names_(names), program_(program) {}

    void Color4(float r, float g, float b, float a) {
        if (Deferring()) {
            Want(r, g, b, a);
            return;
        }
        if (colourKnown_ && r == colour_[0] && g == colour_[1] && b == colour_[2] && a == colour_[3]) return;
        GlColour(r, g, b, a);
        Remember(r, g, b, a);
    }
    void SetColor(int r, int g, int b) {
        const float fr = static_cast<float>(r) / 255.0f, fg = static_cast<float>(g) / 255.0f,
                    fb = static_cast<float>(b) / 255.0f;
        if (Deferring()) {
            Want(fr, fg, fb, 1.0f);
            return;
        }
        if (colourKnown_ && fr == colour_[0] && fg == colour_[1] && fb == colour_[2] && colour_[3] == 1.0f) return;
        if (!program_) painter_.SetColor(r, g, b);
        Remember(fr, fg, fb, 1.0f);
    }
    void SetColor(const ColorTriple& c) { SetColor(c.R, c.G, c.B); }
    // A view colour value (red in bits 16-23), as the view control takes it.
    void SetColorValue(int32_t value) {
        const ColourBytes c = BytesOfViewColour(value);
        SetColor(c.Red, c.Green, c.Blue);
    }
    void White() { SetColor(255, 255, 255); }

    void LineWidth(float width) { SetState(&States::lineWidth, width, &SceneWriter::GlLineWidth); }
    void PointSize(float size) { SetState(&States::pointSize, size, &SceneWriter::GlPointSize); }
    void CullFace(GLenum side) { SetState(&States::cullFace, side, &SceneWriter::GlCullFace); }
    void PolygonMode(GLenum face, GLenum mode) {
        const bool front = face == GL_FRONT || face == GL_FRONT_AND_BACK;
        const bool back = face == GL_BACK || face == GL_FRONT_AND_BACK;
        if (Deferring()) {
            if (front) wanted_.frontMode = mode;
            if (back) wanted_.backMode = mode;
            return;
        }
        if ((!front || set_.frontMode == mode) && (!back || set_.backMode == mode)) return;
        GlPolygonMode(face, mode);
        if (front) set_.frontMode = mode;
        if (back) set_.backMode = mode;
    }
    void BindTexture(GLuint name) {
        if (Deferring()) {
            // Without texturing the bound texture changes no pixel (the
            // marks are drawn without it).
            if (texturing_) {
                wanted_.texture = name;
                wanted_.textureKnown = true;
            }
            return;
        }
        if (set_.textureKnown && set_.texture == name) return;
        GlBindTexture(name);
        set_.texture = name;
        set_.textureKnown = true;
    }
    // A capability switched, the depth test's function and the matrices, as
    // the set-up, the preview and the overlays change them.
    void Enable(GLenum cap, bool on) {
        if (program_)
            program_->Enable(cap, on);
        else if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }
    void DepthFunc(GLenum func) {
        if (program_)
            program_->DepthFunc(func);
        else
            glDepthFunc(func);
    }
    void PushMatrix() {
        if (program_)
            program_->PushMatrix();
        else
            glPushMatrix();
    }
    void PopMatrix() {
        if (program_)
            program_->PopMatrix();
        else
            glPopMatrix();
    }
    void Translate(float x, float y, float z) {
        if (program_)
            program_->Translate(x, y, z);
        else
            glTranslatef(x, y, z);
    }
    void Rotate(float angle, float x, float y, float z) {
        if (program_)
            program_->Rotate(angle, x, y, z);
        else
            glRotatef(angle, x, y, z);
    }
    void Scale(float x, float y, float z) {
        if (program_)
            program_->Scale(x, y, z);
        else
            glScalef(x, y, z);
    }
    // A cylinder of the quadric (ViewQuadric::Cylinder).
    void Cylinder(ViewQuadric& quadric, float baseRadius, float topRadius, float height, bool normals, int slices,
                  int stacks) {
        if (program_)
            ViewQuadric::Strips(baseRadius, topRadius, height, normals, slices, stacks, *program_);
        else
            quadric.Cylinder(baseRadius, topRadius, height, normals, slices, stacks);
    }
    // A kept list called: its drawing list (every piece of it), or into a
    // pick program the pick program beside it. Writing the paint's steps,
    // the piece of list 3 written so far ends before the call and the next
    // begins after it.
    void Call(const MeshCall& call) {
        if (program_) {
            program_->Call(*call.Program);
        } else if (paint_) {
            paint_->Call(call);
        } else {
            glCallList(call.List);
            if (call.Kept)
                for (GLuint piece : call.Kept->More) glCallList(piece);
        }
    }
    // What list 3 writes goes into the paint's steps instead (PaintPieces).
    class Pieces {
    public:
        virtual void Call(const MeshCall& call) = 0;
        // A point or corner list 3 draws itself.
        virtual void Vertex() = 0;
        // An engine glow's cones drawn next: the piece ends before them
        // where it would sort more than PaintPieceBytes with them (list 3's
        // drawing state carries on into the next piece).
        virtual void GlowCones() = 0;

    protected:
        ~Pieces() = default;
    };
    void WriteInPieces(Pieces* pieces) { paint_ = pieces; }
    // An engine glow's cones follow (Pieces::GlowCones).
    void GlowCones() {
        if (paint_) paint_->GlowCones();
    }
    // The faces and marks from here on go into pieces of kept's drawing
    // list (the list being compiled is kept.Draw), each sorting at most
    // PaintPieceBytes (a piece ends between two faces or marks, ending the
    // run it is in), and what each sorts into kept.Sorted: the last by
    // FinishPieces, which takes no memory (room is made ahead).
    void CompileInPieces(KeptList& kept) {
        kept.Sorted.reserve(1);
        pieces_ = &kept;
        piece_ = {};
    }
    void FinishPieces() {
        if (pieces_) pieces_->Sorted.push_back(SortedOfPiece());
    }
    // Forgets every state set so far: the next command of each kind is
    // recorded (after a called list, which may have changed any of them).
    void Forget() {
        colourKnown_ = false;
        set_ = {};
        stackKind_.reset();
    }
    // The selection name of a mesh at its LOD, a face or a corner, and no
    // name (what follows selects nothing). Each record is drawn under two
    // names, its kind and then its PickName (model/pick_names.h), so that
    // every hit record tells the pick what it names. Always recorded by a
    // writer with names: a name also parts the primitives before it from
    // those after it, and Mesa's selection mode loses points that follow a
    // polygon in the same run of primitives of a display list.
    void LoadName(const MeshLOD& level) { LoadKindAndName(PickKind::Mesh, static_cast<GLuint>(level.PickName)); }
    void LoadName(const Face& face) { LoadKindAndName(PickKind::Face, static_cast<GLuint>(face.PickName)); }
    void LoadName(const FaceVertex& corner) {
        LoadKindAndName(PickKind::Corner, static_cast<GLuint>(corner.PickName));
    }
    void LoadNoName() { LoadKindAndName(PickKind::None, kNoName); }
    // A primitive of points or lines (glBegin, glEnd), gathered between
    // BatchMarks and EndMarks.
    void Begin(GLenum mode) {
        if (!marking_) {
            GlBegin(mode);
            return;
        }
        markMode_ = mode;
        lineStart_.reset();
    }
    void End() {
        if (!marking_) GlEnd();
    }
    void Vertex(const Vector3& p) {
        box_.Add(p);
        if (marking_)
            Mark(p);
        else
            GlVertex(p);
    }
    void Vertex(double x, double y, double z) {
        Vertex(Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    }

    // The faces from here to EndFaces go into runs of triangles. texturing:
    // the faces are drawn textured (otherwise texture binds are left out).
    // edgeFlags: the faces are drawn as outlines, the inner diagonal of a
    // quad flagged as no edge.
    void BatchFaces(bool texturing, bool edgeFlags) {
        batching_ = true;
        colourWanted_ = colourKnown_;
        wantedColour_ = colour_;
        texturing_ = texturing;
        edgeFlags_ = edgeFlags;
        wanted_ = set_;
    }
    // Ends the run of triangles and sets what the faces left set.
    void EndFaces() {
        EndRun();
        ApplyWanted();
        batching_ = false;
        texturing_ = false;
        edgeFlags_ = false;
        if (colourWanted_) Color4(wantedColour_[0], wantedColour_[1], wantedColour_[2], wantedColour_[3]);
    }

    // The points and lines from here to EndMarks are gathered; each names
    // its colour before its first corner.
    void BatchMarks() {
        marking_ = true;
        colourWanted_ = colourKnown_;
        wantedColour_ = colour_;
        wanted_ = set_;
    }
    // Draws the points gathered, then the lines, each in the order they came
    // and in as few runs as their sizes and widths allow (a run ends only
    // where the size or width changes), and sets what the marks left set.
    // A mark drawn at the size or width in force before any was set here is
    // drawn before the list sets one, as it was. Only where a point and a
    // line of different items overlap on the screen can the order show.
    void EndMarks() {
        marking_ = false;
        DrawMarks(GL_POINTS, points_, 1, &States::pointSize, &SceneWriter::GlPointSize);
        DrawMarks(GL_LINES, lines_, 2, &States::lineWidth, &SceneWriter::GlLineWidth);
        points_.clear();
        lines_.clear();
        ApplyWanted();
        if (colourWanted_) Color4(wantedColour_[0], wantedColour_[1], wantedColour_[2], wantedColour_[3]);
    }

    // The polygon of a face through its corners 0 to last, with their
    // texture coordinates. In a batch it is drawn as the triangles OpenGL
    // draws a polygon as, (1, 2, 0) and (2, 3, 0), in the same order.
    void Polygon(const Face& face, int last) {
        for (int c = 0; c <= last; ++c) box_.Add(face.Vertices[static_cast<size_t>(c)].Position);
        if (!batching_) {
            GlBegin(GL_POLYGON);
            for (int c = 0; c <= last; ++c) Corner(face, c);
            GlEnd();
            return;
        }
        ApplyWanted();
        if (pieces_) {
            PaintCounts face;
            (texturing_ ? face.TexturedFaces : face.WireFaces) = 1;
            if (!run_) face.TextureChanges = 1;  // a run begins in a state of its own
            if (PieceFullWith(face)) {
                EndRun();
                NextPiece();
                face.TextureChanges = 1;
            }
            piece_ += face;
        }
        if (!run_) {
            // Each run names the colour and edge flag of its corners itself:
            // Mesa gives the corners of a run before the first naming of an
            // attribute the value named then.
            GlBegin(GL_TRIANGLES);
            run_ = true;
            colourKnown_ = false;
            edge_ = -1;
        }
        ApplyColour();
        if (last == 2) {
            Corner(face, 1, true), Corner(face, 2, true), Corner(face, 0, true);
        } else {
            Corner(face, 1, true), Corner(face, 2, false), Corner(face, 0, true);
            Corner(face, 2, true), Corner(face, 3, true), Corner(face, 0, false);
        }
    }

    // The box of the face corners and mark vertices written so far.
    const SceneBox& Box() const { return box_; }

private:
    // A name of the kind on the name stack replaces the name alone; another
    // kind sets the stack afresh, whatever the stack held (the selection
    // replay's own name, or a called list's).
    void LoadKindAndName(PickKind kind, GLuint name) {
        if (!names_) return;
        if (stackKind_ == kind) {
            GlLoadName(name);
            return;
        }
        GlInitNames();
        GlPushName(static_cast<GLuint>(kind));
        GlPushName(name);
        stackKind_ = kind;
    }

    // The states the writer tracks; -1 and 0 stand for unknown.
    struct States {
        float lineWidth = -1;
        float pointSize = -1;
        GLenum cullFace = 0;
        GLenum frontMode = 0;
        GLenum backMode = 0;
        GLuint texture = 0;
        bool textureKnown = false;

        bool TextureDiffers(const States& set) const {
            return textureKnown && (!set.textureKnown || texture != set.texture);
        }
    };

    void Want(float r, float g, float b, float a) {
        wantedColour_ = {r, g, b, a};
        colourWanted_ = true;
    }

    // The states are wanted rather than set: faces or marks are batched.
    bool Deferring() const { return batching_ || marking_; }

    // A gathered point or line end: its place, colour and the point size or
    // line width wanted (-1: the one in force).
    struct MarkVertex {
        Vector3 p;
        std::array<float, 4> colour;
        float state;
    };

    void Mark(const Vector3& p) {
        if (markMode_ == GL_POINTS) {
            points_.push_back({p, wantedColour_, wanted_.pointSize});
        } else if (markMode_ == GL_LINES) {
            // A line whose second end never comes is not drawn.
            const MarkVertex end{p, wantedColour_, wanted_.lineWidth};
            if (lineStart_) {
                lines_.push_back(*lineStart_);
                lines_.push_back(end);
                lineStart_.reset();
            } else {
                lineStart_ = end;
            }
        }
    }

    // The gathered primitives of one kind (perPrimitive vertices each) in
    // runs of one size or width, each run naming its first colour (Mesa
    // gives the corners of a run before an attribute's first naming the
    // value named then).
    void DrawMarks(GLenum mode, const std::vector<MarkVertex>& marks, size_t perPrimitive, float States::*field,
                   void (SceneWriter::*glSet)(float)) {
        size_t at = 0;
        while (at < marks.size()) {
            const float state = marks[at].state;
            if (state >= 0 && set_.*field != state) {
                (this->*glSet)(state);
                set_.*field = state;
            }
            GlBegin(mode);
            colourKnown_ = false;
            if (pieces_) ++piece_.TextureChanges;
            for (; at < marks.size() && marks[at].state == state; at += perPrimitive) {
                if (pieces_) {
                    PaintCounts primitive;
                    primitive.MarkVertices = static_cast<int64_t>(perPrimitive);
                    if (PieceFullWith(primitive)) {
                        GlEnd();
                        NextPiece();
                        GlBegin(mode);
                        colourKnown_ = false;
                        primitive.TextureChanges = 1;
                    }
                    piece_ += primitive;
                }
                for (size_t k = at; k < at + perPrimitive; ++k) {
                    const MarkVertex& v = marks[k];
                    if (!colourKnown_ || v.colour != colour_) {
                        GlColour(v.colour[0], v.colour[1], v.colour[2], v.colour[3]);
                        colour_ = v.colour;
                        colourKnown_ = true;
                    }
                    GlVertex(v.p);
                }
            }
            GlEnd();
        }
    }

    // The wanted colour, inside a run of triangles before a face's first
    // corner.
    void ApplyColour() {
        if (!colourWanted_ || (colourKnown_ && colour_ == wantedColour_)) return;
        GlColour(wantedColour_[0], wantedColour_[1], wantedColour_[2], wantedColour_[3]);
        colour_ = wantedColour_;
        colourKnown_ = true;
    }

    void Remember(float r, float g, float b, float a) {
        colour_ = {r, g, b, a};
        colourKnown_ = true;
    }

    void Corner(const Face& face, int c, bool edge = true) {
        if (edgeFlags_ && edge_ != (edge ? 1 : 0)) {
            GlEdgeFlag(edge);
            edge_ = edge ? 1 : 0;
        }
        const FaceVertex& v = face.Vertices[static_cast<size_t>(c)];
        if (!program_) glTexCoord2f(v.U, v.V);
        GlVertex(v.Position);
    }

    // What the piece of the kept list being compiled sorts: its call a
    // state, and what it draws.
    uint64_t SortedOfPiece() const {
        PaintCounts piece = piece_;
        piece.Lists = 1;
        return SortedBytes(piece);
    }
    // Whether the piece being compiled, not empty, would sort more than
    // PaintPieceBytes with `more`.
    bool PieceFullWith(const PaintCounts& more) const {
        if (piece_ == PaintCounts{}) return false;
        PaintCounts piece = piece_;
        piece += more;
        piece.Lists = 1;
        return SortedBytes(piece) > PaintPieceBytes();
    }
    // Ends the piece of the kept list being compiled and begins the next,
    // between two runs (none is open); without a name left the piece goes
    // on.
    void NextPiece() {
        pieces_->More.reserve(pieces_->More.size() + 1);
        pieces_->Sorted.reserve(pieces_->More.size() + 2);
        const GLuint list = glGenLists(1);
        if (list == 0) return;
        glEndList();
        glNewList(list, GL_COMPILE);
        pieces_->More.push_back(list);
        pieces_->Sorted.push_back(SortedOfPiece());
        piece_ = {};
    }

    // Ends the run of triangles and sets the edge flag back to its usual
    // value.
    void EndRun() {
        if (!run_) return;
        GlEnd();
        run_ = false;
        if (edgeFlags_ && edge_ == 0) GlEdgeFlag(true);
        edge_ = -1;
    }

    // Sets the wanted states that differ from those set, ending the run of
    // triangles first when any does.
    void ApplyWanted() {
        const bool width = wanted_.lineWidth != set_.lineWidth, size = wanted_.pointSize != set_.pointSize,
                   cull = wanted_.cullFace != set_.cullFace, front = wanted_.frontMode != set_.frontMode,
                   back = wanted_.backMode != set_.backMode, texture = wanted_.TextureDiffers(set_);
        if (!(width || size || cull || front || back || texture)) return;
        EndRun();
        if (width) GlLineWidth(wanted_.lineWidth);
        if (size) GlPointSize(wanted_.pointSize);
        if (cull) GlCullFace(wanted_.cullFace);
        if (front && back && wanted_.frontMode == wanted_.backMode) {
            GlPolygonMode(GL_FRONT_AND_BACK, wanted_.frontMode);
        } else {
            if (front) GlPolygonMode(GL_FRONT, wanted_.frontMode);
            if (back) GlPolygonMode(GL_BACK, wanted_.backMode);
        }
        if (texture) GlBindTexture(wanted_.texture);
        set_ = wanted_;
    }

    // A state of one value: wanted while batching, else set through glSet
    // unless it holds that value already.
    template <class T>
    void SetState(T States::*field, T value, void (SceneWriter::*glSet)(T)) {
        if (Deferring()) {
            wanted_.*field = value;
            return;
        }
        if (set_.*field == value) return;
        (this->*glSet)(value);
        set_.*field = value;
    }

    // The commands given to OpenGL, or recorded into the pick program.
    void GlColour(float r, float g, float b, float a) {
        if (!program_) glColor4f(r, g, b, a);
    }
    void GlLineWidth(float width) {
        if (program_)
            program_->LineWidth(width);
        else
            glLineWidth(width);
    }
    void GlPointSize(float size) {
        if (program_)
            program_->PointSize(size);
        else
            glPointSize(size);
    }
    void GlCullFace(GLenum side) {
        if (program_)
            program_->CullFace(side);
        else
            glCullFace(side);
    }
    void GlPolygonMode(GLenum face, GLenum mode) {
        if (program_)
            program_->PolygonMode(face, mode);
        else
            glPolygonMode(face, mode);
    }
    void GlBindTexture(GLuint name) {
        if (!program_) glBindTexture(GL_TEXTURE_2D, name);
    }
    void GlLoadName(GLuint name) {
        if (program_)
            program_->LoadName(name);
        else
            glLoadName(name);
    }
    void GlInitNames() {
        if (program_)
            program_->InitNames();
        else
            glInitNames();
    }
    void GlPushName(GLuint name) {
        if (program_)
            program_->PushName(name);
        else
            glPushName(name);
    }
    void GlBegin(GLenum mode) {
        if (program_)
            program_->Begin(mode);
        else
            glBegin(mode);
    }
    void GlEnd() {
        if (program_)
            program_->End();
        else
            glEnd();
    }
    void GlVertex(const Vector3& p) {
        if (program_) {
            program_->Vertex(p.X, p.Y, p.Z);
            return;
        }
        glVertex3f(p.X, p.Y, p.Z);
        if (paint_) paint_->Vertex();
    }
    void GlEdgeFlag(bool edge) {
        if (program_)
            program_->EdgeFlag(edge);
        else
            glEdgeFlag(edge ? GL_TRUE : GL_FALSE);
    }

    ViewPainter& painter_;
    const bool names_;
    PickProgram* const program_;
    Pieces* paint_ = nullptr;
    KeptList* pieces_ = nullptr;
    PaintCounts piece_;  // what the piece being compiled draws
    std::array<float, 4> colour_{};
    bool colourKnown_ = false;
    std::array<float, 4> wantedColour_{};
    bool colourWanted_ = false;
    States set_;
    States wanted_;
    bool batching_ = false;
    bool texturing_ = false;
    bool edgeFlags_ = false;
    bool run_ = false;
    int edge_ = -1;  // the edge flag set: 1 true, 0 false, -1 unknown
    // The kind on the name stack: unknown at the start of a list and after
    // a called list.
    std::optional<PickKind> stackKind_;
    bool marking_ = false;
    GLenum markMode_ = GL_POINTS;
    std::optional<MarkVertex> lineStart_;
    std::vector<MarkVertex> points_;
    std::vector<MarkVertex> lines_;
    SceneBox box_;
};

// A line from p along v, each component p + v * scale in double precision.
inline void LineAlong(SceneWriter& w, const Vector3& p, const Vector3& v, double scale) {
    w.Vertex(p);
    w.Vertex(p.X + v.X * scale, p.Y + v.Y * scale, p.Z + v.Z * scale);
}

}  // namespace mirvak::scene_detail
