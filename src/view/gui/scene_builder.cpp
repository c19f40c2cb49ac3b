// CreateCall: the scene of the view compiled into display list 3: the render
// set-up, the faces of every mesh at the current LOD in one or two passes,
// the selection marks of the current selection level and the overlay of the
// tool window in front. What the build reads from the windows and the state
// is gathered once (scene_inputs.h); each pass, mark and overlay below reads
// only that.
//
// The faces of each mesh in each pass, and the marks of each selected mesh
// at the face and vertex levels, are compiled into lists of their own, kept
// between builds (scene_lists.h) under a key of everything they draw from;
// list 3 calls them. A build compiles only the lists whose key is new: those
// of the meshes whose faces, selection, current item, visibility or textures
// changed. Each list sets every state it relies on and list 3 sets its own
// again after each call, so the called lists give the same commands in
// force at every primitive as the whole scene compiled as one list
// (CXXX::WholeModelBuild), which is kept for comparison.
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
//
// A kept list that gives the driver much to sort is compiled in pieces, and
// the paint does not call list 3 but the same commands step by step (list
// 3's own commands in pieces between the kept lists it calls), waiting for
// the driver before a step that would take what it sorted since the last
// wait beyond one batch when the view's context draws in software
// (PaintBatchBytes, scene_lists.h says why). The lists and the steps are the
// same on every driver: a hardware one plays them without waiting.
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/colour_value.h"
#include "model/pick_names.h"
#include "model/rounding.h"
#include "model/view_lists.h"
#include "ui/program_faults.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/pick_program.h"
#include "view/gui/scene_inputs.h"
#include "view/gui/scene_lists.h"
#include "view/scene_fingerprint.h"
#include "view/scene_need.h"

