// What the windows hold of what they show: the view's display lists and
// textures, the rows of the tool windows' lists, and what the graphics
// driver takes to paint; with the allocator's share of the pieces. The one
// table the commands' estimates (model/staged_model.h: StagedModelBytes,
// ShownBytes, RedrawBytes; the tools' through them), the view's own
// (view/scene_need.h: SceneListBytes, SceneBuildBytes), the rows a refresh
// writes (panels/panel_rows.h: RowsWrittenBytes) and a texture page's keyed
// view texture (texture/gui/tint_pages.cpp) read alike.
//
// Each figure is a function: its value, and how and where it was measured,
// are in view_lists.cpp beside it, so that a figure measured again
// rebuilds that file alone. The bytes each gives are below.
#pragma once

#include <cstdint>

namespace mirvak {

// ---------------------------------------------------------------- lists

// Per list compiled.
int64_t ListBytes();
// Per face drawn into a list, in each pass that draws it: as wire, and
// textured; per change of texture from one face to the next in a list drawn
// textured.
int64_t ListBytesPerWireFace();
int64_t ListBytesPerTexturedFace();
int64_t ListBytesPerTextureChange();
// Per point or line end of a selected mesh's marks; the plain marks (the
// vertex level textured) keep no colour of each.
int64_t ListBytesPerMarkVertex();
int64_t ListBytesPerPlainMarkVertex();
// What a build gathers of one list's marks at once, per point or line end.
int64_t GatheredBytesPerMarkVertex();
// Per build: what it reads from the windows and names.
int64_t BuildBytes();

// ---------------------------------------------------------------- new meshes

// What the windows hold of a mesh a command brings beside its lists' faces,
// drawn as wire and drawn textured.
int64_t NewMeshBytesWire();
int64_t NewMeshBytesTextured();
// What the windows hold of a face a command brings beside its triangles in
// the lists.
int64_t NewFaceBytes();

// ---------------------------------------------------------------- rows

// Per row of a tool window's list, its text apart where the string cannot
// hold it itself.
int64_t ListBytesPerRow();

// ---------------------------------------------------------------- textures

// What the windows hold of a texture once they show it, per pixel of its
// picture beside the staged picture (also what a texture page counts for a
// keyed view texture made anew), and per texture besides its pixels.
int64_t ShownBytesPerPixel();
int64_t ShownBytesPerTexture();
// The texture window's preview of the texture it shows, per pixel.
int64_t PreviewBytesPerPixel();

// ---------------------------------------------------------------- the allocator

// bytes with what the allocator keeps beside the pieces an estimate counts.
// Each estimate takes it once over the pieces it counts: the records
// (StagedModelBytes), what the windows hold of them (ShownBytes) and a
// build's lists (SceneBuildBytes); not over the paint.
uint64_t WithAllocatorShare(uint64_t bytes);

// ---------------------------------------------------------------- redraws

// What the view takes beyond what it holds to draw anew a mesh a command
// changed in place: per mesh, per face more that draws no more triangles,
// and per such face of a mesh whose marks the face level draws.
int64_t RedrawBytesPerMesh();
int64_t RedrawBytesPerFace();
int64_t RedrawBytesPerMarkedFace();

// ---------------------------------------------------------------- the paint

// The graphics driver's working memory for the first frame after a command,
// beside the lists: per face drawn as wire, per point or line end of the
// marks, per list called, at most PaintWireMost() of what it draws as wire;
// per face drawn textured in each pass and per change of texture, at most
// PaintTexturedMost() of that.
int64_t PaintBytesPerWireFace();
int64_t PaintBytesPerMarkVertex();
int64_t PaintBytesPerList();
int64_t PaintWireMost();
int64_t PaintBytesPerTexturedFace();
int64_t PaintBytesPerTextureChange();
int64_t PaintTexturedMost();
// The most the first paint after a command is counted, whatever it draws
// (a frame of the view is counted up to FrameBytesMost(), below).
int64_t PaintBytesMost();
// What the first frame that draws a command's new meshes takes beyond what
// their faces, changes of texture and lists are counted, at least: as wire,
// and textured.
int64_t PaintBytesFirstWire();
int64_t PaintBytesFirstTextured();

// What the paint of a scene draws, and what it takes.
struct PaintCounts {
    int64_t Lists = 0;  // the lists of faces and marks it calls
    int64_t WireFaces = 0;
    int64_t TexturedFaces = 0;  // in each pass
    int64_t TextureChanges = 0;
    int64_t MarkVertices = 0;

    PaintCounts& operator+=(const PaintCounts& more);
    friend bool operator==(const PaintCounts&, const PaintCounts&) = default;
};

// The driver's working memory for the first paint after a command of those
// counts: what it draws as wire (faces, marks, the lists it calls) at most
// PaintWireMost(), what it draws textured at most PaintTexturedMost(),
// together at most PaintBytesMost().
uint64_t PaintBytes(const PaintCounts& counts);

// ---------------------------------------------------------------- a frame of the view

// The working memory of the first frame of the running view after a change
// of what it shows, at its most: per face drawn as wire, per point or line
// end of the marks, per face drawn textured in each pass, and per change of
// texture and list called (the drawing state stored anew); the changes of
// texture one batch of the driver holds at most, and the most the driver
// keeps of a frame.
int64_t FrameBytesPerWireFace();
int64_t FrameBytesPerMarkVertex();
int64_t FrameBytesPerTexturedFace();
int64_t FrameBytesPerTextureChange();
int64_t FrameChangesMost();
int64_t FrameBytesMost();

// The working memory of the first frame of the view of those counts, at its
// most: every list called and at most FrameChangesMost() changes of texture
// a state (FrameBytesPerTextureChange()), each face and mark its records,
// together at most FrameBytesMost().
uint64_t FrameBytes(const PaintCounts& counts);

}  // namespace mirvak
