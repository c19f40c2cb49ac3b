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

#include "model/heap_bytes.h"
#include "model/paint_counts.h"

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
// Per list drawn textured that a move compiles anew in place of the list of
// the same faces before it: what it holds beyond the memory the old one let
// go of, at most (never more than the list itself).
int64_t MovedListBytesTextured();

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
// The geometry window's preview of a bitmap it reads anew, per pixel.
int64_t BitmapPreviewBytesPerPixel();

// ---------------------------------------------------------------- a tool's run

// What a run of the vertex normals from the menu takes beside their scratch
// and the view's redraw, whatever the model's size, beyond what the program
// leaves the windows while a command works (kWorkReserve): the
// "Processing" window, the windows composed again under it and the steps
// after them.
uint64_t VertexNormalsRunBytes();

// ---------------------------------------------------------------- the allocator

// Its rows, a block's header and rounding (HeapBytes, HeapBlockBytes,
// HeapBytesPerPiece) and its share over the pieces (WithAllocatorShare),
// are in model/heap_bytes.h.

// ---------------------------------------------------------------- redraws

// What the view takes beyond what it holds to draw anew a mesh a command
// changed in place: per mesh, per face more that draws no more triangles,
// and per such face of a mesh whose marks the face level draws.
int64_t RedrawBytesPerMesh();
int64_t RedrawBytesPerFace();
int64_t RedrawBytesPerMarkedFace();

// ---------------------------------------------------------------- the paint

// What the paint of a scene draws, counted: PaintCounts (model/paint_counts.h).

// What the first frame that draws a command's new meshes takes beyond what
// FrameBytes (below) counts of them, at least: as wire, and textured.
int64_t PaintBytesFirstWire();
int64_t PaintBytesFirstTextured();

// ---------------------------------------------------------------- a frame of the view

// What the graphics driver keeps of a frame it sorts before it draws it:
// per face drawn as wire, per point or line end of the marks, per face
// drawn textured in each pass, per list called (its drawing states: a list
// of marks two) and per change of texture (the drawing state stored anew).
int64_t FrameBytesPerWireFace();
int64_t FrameBytesPerMarkVertex();
int64_t FrameBytesPerTexturedFace();
int64_t FrameBytesPerList();
int64_t FrameBytesPerTextureChange();

// What the driver sorts of a paint of those counts: every list called its
// states, every change of texture a state, each face and mark its records.
uint64_t SortedBytes(const PaintCounts& counts);

// What the paint lets the driver sort between two waits for it
// (view/gui/scene_lists.h), as SortedBytes estimates it: the most a frame
// holds of the driver's working memory at once, one batch.
uint64_t PaintBatchBytes();
// What a piece of a drawing list sorts at most, as SortedBytes estimates it
// (view/gui/scene_lists.h: KeptList), and a piece of list 3 before an engine
// glow's cones: a quarter of PaintBatchBytes.
uint64_t PaintPieceBytes();
// What the driver makes once a context, the first time it draws a kind of
// drawing (its programs for the frame's states, view/gui/drawing_kinds.h),
// beside a frame's batch: what a build of a kind new to the view's context
// counts beside its frame (CXXX::ProgramNeed).
int64_t FrameProgramBytes();

// What the driver holds of list 3's own drawing of the engine glows (their
// cones, in the engine glow window's overlay), compiled into list 3 and again
// into the paint's pieces, once painted: the first glow (with the driver's
// programs for their drawing), and each after it.
int64_t GlowOverlayBytesFirst();
int64_t GlowOverlayBytesEach();
// What list 3 and the paint's pieces compiled anew with one glow more take
// at their most beyond what they hold after, for each glow they draw: the
// driver's buffers of the lists it lets go of are not all given back before
// it fills those of the new ones.
int64_t GlowOverlayRecompileBytesPerGlow();
// What the driver sorts of one glow's cones in a frame: the paint's steps
// end a piece of list 3 before the cones that would make it sort more than
// PaintPieceBytes, and wait between the batches.
int64_t FrameBytesPerGlow();

// The working memory of the first frame of the view of those counts, after
// a change of what it shows or a command, at its most: what the driver
// sorts of it, at most one batch (PaintBatchBytes()).
uint64_t FrameBytes(const PaintCounts& counts);

}  // namespace mirvak