namespace mirvak {

namespace {

// A display list being compiled, from its glNewList to its glEndList: the
// list is ended whatever leaves the compiling, and when an exception does
// (a want of memory while a run is gathered), failed() lets go of the half
// list, so that no later build calls it and no command goes on being
// compiled into it.
template <class Failed>
class ListCompile {
public:
    ListCompile(GLuint list, Failed failed) : failed_(std::move(failed)) { glNewList(list, GL_COMPILE); }
    ~ListCompile() {
        glEndList();
        if (std::uncaught_exceptions() > exceptions_) failed_();
    }
    ListCompile(const ListCompile&) = delete;
    ListCompile& operator=(const ListCompile&) = delete;

private:
    Failed failed_;
    int exceptions_ = std::uncaught_exceptions();
};

// The scene list, compiled anew by every build: a half one is replaced by
// the next build.
struct KeepHalfList {
    void operator()() const {}
};

// The name loaded with the kind None, under which nothing is drawn that a
// click could select: Pick passes its hits over.
constexpr GLuint kNoName = 0xFFFFFFFFu;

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
        // where it would sort more than a quarter of PaintBatchBytes with
        // them (list 3's drawing state carries on into the next piece).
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
    // list (the list being compiled is kept.Draw), each sorting at most a
    // quarter of PaintBatchBytes (a piece ends between two faces or marks,
    // ending the run it is in), and what each sorts into kept.Sorted: the
    // last by FinishPieces, which takes no memory (room is made ahead).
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
    // Whether the piece being compiled, not empty, would sort more than a
    // quarter of a batch between the paint's waits with `more`.
    bool PieceFullWith(const PaintCounts& more) const {
        if (piece_ == PaintCounts{}) return false;
        PaintCounts piece = piece_;
        piece += more;
        piece.Lists = 1;
        return SortedBytes(piece) > PaintBatchBytes() / 4;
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

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

// The orientation test of a textured face: true when its winding agrees with
// its stored normal (cull the back, fill the front).
bool FrontByNormal(const Face& face, int last) {
    const Vector3& c0 = face.Vertices[0].Position;
    const Vector3 a = Sub(face.Vertices[1].Position, c0);
    const Vector3 b = Sub(face.Vertices[static_cast<size_t>(last)].Position, c0);
    float nx = (a.Y * b.Z - a.Z * b.Y) * -1.0f;
    float ny = (a.Z * b.X - a.X * b.Z) * -1.0f;
    float nz = (a.X * b.Y - a.Y * b.X) * -1.0f;
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len != 0) {
        nx /= len;
        ny /= len;
        nz /= len;
    }
    const float s = RoundToFourDecimals(nx) * RoundToFourDecimals(face.Normal.X) +
                    RoundToFourDecimals(ny) * RoundToFourDecimals(face.Normal.Y) +
                    RoundToFourDecimals(nz) * RoundToFourDecimals(face.Normal.Z);
    return s > 0;
}

// A closed loop through the four corners. It is drawn as a strip that
// returns to its first corner, which gives the same lines: Mesa's selection
// mode fails on line loops replayed from a display list.
void LineLoop(SceneWriter& w, const Vector3 (&corners)[4]) {
    w.Begin(GL_LINE_STRIP);
    for (const Vector3& c : corners) w.Vertex(c);
    w.Vertex(corners[0]);
    w.End();
}

// Six closed loops, one around each face of the box lo..hi, in the order
// given by the six (axis, end) pairs: axis 0 X, 1 Y, 2 Z; end 0 lo, 1 hi.
void BoxLoops(SceneWriter& w, const Vector3& lo, const Vector3& hi, const int (&order)[6][2]) {
    for (const auto& [axis, end] : order) {
        const float x0 = lo.X, x1 = hi.X, y0 = lo.Y, y1 = hi.Y, z0 = lo.Z, z1 = hi.Z;
        if (axis == 2) {
            const float z = end ? z1 : z0;
            LineLoop(w, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
        } else if (axis == 0) {
            const float x = end ? x1 : x0;
            LineLoop(w, {{x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}});
        } else {
            const float y = end ? y1 : y0;
            LineLoop(w, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
        }
    }
}

// A line from p along v, each component p + v * scale in double precision.
void LineAlong(SceneWriter& w, const Vector3& p, const Vector3& v, double scale) {
    w.Vertex(p);
    w.Vertex(p.X + v.X * scale, p.Y + v.Y * scale, p.Z + v.Z * scale);
}

// The normal line from p along n for NormalLength units; nothing when the
// length ratio cannot be formed.
void NormalLine(SceneWriter& w, const Vector3& p, const Vector3& n, double normalLength) {
    const double len =
        std::sqrt(static_cast<double>(n.X) * n.X + static_cast<double>(n.Y) * n.Y + static_cast<double>(n.Z) * n.Z);
    if (normalLength == 0) return;
    const double q = len / normalLength;
    if (q == 0 || !std::isfinite(q)) return;
    w.Vertex(p);
    w.Vertex(p.X + n.X / q, p.Y + n.Y / q, p.Z + n.Z / q);
}

// The normal mark of a face or corner at p: its normal line in the normal
// colour (the begin and end recorded even when no line can be formed).
void NormalMark(SceneWriter& w, const State& s, const Vector3& p, const Vector3& n) {
    w.LineWidth(1.05f);
    w.Begin(GL_LINES);
    w.SetColor(s.Colors[NormalColor]);
    NormalLine(w, p, n, s.NormalLength);
    w.End();
}

// ---------------------------------------------------------------- passes

// The render set-up: culling and polygon mode of the render mode, and
// smoothing.
void RenderSetup(SceneWriter& w, const SceneInputs& in) {
    if (in.wire) {
        if (in.allFaces)
            w.Enable(GL_CULL_FACE, false);
        else if (in.frontFaces)
            w.Enable(GL_CULL_FACE, true);
        w.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    } else if (in.textured) {
        w.Enable(GL_CULL_FACE, true);
        w.PolygonMode(GL_FRONT, GL_FILL);
    }
    for (GLenum cap : {GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_POINT_SMOOTH}) w.Enable(cap, in.antialiasing);
}

// The LOD of mesh m drawn by this build; null when the mesh has none there
// (it takes no part in the build then).
const MeshLOD* LodOf(const SceneInputs& in, size_t m) {
    const Mesh& mesh = in.s.Meshes[m];
    return mesh.LODCount() < in.lod + 1 ? nullptr : &mesh.LODs[static_cast<size_t>(in.lod)];
}

// Whether mesh m is selected at the LOD drawn.
bool MeshSelected(const SceneInputs& in, size_t m) {
    const MeshLOD* level = LodOf(in, m);
    return level && level->Selected == -1;
}

// Whether the faces of mesh m are drawn: the mesh is visible and the view is
// not beyond its LOD's distance.
bool Drawn(const SceneInputs& in, size_t m) {
    return !(in.viewDistance > LodOf(in, m)->LODDistance) && in.s.Meshes[m].Visible == 1;
}

// Whether the transformation preview moves mesh m.
bool Previewed(const SceneInputs& in, size_t m) {
    return in.previewWindow && m < in.meshRowSelected.size() && in.meshRowSelected[m];
}

// The transformation preview of a mesh, on a matrix the caller pops again.
void PushPreview(SceneWriter& w, const SceneInputs& in, const Mesh& mesh) {
    const State& s = in.s;
    w.PushMatrix();
    const Vector3& pivot = mesh.Pivot;
    // A turn about a zero axis is undefined in OpenGL: the mesh is not turned.
    const Vector3& axis = mesh.RotationAxis;
    if (in.previewRotation && !(axis.X == 0 && axis.Y == 0 && axis.Z == 0)) {
        w.Translate(pivot.X, pivot.Y, pivot.Z);
        w.Rotate(static_cast<float>(-s.PreviewAngle), axis.X, axis.Y, axis.Z);
        w.Translate(-pivot.X, -pivot.Y, -pivot.Z);
    }
    if (in.previewTranslation) {
        const Vector3& t = mesh.TranslationAxis;
        w.Translate(pivot.X, pivot.Y, pivot.Z);
        w.Translate(t.X / 2000.0f * s.PreviewStep, t.Y / 2000.0f * s.PreviewStep, t.Z / 2000.0f * s.PreviewStep);
        w.Translate(-pivot.X, -pivot.Y, -pivot.Z);
    }
    if (in.previewScale) {
        w.Translate(pivot.X, pivot.Y, pivot.Z);
        w.Scale(static_cast<float>(s.PreviewScale), 1, 1);
        w.Translate(-pivot.X, -pivot.Y, -pivot.Z);
    }
}

// The opacity of the second pass for a face of texture record t: the level
// of the focused colour entry when t is the texture of the transparency
// page, otherwise opaque.
float PreviewOpacity(const SceneInputs& in, int32_t t) {
    if (t != in.chosenTexture || !in.entryFocused || t < 0 || t >= in.s.TextureCount()) return 1.0f;
    const auto& entries = in.s.Textures[static_cast<size_t>(t)].TransparencyEntries;
    if (in.focusedEntry >= static_cast<int>(entries.size())) return 1.0f;
    return static_cast<float>(entries[static_cast<size_t>(in.focusedEntry)].Level / 255.0);
}

// The texture record a drawing texture name binds (the last record of that
// file name), -1 for none.
int32_t TextureRecordOf(const SceneInputs& in, const std::string& name) {
    const auto found = in.textureOf.find(name);
    return found == in.textureOf.end() ? -1 : found->second;
}

// The OpenGL name of record t's keyed (pass 1) or plain (pass 2) view
// texture; 0 for no record.
GLuint TextureGLName(const SceneInputs& in, int32_t t, int pass) {
    return t < 0 ? 0u : in.glNames[static_cast<size_t>(t)][pass == 1 ? 0 : 1];
}

// The polygon of a face, culled by its side in texture mode: cull the back
// and fill the front when its winding agrees with its normal.
void DrawFace(SceneWriter& w, const SceneInputs& in, const Face& face) {
    const int last = face.IsTriangle() ? 2 : 3;
    if (in.textured) {
        if (FrontByNormal(face, last)) {
            w.CullFace(GL_BACK);
            w.PolygonMode(GL_FRONT, GL_FILL);
        } else {
            w.CullFace(GL_FRONT);
            w.PolygonMode(GL_BACK, GL_FILL);
        }
    }
    w.Polygon(face, last);
    if (in.textured) {
        w.CullFace(GL_BACK);
        w.PolygonMode(GL_FRONT, GL_FILL);
    }
}

// The mesh level, first pass: the selection name, colour and line width of
// mesh m before its faces.
void MeshHead(SceneWriter& w, const SceneInputs& in, size_t m) {
    const MeshLOD& level = *LodOf(in, m);
    w.LoadName(level);
    if (level.Selected == -1) {
        w.SetColor(static_cast<int>(m) == in.currentMesh ? in.primary : in.secondary);
        w.LineWidth(1.5f);
    } else {
        w.White();
        w.LineWidth(1);
    }
}

// The faces of mesh m at the current LOD in one pass: the first under the
// selection names with the selection colours and the keyed textures, the
// second (texture mode) with the plain textures and the opacity preview.
// remembered: the texture record of the last face of the second pass that
// named one, carried on from mesh to mesh. previewEachFace: the preview's
// matrix is set around each face; otherwise the caller sets it around the
// whole mesh.
void MeshFaces(SceneWriter& w, const SceneInputs& in, size_t m, int pass, int32_t& remembered, bool previewEachFace) {
    const Mesh& mesh = in.s.Meshes[m];
    const MeshLOD& level = *LodOf(in, m);
    const bool preview = previewEachFace && Previewed(in, m);
    const bool drawn = Drawn(in, m);
    for (size_t f = 0; f < level.Faces.size(); ++f) {
        const Face& face = level.Faces[f];

        // A name that matches no record binds no texture rather than keeping
        // the one before.
        const int32_t t = TextureRecordOf(in, DrawingTextureName(face, in.slot));
        if (pass == 2 && t >= 0) remembered = t;
        w.BindTexture(TextureGLName(in, t, pass));

        if (pass == 1) {
            if (in.faceLevel) {
                w.LoadName(face);
                if (face.Selected == -1) {
                    const bool current =
                        in.currentFace.Mesh == static_cast<int>(m) && in.currentFace.Item == static_cast<int>(f);
                    w.SetColor(current ? in.primary : in.secondary);
                    w.LineWidth(current ? 2.0f : 1.5f);
                } else {
                    w.White();
                }
            } else if (in.vertexLevel) {
                w.LineWidth(1);
                w.White();
            }
        }

        if (preview) PushPreview(w, in, mesh);
        if (pass == 2) w.Color4(1, 1, 1, PreviewOpacity(in, remembered));
        if (drawn) DrawFace(w, in, face);
        if (preview) w.PopMatrix();
        if (in.faceLevel) w.LineWidth(1);
    }
    if (in.meshLevel) w.LineWidth(1);
}

// The faces of mesh m in a kept list of the first pass.
void FirstPassFaces(SceneWriter& w, const SceneInputs& in, size_t m) {
    int32_t unused = 0;
    MeshFaces(w, in, m, 1, unused, false);
}

// The faces of mesh m in a kept list of the second pass, carried: the
// texture record remembered from the meshes before.
void SecondPassFaces(SceneWriter& w, const SceneInputs& in, size_t m, int32_t carried) {
    MeshFaces(w, in, m, 2, carried, false);
}

// ---------------------------------------------------------------- selection marks

// Mesh level, wire mode: the centre of mesh m, in the colour of its
// selection.
void MeshMark(SceneWriter& w, const SceneInputs& in, size_t m) {
    const MeshLOD& level = *LodOf(in, m);
    w.LoadName(level);
    w.Begin(GL_POINTS);
    if (level.Selected != -1)
        w.White();
    else
        w.SetColor(static_cast<int>(m) == in.currentMesh ? in.primaryWire : in.secondaryWire);
    w.Vertex(level.Center);
    w.End();
}

// Face level, for each face of a selected mesh m: the centre point (wire
// mode), the normal and, on the texture panel, the current face's software
// vectors.
void FaceMarks(SceneWriter& w, const SceneInputs& in, size_t m) {
    const State& s = in.s;
    const std::vector<Face>& faces = LodOf(in, m)->Faces;
    for (size_t f = 0; f < faces.size(); ++f) {
        const Face& face = faces[f];
        const bool current = in.currentFace.Mesh == static_cast<int>(m) && in.currentFace.Item == static_cast<int>(f);
        w.LoadName(face);
        if (!in.textured) {
            w.Begin(GL_POINTS);
            if (face.Selected != -1)
                w.White();
            else
                w.SetColor(current ? in.primaryWire : in.secondaryWire);
            w.Vertex(face.Center);
            w.End();
        }
        if (in.showNormals) NormalMark(w, s, face.Vertices[0].Position, face.Normal);
        if (in.softwareVectors && face.Selected == -1 && current) {
            w.LineWidth(3);
            w.Begin(GL_LINES);
            w.SetColor(s.Colors[SoftVector1Color]);
            LineAlong(w, face.Vertices[0].Position, face.SoftwareVector1, 1);
            w.End();
            w.Begin(GL_LINES);
            w.SetColor(s.Colors[SoftVector2Color]);
            LineAlong(w, face.Vertices[0].Position, face.SoftwareVector2, 1);
            w.End();
        }
        w.White();
        w.LineWidth(1);
    }
}

// Vertex level: the corners of the selected faces of a selected mesh m, the
// current corner larger, and their normals.
void VertexMarks(SceneWriter& w, const SceneInputs& in, size_t m) {
    const State& s = in.s;
    const std::vector<Face>& faces = LodOf(in, m)->Faces;
    for (size_t f = 0; f < faces.size(); ++f) {
        const Face& face = faces[f];
        if (face.Selected != -1) continue;
        const int last = face.IsTriangle() ? 2 : 3;
        for (int k = 0; k <= last; ++k) {
            const FaceVertex& corner = face.Vertices[static_cast<size_t>(k)];
            w.LoadName(corner);
            if (corner.Selected != -1) {
                w.White();
            } else if (in.currentVertex.Mesh == static_cast<int>(m) && in.currentVertex.Item == static_cast<int>(f) &&
                       in.currentVertex.Corner == k) {
                w.SetColor(in.primaryWire);
                w.PointSize(10);
            } else {
                w.SetColor(in.secondaryWire);
                w.PointSize(7);
            }
            w.Begin(GL_POINTS);
            w.Vertex(corner.Position);
            w.End();
            if (in.showNormals) NormalMark(w, s, corner.Position, corner.Normal);
            w.White();
            w.LineWidth(1);
            w.PointSize(4);
        }
    }
}

// The marks of a selected mesh m at the face or vertex level.
void SelectedMeshMarks(SceneWriter& w, const SceneInputs& in, size_t m) {
    if (in.faceLevel)
        FaceMarks(w, in, m);
    else
        VertexMarks(w, in, m);
}

// ---------------------------------------------------------------- overlays

// The hitzone and transformation overlays draw for the current mesh when it
// is selected at the current LOD; every other mesh only sets white.
template <class Draw>
void ForCurrentMesh(SceneWriter& w, const SceneInputs& in, Draw&& draw) {
    const State& s = in.s;
    for (size_t m = 0; m < s.Meshes.size(); ++m) {
        const Mesh& mesh = s.Meshes[m];
        const bool current = static_cast<int>(m) == in.currentMesh && mesh.LODCount() >= in.lod + 1 &&
                             mesh.LODs[static_cast<size_t>(in.lod)].Selected == -1;
        if (current)
            draw(mesh);
        else
            w.White();
    }
}

// The hitzone box and the target cube of the current mesh.
void HitzoneOverlay(SceneWriter& w, const SceneInputs& in) {
    const State& s = in.s;
    ForCurrentMesh(w, in, [&](const Mesh& mesh) {
        w.SetColor(s.Colors[HitzoneMeshColor]);
        w.LineWidth(2.5f);
        static const int boxOrder[6][2] = {{2, 1}, {2, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}};
        BoxLoops(w, mesh.HitzoneMin, mesh.HitzoneMax, boxOrder);
        float half = mesh.HitzoneSpan.X;
        if (mesh.HitzoneSpan.Y < half) half = mesh.HitzoneSpan.Y;
        if (mesh.HitzoneSpan.Z < half) half = mesh.HitzoneSpan.Z;
        half = half / 2 / 2;
        w.SetColor(s.Colors[HitzoneTargetColor]);
        w.LineWidth(2);
        const Vector3& target = mesh.TargetPoint;
        w.Translate(target.X, target.Y, target.Z);
        static const int cubeOrder[6][2] = {{2, 1}, {2, 0}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};
        BoxLoops(w, {-half, -half, -half}, {half, half, half}, cubeOrder);
        w.Translate(-target.X, -target.Y, -target.Z);
        w.LineWidth(1);
    });
}

// The rotation, translation and scale vectors of the current mesh from its
// pivot.
void TransformationOverlay(SceneWriter& w, const SceneInputs& in) {
    const State& s = in.s;
    ForCurrentMesh(w, in, [&](const Mesh& mesh) {
        w.LineWidth(2);
        w.Begin(GL_LINES);
        w.SetColor(s.Colors[RotationAxisColor]);
        LineAlong(w, mesh.Pivot, mesh.RotationAxis, 1);
        w.SetColor(s.Colors[RotationAimColor]);
        LineAlong(w, mesh.Pivot, mesh.TranslationAxis, 1);
        w.SetColor(s.Colors[RotationDegreeColor]);
        LineAlong(w, mesh.Pivot, mesh.ScaleAxis, 1);
        w.End();
        w.LineWidth(1);
    });
}

// Every hardpoint as a point in the colour of its type, all in one run of
// points: the driver stores a list's drawing state anew for each primitive
// begun after a change of colour, some tens of kilobytes a point.
void HardpointOverlay(SceneWriter& w, const SceneInputs& in) {
    const int32_t types = static_cast<int32_t>(in.hardpointColours.size());
    w.PointSize(10);
    w.Begin(GL_POINTS);
    for (const Mesh& mesh : in.s.Meshes)
        for (const Hardpoint& hardpoint : mesh.Hardpoints) {
            // A type without a row keeps the colour before it.
            if (hardpoint.HardpointType >= 0 && hardpoint.HardpointType < types)
                w.SetColorValue(in.hardpointColours[static_cast<size_t>(hardpoint.HardpointType)]);
            w.Vertex(hardpoint.Position);
        }
    w.End();
    w.White();
    w.PointSize(4);
}

// The direction lines of the selected engine glows, then every glow's cones
// and axis line.
void EngineGlowOverlay(SceneWriter& w, const SceneInputs& in, ViewQuadric& quadric) {
    const State& s = in.s;
    w.Enable(GL_BLEND, true);
    w.DepthFunc(GL_LEQUAL);
    for (const CurrentItem& selected : in.selectedGlows) {
        const EngineGlow& glow =
            s.Meshes[static_cast<size_t>(selected.Mesh)].EngineGlows[static_cast<size_t>(selected.Item)];
        w.LineWidth(1.05f);
        w.Begin(GL_LINES);
        w.SetColor(s.Colors[RotationAxisColor]);
        LineAlong(w, glow.Position, glow.Direction1, s.NormalLength);
        w.SetColor(s.Colors[RotationAimColor]);
        LineAlong(w, glow.Position, glow.Direction2, s.NormalLength);
        w.SetColor(s.Colors[RotationDegreeColor]);
        LineAlong(w, glow.Position, glow.Direction3, s.NormalLength);
        w.End();
    }
    w.PolygonMode(GL_FRONT, GL_FILL);
    for (const Mesh& mesh : s.Meshes)
        for (const EngineGlow& glow : mesh.EngineGlows) {
            if (glow.Width * glow.Length != 0) w.GlowCones();
            w.PushMatrix();
            w.Color4(glow.OuterColor.R / 255.0f, glow.OuterColor.G / 255.0f, glow.OuterColor.B / 255.0f,
                     glow.OuterColor.A / 255.0f);
            w.Translate(glow.Position.X, glow.Position.Y, glow.Position.Z);
            w.Rotate(-90, 1, 0, 0);
            if (glow.Width != 0) w.Scale(1, glow.Height / glow.Width, 1);
            // The body length; a glow whose Width x Length is 0 has none and
            // draws neither cones nor axis line.
            const double area = static_cast<double>(glow.Width * glow.Length);
            const double length = area != 0 ? 12 / (213.660531888 / area) * glow.Length : 0;
            if (area != 0) {
                w.Cylinder(quadric, glow.Width / 4, 0, static_cast<float>(length), true, 16, 16);
                w.Color4(glow.InnerColor.R / 255.0f, glow.InnerColor.G / 255.0f, glow.InnerColor.B / 255.0f,
                         glow.InnerColor.A / 255.0f);
                w.Cylinder(quadric, glow.Width / 8, 0, static_cast<float>(0.8 * length), true, 16, 16);
            } else {
                w.Color4(glow.InnerColor.R / 255.0f, glow.InnerColor.G / 255.0f, glow.InnerColor.B / 255.0f,
                         glow.InnerColor.A / 255.0f);
            }
            w.PopMatrix();
            if (area != 0) {
                w.LineWidth(1.2f);
                w.SetColor(255, 255, 0);
                w.Begin(GL_LINES);
                w.Vertex(glow.Position);
                w.Vertex(glow.Position.X - length * glow.Direction1.Y, glow.Position.Y + length * glow.Direction2.Y,
                         glow.Position.Z - length * glow.Direction3.Y);
                w.End();
                w.LineWidth(1);
            }
        }
    w.Color4(1, 1, 1, 1);
    w.DepthFunc(GL_LESS);
}

// The overlay of the tool window in front, under no name: a click on it
// selects nothing.
void Overlay(SceneWriter& w, const SceneInputs& in, ViewQuadric& quadric) {
    w.LoadNoName();
    if (in.tool == kHitzoneTool)
        HitzoneOverlay(w, in);
    else if (in.tool == kRotationTool)
        TransformationOverlay(w, in);
    else if (in.tool == kHardpointTool)
        HardpointOverlay(w, in);
    else if (in.tool == kEngineGlowTool)
        EngineGlowOverlay(w, in, quadric);
}

// ---------------------------------------------------------------- the scene

// The start of list 3: the render set-up and, in texture mode, texturing on.
void SceneStart(SceneWriter& w, const SceneInputs& in) {
    RenderSetup(w, in);
    if (in.textured) w.Enable(GL_TEXTURE_2D, true);
}

// After the passes: colour reset and, in texture mode, texturing off.
void PassesEnd(SceneWriter& w, const SceneInputs& in) {
    w.Color4(1, 1, 1, 1);
    if (in.textured) w.Enable(GL_TEXTURE_2D, false);
}

// The whole scene compiled into list 3 as one sequence of commands: the
// build the kept lists are compared with.
void CompileWholeScene(SceneWriter& w, const SceneInputs& in, ViewQuadric& quadric) {
    const size_t meshes = in.s.Meshes.size();
    const ListCompile compiling(CXXX::kSceneList, KeepHalfList{});
    SceneStart(w, in);
    int32_t remembered = 0;
    for (int pass = 1; pass <= in.passes; ++pass) {
        // The second pass draws under no name, so a hit on it selects nothing.
        if (pass == 2) w.LoadNoName();
        for (size_t m = 0; m < meshes; ++m) {
            if (!LodOf(in, m)) continue;
            if (pass == 1 && in.meshLevel) MeshHead(w, in, m);
            MeshFaces(w, in, m, pass, remembered, true);
        }
    }
    PassesEnd(w, in);
    for (size_t m = 0; m < meshes; ++m) {
        if (in.meshLevel && !in.textured && LodOf(in, m)) MeshMark(w, in, m);
        if ((in.faceLevel || in.vertexLevel) && MeshSelected(in, m)) SelectedMeshMarks(w, in, m);
    }
    Overlay(w, in, quadric);
}

void AddColour(Fingerprinter& key, const ColorTriple& c) {
    key.Add(static_cast<uint32_t>(c.R) | static_cast<uint32_t>(c.G) << 16, static_cast<uint32_t>(c.B));
}

// What the keys of one mesh's lists share: which list (1 and 2 the passes,
// 3 the marks), the LOD, the modes and the corners' places; for the faces
// in texture mode also their texture coordinates, texture names and normals
// (the orientation test), which a face drawn as lines without texturing
// does not show.
Fingerprinter KeyStart(const SceneInputs& in, uint32_t list, const KnownFaces& faces) {
    Fingerprinter key;
    key.Add(list, static_cast<uint32_t>(in.lod));
    const uint32_t level = in.meshLevel ? 1 : in.faceLevel ? 2 : in.vertexLevel ? 3 : 0;
    key.Add(level, in.textured ? 1u : 0u);
    key.Add(faces.Prints.Shape);
    if (in.textured && list != 3) {
        key.Add(faces.Prints.Texturing);
        key.Add(faces.Prints.Normals);
    }
    return key;
}

// The key of a first-pass list: the faces' selection names and flags, the
// current face and the selection colours at the face level; whether the mesh
// is drawn; in texture mode the keyed view texture of each texture name.
uint64_t FirstPassKey(const SceneInputs& in, size_t m, const KnownFaces& faces, bool drawn,
                      const std::vector<int32_t>& records) {
    Fingerprinter key = KeyStart(in, 1, faces);
    key.Add(drawn ? 1u : 0u, 0u);
    if (in.faceLevel) {
        key.Add(faces.Prints.Names);
        key.Add(static_cast<uint32_t>(in.currentFace.Mesh == static_cast<int>(m) ? in.currentFace.Item : -1), 0u);
        AddColour(key, in.primary);
        AddColour(key, in.secondary);
    }
    if (in.textured)
        for (int32_t t : records) key.Add(static_cast<uint32_t>(TextureGLName(in, t, 1)), 0u);
    return key.Value();
}

// The key of a second-pass list: whether the mesh is drawn; the plain view
// texture of each texture name and the opacity its faces draw with; and the
// opacity of the texture remembered from the meshes before when the first
// face's name matches no record.
uint64_t SecondPassKey(const SceneInputs& in, const KnownFaces& faces, bool drawn, const std::vector<int32_t>& records,
                       int32_t entry) {
    Fingerprinter key = KeyStart(in, 2, faces);
    key.Add(drawn ? 1u : 0u, 0u);
    for (int32_t t : records)
        key.Add(static_cast<uint32_t>(TextureGLName(in, t, 2)),
                t < 0 ? 0xFFFFFFFFu : Fingerprinter::Bits(PreviewOpacity(in, t)));
    if (faces.Textures.First && TextureRecordOf(in, *faces.Textures.First) < 0)
        key.Add(Fingerprinter::Bits(PreviewOpacity(in, entry)), 1u);
    return key.Value();
}

// The key of the selection marks of a selected mesh: the faces' selection
// names and flags; at the face level their centres and software vectors,
// and their normals when shown; at the vertex level the corners' names,
// flags and normals; the current face or corner, the normals and
// software-vector switches and lengths, and the colours of the marks.
uint64_t MarksKey(const SceneInputs& in, size_t m, const KnownFaces& faces) {
    const State& s = in.s;
    Fingerprinter key = KeyStart(in, 3, faces);
    key.Add(faces.Prints.Names);
    if (in.faceLevel) {
        key.Add(faces.Prints.Centres);
        if (in.showNormals) key.Add(faces.Prints.Normals);
    } else {
        key.Add(faces.Prints.Corners);
    }
    const bool currentFace = in.faceLevel && in.currentFace.Mesh == static_cast<int>(m);
    const bool currentCorner = in.vertexLevel && in.currentVertex.Mesh == static_cast<int>(m);
    key.Add(static_cast<uint32_t>(currentFace ? in.currentFace.Item : -1),
            static_cast<uint32_t>(currentCorner ? in.currentVertex.Item : -1));
    key.Add(static_cast<uint32_t>(currentCorner ? in.currentVertex.Corner : -1),
            (in.showNormals ? 1u : 0u) | (in.softwareVectors ? 2u : 0u));
    key.AddDouble(s.NormalLength);
    AddColour(key, in.primaryWire);
    AddColour(key, in.secondaryWire);
    AddColour(key, s.Colors[NormalColor]);
    AddColour(key, s.Colors[SoftVector1Color]);
    AddColour(key, s.Colors[SoftVector2Color]);
    return key.Value();
}

// A list the build calls that is not kept: its mesh, which of the mesh's
// lists (0 and 1 the passes, 2 the marks).
struct MissingList {
    size_t mesh;
    int list;
};

// The lists a build calls for each mesh, and those of them not kept.
struct NamedLists {
    std::vector<MeshListKeys> keys;
    std::vector<MissingList> missing;

    std::optional<uint64_t>& SlotOf(const MissingList& list) {
        MeshListKeys& mesh = keys[list.mesh];
        return list.list == 2 ? mesh.Marks : mesh.Pass[list.list];
    }
};

// The key of every list the build of in calls, the kept ones marked as used
// (SceneLists::Find). check: fingerprint every mesh's faces afresh.
NamedLists NameMeshLists(SceneLists& cache, const SceneInputs& in, bool check) {
    const size_t meshes = in.s.Meshes.size();
    NamedLists named;
    named.keys.resize(meshes);
    cache.KeepMeshes(meshes);
    const auto name = [&](size_t m, int list, uint64_t key) {
        std::optional<uint64_t>& slot = list == 2 ? named.keys[m].Marks : named.keys[m].Pass[list];
        slot = key;
        if (!cache.Find(key)) named.missing.push_back({m, list});
    };
    int32_t remembered = 0;
    std::vector<int32_t> records;
    for (size_t m = 0; m < meshes; ++m) {
        const MeshLOD* level = LodOf(in, m);
        if (!level) continue;
        const KnownFaces& faces = cache.Faces(m, level->Faces, in.lod, in.slot, check);
        const bool drawn = Drawn(in, m);
        records.clear();
        for (const std::string& texture : faces.Textures.ByLastUse) records.push_back(TextureRecordOf(in, texture));

        MeshListKeys& mesh = named.keys[m];
        if (in.passes >= 1) name(m, 0, FirstPassKey(in, m, faces, drawn, records));
        if (in.passes >= 2) {
            mesh.Carried = remembered;
            name(m, 1, SecondPassKey(in, faces, drawn, records, remembered));
            // The record of the last face that names one, else the one
            // carried in.
            for (int32_t t : records)
                if (t >= 0) {
                    remembered = t;
                    break;
                }
        }
        if ((in.faceLevel || in.vertexLevel) && level->Selected == -1) name(m, 2, MarksKey(in, m, faces));
    }
    return named;
}

// Counts what list `list` of mesh m holds once compiled (view/scene_need.h).
void CountList(SceneCounts& counts, const SceneInputs& in, size_t m, int list) {
    const std::vector<Face>& faces = LodOf(in, m)->Faces;
    if (list == 2)
        CountMarkList(counts, faces, in.faceLevel, in.textured, in.showNormals);
    else
        CountFaceList(counts, faces, Drawn(in, m), in.textured);
}

// Counts every list a scene of those keys calls, kept or not, each mesh's
// (meshes alike share a list, and each calls it).
void CountCalledLists(SceneCounts& counts, const SceneInputs& in, const std::vector<MeshListKeys>& keys) {
    for (size_t m = 0; m < keys.size() && m < in.s.Meshes.size(); ++m) {
        if (!LodOf(in, m)) continue;
        for (int list = 0; list < 2; ++list)
            if (keys[m].Pass[list]) CountList(counts, in, m, list);
        if (keys[m].Marks) CountList(counts, in, m, 2);
    }
}

// Finds or compiles the drawing lists of every mesh for this build; returns
// the keys of the lists it called for each mesh. check: fingerprint every
// mesh's faces afresh.
//
// First the key of every list the build calls, the kept ones marked as used
// (NameMeshLists); then the lists no key named (those of the meshes that
// changed or went) are let go, and only then are the missing ones compiled,
// so that the driver may hand back what they held as soon as it can (it
// keeps it at least until the build's end: view/scene_need.h counts no room
// for it). List 3 is emptied when lists go, so that a build that fails
// after that leaves no call of a list that is gone (or of another list under
// its name).
std::vector<MeshListKeys> PrepareMeshLists(SceneLists& cache, const SceneInputs& in, ViewPainter& painter, bool check) {
    // List 3 holds its name before any mesh list is named.
    if (!glIsList(CXXX::kSceneList)) {
        glNewList(CXXX::kSceneList, GL_COMPILE);
        glEndList();
    }
    NamedLists named = NameMeshLists(cache, in, check);

    if (cache.FreeUnnamed(in.textured)) {
        glNewList(CXXX::kSceneList, GL_COMPILE);
        glEndList();
        cache.PaintSteps().clear();
    }

    // Meshes alike share a list: the first of them compiles it.
    for (const MissingList& list : named.missing) {
        std::optional<uint64_t>& slot = named.SlotOf(list);
        const uint64_t key = *slot;
        if (cache.Find(key)) continue;
        KeptList* kept = cache.Make(key);
        if (!kept) {  // no name left: the mesh's list is left out
            slot.reset();
            continue;
        }
        const size_t m = list.mesh;
        const bool faces = list.list != 2;
        // Each list starts knowing no state: it sets every state it relies
        // on itself. Faces are batched into runs of triangles, marks
        // gathered into runs of points and lines.
        SceneWriter w(painter, false);
        {
            const ListCompile compiling(kept->Draw, [&cache, key] { cache.Discard(key); });
            w.CompileInPieces(*kept);
            if (faces)
                w.BatchFaces(in.textured, in.wire);
            else
                w.BatchMarks();
            if (list.list == 0)
                FirstPassFaces(w, in, m);
            else if (list.list == 1)
                SecondPassFaces(w, in, m, named.keys[m].Carried);
            else
                SelectedMeshMarks(w, in, m);
            if (faces)
                w.EndFaces();
            else
                w.EndMarks();
        }
        kept->Box = w.Box();
        w.FinishPieces();
        SceneCounts counts;
        CountList(counts, in, m, list.list);
        kept->Bytes = SceneListBytes(counts);
    }
    return std::move(named.keys);
}

// What list 3 (or the pick's scene) calls for one mesh.
struct MeshLists {
    MeshCall Pass[2];
    MeshCall Marks;
};

// The scene from the kept lists: the set-up, the first-pass lists in mesh
// order (at the mesh level each after its mesh's name and colour), the
// second-pass name and lists, the marks and the overlay. The preview moves a
// mesh by its matrix around the call of its lists.
void KeptScene(SceneWriter& w, const SceneInputs& in, const std::vector<MeshLists>& lists, ViewQuadric& quadric) {
    const size_t meshes = in.s.Meshes.size();
    SceneStart(w, in);
    for (int pass = 1; pass <= in.passes; ++pass) {
        if (pass == 2) w.LoadNoName();
        for (size_t m = 0; m < meshes; ++m) {
            if (!LodOf(in, m)) continue;
            if (pass == 1 && in.meshLevel) MeshHead(w, in, m);
            const MeshCall call = m < lists.size() ? lists[m].Pass[pass - 1] : MeshCall{};
            if (!call) continue;
            const bool preview = Previewed(in, m);
            if (preview) PushPreview(w, in, in.s.Meshes[m]);
            w.Call(call);
            if (preview) w.PopMatrix();
            w.Forget();
        }
    }
    PassesEnd(w, in);
    for (size_t m = 0; m < meshes; ++m) {
        if (in.meshLevel && !in.textured && LodOf(in, m)) MeshMark(w, in, m);
        if (m < lists.size() && lists[m].Marks) {
            w.Call(lists[m].Marks);
            w.Forget();
        }
    }
    Overlay(w, in, quadric);
}

// The paint's steps (SceneLists::PaintSteps) written as list 3 is: what
// list 3 writes itself goes into pieces of its own, ended at each call of a
// kept list, whose pieces follow as steps of their own, and before an engine
// glow's cones that would make a piece sort more than a quarter batch (the
// paint waits between batches of them as between those of the faces). The
// names of the pieces the calls end are had first, a piece before cones
// has its name before the piece it follows ends, so that nothing is written
// outside a list; without them (no name left), or when the writing does not
// end (a want of memory), there are no steps: the paint then calls list 3.
class PaintPieces final : public SceneWriter::Pieces {
public:
    // calls: the kept lists list 3 calls.
    PaintPieces(SceneLists& cache, size_t calls) : cache_(cache), steps_(cache.PaintSteps()) {
        steps_.clear();
        for (size_t n = 0; n <= calls; ++n)
            if (cache_.PieceName(n) == 0) return;
        ready_ = true;
        Open();
    }
    bool Ready() const { return ready_; }
    ~PaintPieces() {
        if (open_) glEndList();
        if (std::uncaught_exceptions() > exceptions_) steps_.clear();
    }
    PaintPieces(const PaintPieces&) = delete;
    PaintPieces& operator=(const PaintPieces&) = delete;

    void Call(const MeshCall& call) override {
        glEndList();
        open_ = false;
        const size_t more = call.Kept ? call.Kept->More.size() : 0;
        steps_.reserve(steps_.size() + more + 2);
        steps_.push_back({call.List, Sorted(call, 0)});
        for (size_t k = 0; k < more; ++k) steps_.push_back({call.Kept->More[k], Sorted(call, k + 1)});
        Open();
    }
    void Vertex() override { steps_.back().Sorted += static_cast<uint64_t>(FrameBytesPerMarkVertex()); }
    void GlowCones() override {
        const auto cones = static_cast<uint64_t>(FrameBytesPerGlow());
        // A name had before the piece ends: without one the cones stay in
        // the piece they are in.
        if (steps_.back().Sorted > kListCalled && steps_.back().Sorted + cones > PaintBatchBytes() / 4 &&
            cache_.PieceName(pieces_) != 0) {
            glEndList();
            open_ = false;
            Open();
        }
        steps_.back().Sorted += cones;
    }

private:
    static uint64_t Sorted(const MeshCall& call, size_t piece) {
        return call.Kept && piece < call.Kept->Sorted.size() ? call.Kept->Sorted[piece] : kListCalled;
    }
    void Open() {
        steps_.reserve(steps_.size() + 1);
        const GLuint piece = cache_.PieceName(pieces_++);
        glNewList(piece, GL_COMPILE);
        open_ = true;
        steps_.push_back({piece, kListCalled});
    }

    // What the driver sorts of a list called that draws nothing.
    static inline const uint64_t kListCalled = SortedBytes({.Lists = 1});

    SceneLists& cache_;
    std::vector<PaintStep>& steps_;
    size_t pieces_ = 0;
    bool ready_ = false;
    bool open_ = false;
    int exceptions_ = std::uncaught_exceptions();
};

// The drawing lists of the keys, as list 3 calls them.
std::vector<MeshLists> DrawingLists(SceneLists& cache, const std::vector<MeshListKeys>& keys) {
    std::vector<MeshLists> lists(keys.size());
    auto drawing = [&](const std::optional<uint64_t>& key) -> MeshCall {
        const KeptList* kept = key ? cache.Kept(*key) : nullptr;
        return {.List = kept ? kept->Draw : 0, .Kept = kept};
    };
    for (size_t m = 0; m < keys.size(); ++m) {
        lists[m].Pass[0] = drawing(keys[m].Pass[0]);
        lists[m].Pass[1] = drawing(keys[m].Pass[1]);
        lists[m].Marks = drawing(keys[m].Marks);
    }
    return lists;
}

// Whether any corner of box can lie inside the pick volume: false when all
// eight corners lie beyond one side of it, through clip (the projection,
// with the pick's, times the modelview). A small margin keeps OpenGL's own
// rounding on the safe side.
bool MeetsPickVolume(const SceneBox& box, const Matrix4& clip) {
    if (box.Empty) return false;
    int beyond[4] = {0, 0, 0, 0};  // x > w, x < -w, y > w, y < -w
    for (int corner = 0; corner < 8; ++corner) {
        const double x = corner & 1 ? box.Max.X : box.Min.X;
        const double y = corner & 2 ? box.Max.Y : box.Min.Y;
        const double z = corner & 4 ? box.Max.Z : box.Min.Z;
        const double cx = clip[0] * x + clip[4] * y + clip[8] * z + clip[12];
        const double cy = clip[1] * x + clip[5] * y + clip[9] * z + clip[13];
        const double cw = clip[3] * x + clip[7] * y + clip[11] * z + clip[15];
        const double margin = 1e-3 * (std::abs(cw) + std::abs(cx) + std::abs(cy)) + 1e-3;
        if (cx > cw + margin) ++beyond[0];
        if (cx < -cw - margin) ++beyond[1];
        if (cy > cw + margin) ++beyond[2];
        if (cy < -cw - margin) ++beyond[3];
    }
    for (int side : beyond)
        if (side == 8) return false;
    return true;
}

}  // namespace

void CXXX::AdvancePreviewCounters() {
    const PreviewSwitches preview = host_.Preview();
    if (preview.Rotation) {
        state_.PreviewAngle = static_cast<int16_t>(state_.PreviewAngle + 5);
        if (state_.PreviewAngle == 360) state_.PreviewAngle = 0;
    }
    if (preview.Translation) {
        state_.PreviewStep = static_cast<int16_t>(state_.PreviewStep + 2);
        if (state_.PreviewStep > 20) state_.PreviewStep = 0;
    }
    if (preview.Scale) {
        state_.PreviewScale = static_cast<int16_t>(state_.PreviewScale + 1);
        if (state_.PreviewScale > 10) state_.PreviewScale = 0;
    }
}

void CXXX::CreateCall(const SceneRoom& room) {
    Rebuild(true, room);
    // The view shows the new scene at its next repaint, asked for here
    // through the event loop: the rebuilds of one handler give one repaint.
    View().update();
}

bool CXXX::CreateCall(const SceneAsk& ask) {
    const std::optional<SceneRoom> room = RoomForScene(ask);
    if (room) CreateCall(*room);
    return room.has_value();
}

void CXXX::RebuildScene(bool checkFaces) {
    if (ListsLeftToNextBuild()) return;
    if (const std::optional<SceneRoom> room = RoomForScene({.What = SceneAsk::Build::Counted, .SameDrawing = true}))
        Rebuild(checkFaces, *room);
}

void CXXX::Rebuild(bool checkFaces, const SceneRoom& room) {
    AdvancePreviewCounters();
    ViewControl& view = View();
    ViewControl::CurrentScope scope(view);
    if (scope.Ready())
        BuildScene(checkFaces, room);
    else
        view.DeferToPaint([this, room] { BuildScene(true, room); });
}

void CXXX::BuildScene(bool checkFaces, const SceneRoom& room) {
    // What an earlier change left to the next build is spent here, whatever
    // the build's path, once the lists are compiled: a want of memory before
    // leaves it to the build after.
    const bool left = leftToNextBuild_;
    ViewControl& view = View();
    const SceneInputs in = host_.GatherSceneInputs(view);
    wholeBuilt_ = WholeModelBuild;
    noSceneTold_ = false;
    if (WholeModelBuild) {
        shownOverlay_ = 0;
        SceneWriter w(view.Painter(), true);
        CompileWholeScene(w, in, view.Quadric());
        leftToNextBuild_ = false;
        shownOverlay_ = OverlayListBytes(state_, state_.ToolWindow);
        return;
    }
    // A build that compiles a list nothing counted is told as a fault: one
    // given its room as compiling no kept list that compiles one in the
    // context of the lists it keeps, and one given its room as counted by
    // its command that compiles lists an earlier change left to it, or
    // those of a context made anew since (what an earlier change left is
    // counted in the room of the next build, RoomForScene).
    const bool keptBefore = lists_->SameContext(view.ContextSerial());
    if (!lists_->SameContext(view.ContextSerial())) {
        lists_->Forget();
        lists_->SetContext(view.ContextSerial());
    }
    const int64_t madeBefore = lists_->Made();
    std::vector<MeshListKeys> keys = PrepareMeshLists(*lists_, in, view.Painter(), checkFaces);
    leftToNextBuild_ = false;
    if (room.CompilesNoList() && keptBefore && lists_->Made() != madeBefore)
        ui::TellProgramFault(ui::ProgramFault::Scene, "a build given its room as compiling no kept list compiled",
                             lists_->Made() - madeBefore);
    if (room.What() == SceneAsk::Build::Counted && (left || !keptBefore) && lists_->Made() != madeBefore)
        ui::TellProgramFault(ui::ProgramFault::Scene,
                             "a build given its room as counted by its command compiled lists an earlier change "
                             "left to it or a context made anew lacks, which nothing counted",
                             lists_->Made() - madeBefore);
    const std::vector<MeshLists> drawing = DrawingLists(*lists_, keys);
    // List 3 and its pieces let go of what they drew before they are
    // compiled anew: the overlay they held (the engine glows' cones, some
    // megabytes) is replaced in place rather than held twice.
    shownOverlay_ = 0;
    glNewList(kSceneList, GL_COMPILE);
    glEndList();
    lists_->EmptyPieces();
    {
        SceneWriter w(view.Painter(), false);
        const ListCompile compiling(kSceneList, KeepHalfList{});
        KeptScene(w, in, drawing, view.Quadric());
    }
    // The same again as the paint's steps (PaintKeptScene).
    {
        size_t calls = 0;
        for (const MeshLists& mesh : drawing)
            calls += (mesh.Pass[0] ? 1 : 0) + (mesh.Pass[1] ? 1 : 0) + (mesh.Marks ? 1 : 0);
        PaintPieces pieces(*lists_, calls);
        if (pieces.Ready()) {
            SceneWriter w(view.Painter(), false);
            w.WriteInPieces(&pieces);
            KeptScene(w, in, drawing, view.Quadric());
        }
    }
    lists_->SetScene(std::move(keys));
    lists_->EndBuild(in.textured);
    shownOverlay_ = OverlayListBytes(state_, state_.ToolWindow);
    NoteKindBuilt(in);
}

SceneInputs CXXX::GatherInputs(ViewControl& view, const std::optional<CurrentGeometry>& current) {
    SceneInputs in = host_.GatherSceneInputs(view);
    if (current) {
        in.currentMesh = current->Mesh.Mesh;
        in.currentFace = current->Face;
        in.currentVertex = current->Corner;
    }
    return in;
}

uint64_t CXXX::SceneNeed(const ViewModes& modes, const std::optional<CurrentGeometry>& current,
                         const std::vector<int32_t>& redrawn, bool moved) {
    ViewControl& view = View();
    // The whole build, and the first build in a context, compile every list,
    // and no frame drew any of them before.
    const bool kept = !WholeModelBuild && lists_->SameContext(view.ContextSerial());
    // The modes counted stand in the state while the inputs are gathered
    // and the lists named, and the state's own are put back whatever ends
    // the count.
    struct PutBack {
        State& state;
        ViewModes modes;
        ~PutBack() { modes.SetIn(state); }
    } putBack{state_, ViewModes::Of(state_)};
    modes.SetIn(state_);
    const SceneInputs in = GatherInputs(view, current);
    SceneCounts counts;
    SceneLists none;
    SceneLists& cache = kept ? *lists_ : none;
    struct ClearUsed {
        SceneLists& cache;
        ~ClearUsed() { cache.ClearUsed(); }
    } clearUsed{cache};
    const NamedLists named = NameMeshLists(cache, in, true);
    for (const MissingList& list : named.missing) CountList(counts, in, list.mesh, list.list);
    // The lists of the meshes the change will redraw are compiled anew in
    // place of those named now. The build lets the old ones go before it
    // compiles (PrepareMeshLists). What the lists it lets go of held is no
    // room (view/scene_need.h), but for one case: a list of the same faces moved holds
    // as much as the one it replaces, in pieces of the same sizes, which
    // take the memory the old one let go of (a move of every mesh of the
    // generated model of 100,000 faces, 50 lists of 10.7 MB compiled anew,
    // grew the process by 0.04 MB): each such list's is counted as let go
    // of, where the faces only move. Else (a texture assigned) the old
    // lists' memory is no room: lists of other pieces do not fit in the old
    // ones' (a level's lists in place of another's, of the same faces and
    // more, grew the process by their whole size); nor is a list a mesh the
    // change leaves calls too, which stays.
    std::vector<bool> redraws(named.keys.size(), false);
    for (const int32_t mesh : redrawn)
        if (mesh >= 0 && static_cast<size_t>(mesh) < redraws.size()) redraws[static_cast<size_t>(mesh)] = true;
    const auto listsOf = [](const MeshListKeys& keys) {
        return std::array<std::optional<uint64_t>, 3>{keys.Pass[0], keys.Pass[1], keys.Marks};
    };
    std::vector<uint64_t> stays;
    for (size_t m = 0; m < named.keys.size(); ++m)
        if (!redraws[m])
            for (const std::optional<uint64_t>& key : listsOf(named.keys[m]))
                if (key) stays.push_back(*key);
    std::sort(stays.begin(), stays.end());
    std::vector<uint64_t> replaced;
    uint64_t replacedBytes = 0;
    for (size_t m = 0; m < named.keys.size(); ++m) {
        if (!redraws[m] || !LodOf(in, m)) continue;
        const auto lists = listsOf(named.keys[m]);
        for (int list = 0; list < 3; ++list) {
            const KeptList* kept = lists[list] ? cache.Kept(*lists[list]) : nullptr;
            if (!kept) continue;
            SceneCounts one;
            CountList(one, in, m, list);
            CountList(counts, in, m, list);
            const uint64_t key = *lists[list];
            if (!moved || kept->Textured != in.textured || SceneListBytes(one) != kept->Bytes ||
                std::binary_search(stays.begin(), stays.end(), key) ||
                std::find(replaced.begin(), replaced.end(), key) != replaced.end())
                continue;
            replaced.push_back(key);
            replacedBytes += kept->Bytes;
        }
    }
    counts.ReplacedBytes = replacedBytes;
    counts.LetGoBytes = cache.BytesUnnamed(in.textured);
    // The first paint draws every list the scene calls (meshes alike share
    // a list, and each calls it), counted at its most: whatever the frame
    // before left the driver holding, each batch may go to a new place.
    SceneCounts painted;
    CountCalledLists(painted, in, named.keys);
    counts.Paint = PaintOf(painted);
    lastNeed_ = SceneBuildBytes(counts);
    return lastNeed_;
}

CXXX::KeptListsUse CXXX::UseOfKeptLists(bool checkFaces, const std::optional<CurrentGeometry>& current) {
    ViewControl& view = View();
    if (WholeModelBuild || !lists_->SameContext(view.ContextSerial())) return {.Compiles = true, .LetsGo = true};
    const SceneInputs in = GatherInputs(view, current);
    struct ClearUsed {
        SceneLists& cache;
        ~ClearUsed() { cache.ClearUsed(); }
    } clearUsed{*lists_};
    const bool compiles = !NameMeshLists(*lists_, in, checkFaces).missing.empty();
    return {.Compiles = compiles, .LetsGo = lists_->BytesUnnamed(in.textured) != 0};
}

bool CXXX::SceneCompilesNoList(const std::optional<CurrentGeometry>& current) {
    if (leftToNextBuild_) return false;
    const KeptListsUse use = UseOfKeptLists(true, current);
    return !use.Compiles && !use.LetsGo;
}

void CXXX::SceneChangedWithoutBuild() {
    if (!leftToNextBuild_ && UseOfKeptLists(false).Compiles) leftToNextBuild_ = true;
}

bool CXXX::ListsLeftToNextBuild() { return leftToNextBuild_ || !lists_->SameContext(View().ContextSerial()); }

void CXXX::ReplayPickScene() {
    ViewControl& view = View();
    // Nothing built in this context yet: there is no scene to pick in.
    if (!lists_->SameContext(view.ContextSerial())) return;
    const SceneInputs in = host_.GatherSceneInputs(view);
    Matrix4 projection, modelview;
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    const Matrix4 clip = Multiply(projection, modelview);

    // The pick program beside a kept list, recorded now when missing; none
    // for faces or marks wholly outside the pick volume, which can give no
    // hit (a point is hit by its place whatever its size; always: moved by
    // the preview). A recording cut short by a want of memory is not kept.
    auto pickList = [&](const std::optional<uint64_t>& key, bool always, auto&& compile) -> MeshCall {
        KeptList* kept = key ? lists_->Kept(*key) : nullptr;
        if (!kept || (!always && !MeetsPickVolume(kept->Box, clip))) return {};
        if (!kept->Pick) {
            auto program = std::make_unique<PickProgram>();
            SceneWriter w(view.Painter(), true, program.get());
            compile(w);
            lists_->KeepPick(*kept, std::move(program));
        }
        return {.Program = kept->Pick.get()};
    };
    const std::vector<MeshListKeys>& keys = lists_->Scene();
    std::vector<MeshLists> lists(keys.size());
    for (size_t m = 0; m < keys.size() && m < in.s.Meshes.size(); ++m) {
        if (!LodOf(in, m)) continue;
        const bool moved = Previewed(in, m);
        const MeshListKeys& mesh = keys[m];
        lists[m].Pass[0] = pickList(mesh.Pass[0], moved, [&](SceneWriter& w) { FirstPassFaces(w, in, m); });
        lists[m].Pass[1] =
            pickList(mesh.Pass[1], moved, [&](SceneWriter& w) { SecondPassFaces(w, in, m, mesh.Carried); });
        // The preview does not move the marks.
        lists[m].Marks = pickList(mesh.Marks, false, [&](SceneWriter& w) { SelectedMeshMarks(w, in, m); });
    }
    PickProgram scene;
    SceneWriter w(view.Painter(), true, &scene);
    KeptScene(w, in, lists, view.Quadric());
    scene.Replay();
}

bool CXXX::PaintKeptScene() {
    ViewControl& view = View();
    if (!view.Selecting()) paintWaits_ = 0;
    if (wholeBuilt_ || !lists_->SameContext(view.ContextSerial()) || lists_->PaintSteps().empty()) return false;
    // A hardware driver keeps no batch for the context: there a wait would
    // only stall the frame.
    const bool waits = view.SoftwareRenderer();
    const uint64_t batch = PaintBatchBytes();
    uint64_t sorted = 0;  // since the last wait
    const auto wait = [&] {
        glFinish();
        ++paintWaits_;
        sorted = 0;
    };
    for (const PaintStep& step : lists_->PaintSteps()) {
        if (waits && sorted > 0 && sorted + step.Sorted > batch) wait();
        glCallList(step.List);
        sorted += step.Sorted;
    }
    // The next frame finds the driver idle.
    if (waits && sorted > 0) wait();
    return true;
}

void CXXX::DropSceneLists() {
    // What was left to the next build goes with the lists: that build
    // compiles every list, which the command that dropped them counted.
    leftToNextBuild_ = false;
    ViewControl& view = View();
    ViewControl::CurrentScope scope(view);
    if (scope.Ready() && lists_->SameContext(view.ContextSerial()))
        lists_->Free();
    else
        lists_->Forget();
}

int64_t CXXX::SceneListsMade() const { return lists_->Made(); }

size_t CXXX::SceneListsKept() const { return lists_->ListCount(); }

int64_t CXXX::PickListsMade() const { return lists_->PicksMade(); }

size_t CXXX::TakeSceneListsAtPeak() { return lists_->TakePeakListCount(); }

}  // namespace mirvak
