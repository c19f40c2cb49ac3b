// The figures of the table of what the windows hold (model/view_lists.h),
// each beside how it was measured, and the paint's and a frame's bytes of
// what they draw.
//
// Every figure was measured on the software rasteriser (Mesa's llvmpipe),
// whose lists, textures and working memory live in the process as a
// hardware driver's copies do in system memory, in the running editor
// (bench/gui/bench_command_memory.cpp: BM_CommandMemory for the commands,
// BM_ViewChangeMemory for the changes of what the view shows), and each is
// rounded up from what was measured. Where two measurements counted
// different things, they are rows of their own: a list holds a face's
// triangles, and a command's new mesh holds besides them the records the
// view makes of it, which a list compiled again for a mesh it knows does not
// take anew.
//
// What the figures are held to: with the reserve the room keeps beside
// every need (kMemoryReserve, util/memory_room.h), open, the merge and the
// imports keep within half as much again of the peak the process reaches
// with its free memory given back, and never below it, and so does every
// change of what the view shows. bench/gui/bench_command_memory.cpp reports
// an error for a case beyond either at full size;
// tests/core/memory_estimate_test.cpp holds the core's part of the need (the
// file, the records, the pictures) to the same; and
// tests/gui/view_lists_memory_test.cpp holds the view's lists, row by row,
// and its first frame to what they take in the running editor's heap.
#include "model/view_lists.h"

#include <algorithm>

namespace mirvak {

// ---------------------------------------------------------------- lists

// Per list compiled: the list's records, its display list's first block
// and the driver's smallest allocations beside it.
int64_t ListBytes() { return 1024; }
// Per face drawn into a list, in each pass that draws it: its triangles
// (one or two) with their edge flags as wire, with their texture
// coordinates and normals textured; per change of texture from one face to
// the next in a list drawn textured, the binding, the state the driver
// saves with it and the run of triangles it ends. Measured as what the
// heap holds once a build has compiled the lists, each row in a build where
// it is most of the lists (tests/gui/view_lists_memory_test.cpp, a model of
// 45,000 faces): 30,000 faces as wire 5.05 MB, some 130 bytes a face with
// the driver's list blocks, which grow a MiB at a time; 60,000 faces
// textured in one texture 7.7 MB, 110 to 125 bytes a face in each pass; the
// same in textures at random, 59,000 changes, 25.4 MB, some 280 bytes a
// change. (The changes of what the view shows on the generated model of
// 100,000 faces, measured by the process's resident growth, agree: Texture
// at the mesh level 33 MB for 133,000 faces in two passes and 132,000
// changes.)
int64_t ListBytesPerWireFace() { return 160; }
int64_t ListBytesPerTexturedFace() { return 128; }
int64_t ListBytesPerTextureChange() { return 320; }
// Per point or line end of a selected mesh's marks (a face's centre and
// normal line at the face level, a corner's point and normal line at the
// vertex level): its place and colour in the list; at the vertex level
// textured the list keeps no colour of each (the plain marks). The face
// level's marks textured (a normal line a face) took 4 to 5.6 MB for
// 133,000 line ends, the vertex level's with every face selected 17 to 20
// MB as wire for 800,000 points and line ends in place of the face level's
// 200,000, 11 to 15 MB textured.
int64_t ListBytesPerMarkVertex() { return 32; }
int64_t ListBytesPerPlainMarkVertex() { return 24; }
// What a build gathers of one list's marks at once, per point or line end:
// the mark, with the room its growing list takes at most.
int64_t GatheredBytesPerMarkVertex() { return 64; }
// Per build: what it reads from the windows and names (the inputs, the
// keys of each mesh's lists, list 3 and the paint's steps).
int64_t BuildBytes() { return int64_t{512} << 10; }

// ---------------------------------------------------------------- new meshes

// What the windows hold of a mesh a command brings, beside its lists'
// faces: the records of its lists (one per pass) with the driver's
// smallest allocations of each, its part of the scene list that calls
// them, its faces' fingerprints and texture names, and its meshlist row.
// Measured by an import of many meshes of a triangle each over one of a
// mesh of as many triangles: some 0.8 KB a mesh drawn as wire, 11.2 KB
// drawn textured.
int64_t NewMeshBytesWire() { return 896; }
int64_t NewMeshBytesTextured() { return 12288; }
// What the windows hold of a face a command brings beside its triangles in
// the lists: its share of the face list's rows while its mesh is the
// current one, and the rounding of a new list's vertex buffers, which a
// list compiled again of faces the view knows does not take anew. The
// imports of 200,000 triangles and of 200,000 quads in one mesh keep within
// their estimates with it. (A row of a list in full is ListBytesPerRow,
// below, as a refresh that writes the rows counts it.)
int64_t NewFaceBytes() { return 32; }

// ---------------------------------------------------------------- rows

// Per row of a tool window's list (a face, a corner's value, a hardpoint):
// its string (32 bytes), the list's selection, check mark and item data
// beside it (6, ui::ListBox), and the view's place of the row as it lays
// the list out, in a list grown by doubling (up to 8); its text, where the
// string cannot hold that itself, is counted apart, in the block its
// making leaves (panels/panel_rows.h: 96 bytes a row of a vertex list in
// all). Measured with the rows a selection's refreshers write on the
// generated model of 100,000 faces (BM_ViewChangeMemory): every face of
// the 50 meshes selected at the face level (Shift+End in facelist), the
// eight vertex lists of 244,600 corners and the scene build took 144 MB as
// wire and 167 MB textured, counted 189 MB; with the face list's 66,700
// rows besides (Shift+End in meshlist) 151 MB, counted 192 MB.
int64_t ListBytesPerRow() { return 48; }

// ---------------------------------------------------------------- textures

// What the windows hold of a texture once they show it, per pixel of its
// picture, beside the staged picture itself: the view's own decode of the
// bitmap (1 byte), its 32-bit picture (4), the 32-bit pixels its two view
// textures are made from (4, shared while no colour key is on), and the
// graphics driver's copy of each of the two textures (8: the software
// rasteriser keeps them in the process, as a hardware driver keeps a copy
// in system memory beside the card's); one more for what the allocator and
// the driver keep beside them. Measured on the software rasteriser: 18.1
// bytes a pixel with the staged picture. A texture page that makes a
// texture's keyed view texture anew (texture/gui/tint_pages.cpp) counts it
// at as much a pixel, the most it can take: of those parts only the keyed
// pixels and the driver's copy of them are made anew.
int64_t ShownBytesPerPixel() { return 18; }
// Per texture shown besides its pixels: the driver's texture objects and
// their smallest allocations, the view's records of them (some 23 KB
// measured).
int64_t ShownBytesPerTexture() { return int64_t{32} << 10; }
// The texture window's preview of the texture it shows: its picture and
// the copy scaled to the preview's size, per pixel.
int64_t PreviewBytesPerPixel() { return 8; }

// ---------------------------------------------------------------- the allocator

// What the allocator keeps beside the pieces an estimate counts, an eighth
// of them more: the room the work frees as it goes that the next pieces
// cannot take (a long-running process reaches up to a sixth more than a
// fresh one for the same work), and the small pieces around them. Each
// estimate takes it once over the pieces it counts: the records
// (StagedModelBytes), what the windows hold of them (ShownBytes) and a
// build's lists (SceneBuildBytes); not over the paint, whose figures were
// measured whole.
uint64_t WithAllocatorShare(uint64_t bytes) { return bytes + bytes / 8; }

// ---------------------------------------------------------------- redraws

// What the view takes beyond what it holds to draw anew a mesh a command
// changed in place (a tool): a redraw lets a changed mesh's old lists go
// before it compiles the new ones (view/gui/scene_builder.cpp), so it
// takes the records the view makes anew for the mesh (its texture names,
// its lists' records) before it lets the old ones go, some 1.5 KB a mesh
// of the generated model, measured by Tri2Quad; per face more that draws
// no more triangles (a quad split into two) some 30 bytes more in the
// lists, with the driver's rounding of its vertex buffers; at the face
// level a selected mesh's face some 250 bytes more: its marks (the centre
// point and normal line, gathered before they are compiled) and its row in
// the face list, whose rows are made anew while the old ones are held.
// Measured by Quad2Tri on the generated model of 1,000,000 faces.
int64_t RedrawBytesPerMesh() { return 1536; }
int64_t RedrawBytesPerFace() { return 64; }
int64_t RedrawBytesPerMarkedFace() { return 256; }

// ---------------------------------------------------------------- the paint

// The graphics driver's working memory for the first frame after a change,
// beside the lists: the software rasteriser sorts each primitive of a
// frame into the tiles it covers before it draws them, and holds the
// sorted frame (in several parts once it is large) until they are drawn,
// and lets it go after each frame; the heap keeps it free for the next
// frame (a frame of a scene it drew before takes nothing more of the
// system: Tri2Quad on the generated model of 100,000 faces peaked at 0.06
// MB with its paint, Low Level at the face level 0.05 MB). A command counts
// what the frame draws of what it brings (PaintBytes); a change of what the
// view shows counts the frame of its scene whole (FrameBytes, below)
// against a room read with what the heap keeps free given back to the
// system (AvailableMemory, util/memory_room.h). Measured by
// the first paint after open and the imports beyond their scene build,
// less the windows' own (a project of 20 faces, 7.7 MB):
//  - as wire, each edge a line across its tiles: 9 MB for the 6,700 faces
//    of the generated model of 10,000 faces, 47 to 74 MB for the 67,000 of
//    100,000 faces, 60 MB for 200,000 triangles of one mesh and 77 to 114
//    MB for 200,000 quads, from run to run: some 1.3 KB a face at first,
//    growing ever more slowly, counted 2 KB a face (a list called 1 KB) up
//    to PaintWireMost; a point or line end of the marks far less: the
//    face level's 200,000 of the generated model of 100,000 faces took
//    18.5 MB, the vertex level's 800,000 with every face selected 23 MB;
//  - filled and textured, little a face but the state saved at each change
//    of texture: 26 MB for the 6,700 faces of 10,000 with ten textures (in
//    two passes, 13,000 changes), 26 to 31 MB for 67,000 faces with ten or
//    a hundred: some 2 KB a change in each pass at first, up to
//    PaintTexturedMost.
// After a change of what the view shows the first paint took up to 61 MB
// beyond the build (Wireframe at the face level, from texture mode: the
// faces as wire beside the marks). PaintWireMost holds all but the worst
// of those runs; there the need with the reserve kept beside it still held
// the whole peak.
int64_t PaintBytesPerWireFace() { return 2048; }
int64_t PaintBytesPerMarkVertex() { return 128; }
int64_t PaintBytesPerList() { return 1024; }
int64_t PaintWireMost() { return int64_t{104} << 20; }
int64_t PaintBytesPerTexturedFace() { return 128; }
int64_t PaintBytesPerTextureChange() { return 2048; }
int64_t PaintTexturedMost() { return int64_t{48} << 20; }
// The most the first paint after a command is counted, whatever it draws
// (a frame of the view is counted up to FrameBytesMost, below).
int64_t PaintBytesMost() { return PaintWireMost(); }
// What the first frame that draws a command's new meshes takes beyond what
// their faces, changes of texture and lists are counted above, at least:
// the figures above were measured on many faces, and a frame of a few
// hundred takes more a face than they count. Measured with the process's
// free memory given back first (bench/gui/bench_command_memory.cpp, its
// smoke run's sizes): open of the generated model of 500 faces (ten
// bitmaps of 8 x 8), after a project of 20 faces, took 2.5 MB more than
// open of one of 20 faces as wire, counted 0.7 MB by the figures above;
// 5.6 MB textured, counted 1.5 MB. (A change of what the view shows counts
// none: the frame of the scene shown before drew as much.)
int64_t PaintBytesFirstWire() { return int64_t{2} << 20; }
int64_t PaintBytesFirstTextured() { return int64_t{5} << 20; }

PaintCounts& PaintCounts::operator+=(const PaintCounts& more) {
    Lists += more.Lists;
    WireFaces += more.WireFaces;
    TexturedFaces += more.TexturedFaces;
    TextureChanges += more.TextureChanges;
    MarkVertices += more.MarkVertices;
    return *this;
}

namespace {

// The bytes of the first paint after a command of those counts at the
// given figures, as wire and textured each at most its most, together at
// most PaintBytesMost.
struct PaintFigures {
    int64_t WireFace, MarkVertex, TexturedFace, TextureChange;
};

uint64_t BytesOf(const PaintCounts& counts, const PaintFigures& figures) {
    const auto count = [](int64_t n) { return static_cast<uint64_t>(n > 0 ? n : 0); };
    const auto per = [](int64_t bytes) { return static_cast<uint64_t>(bytes); };
    const uint64_t wire = count(counts.Lists) * per(PaintBytesPerList()) +
                          count(counts.WireFaces) * per(figures.WireFace) +
                          count(counts.MarkVertices) * per(figures.MarkVertex);
    const uint64_t textured = count(counts.TexturedFaces) * per(figures.TexturedFace) +
                              count(counts.TextureChanges) * per(figures.TextureChange);
    return std::min<uint64_t>(
        std::min<uint64_t>(wire, per(PaintWireMost())) + std::min<uint64_t>(textured, per(PaintTexturedMost())),
        per(PaintBytesMost()));
}

}  // namespace

uint64_t PaintBytes(const PaintCounts& counts) {
    return BytesOf(counts, {PaintBytesPerWireFace(), PaintBytesPerMarkVertex(), PaintBytesPerTexturedFace(),
                            PaintBytesPerTextureChange()});
}

// ---------------------------------------------------------------- a frame of the view

// The working memory of the first frame of the running view after a change of
// what it shows, at its most. The software rasteriser sorts what a frame draws
// into batches (its scenes) of 64 KiB blocks: a record of each primitive in
// each tile it covers, and the whole drawing state, some 64 KiB, each time the
// state changes (a texture bound, a list called). A batch ends where it reaches
// 36 MiB, where the paint waits for the driver (every kRunsBetweenWaits runs of
// faces, view/gui/scene_lists.h) and at the end of the frame. The driver keeps
// up to four batches (three were seen held at once), each in use until a later
// batch is sorted into its place: a batch goes to the first place whose drawing
// is done, or to one made anew while all are drawing, so what a frame takes
// beyond what the driver held before is each of its batches that went to an
// empty place or a new one, and that hangs on how far the driver's drawing
// threads are behind. At its most every batch is new: the frame takes all it
// sorts, up to four batches. So a frame is counted as all it sorts (each wire
// face, mark point or line end and textured face its records, each list called
// and each change of texture a state), the changes of texture as many as one
// batch holds at most (FrameChangesMost: a paint that waits sorts its batches
// one after the other into the same place), up to four batches
// (FrameBytesMost).
//
// Measured in the running editor (tests/gui/view_lists_memory_test.cpp's model:
// the generated model of 45,000 faces, 30,000 of 50 meshes at the high LOD, two
// thirds of them quads) by the blocks a frame's batches take (what the
// allocator gives the driver in the paint, heaptrack), the same at a view of
// 160 and of 892 pixels: 30,000 faces as wire 46.9 MiB with their 50 lists, 6.8
// MiB for 3,350 faces of 5,000: some 1,580 bytes a face (430 an edge: a quad
// 1,720) and 37 KB a list; with the face level's 90,200 points and line ends of
// marks, every face selected, 90.4 MiB, and 14.6 MiB for 10,250 of 5,000 faces:
// 470 bytes a point or line end and 68 KB a list of marks (the vertex level's
// 330,000, 400 bytes each); 60,000 faces in one texture, in two passes, 29.7
// MiB, 9.4 MiB for 6,700: 400 bytes a face (a quad 480) and 72 KB a list; in
// textures at random, 59,314 changes, 3,713 MiB in batches of 36 MiB and about
// 1 MiB each, some 64 KiB a change. The first frame of that wire scene in a
// view that had drawn the model only as it was opened took 74.5 to 74.7 MB (8
// of 8 runs, four processes at once on every core and four on two; the driver's
// programs for wire drawing made in it, some 5 MB), after a paint of one of its
// meshes 69.1 MB (3 of 3), after frames of the model textured 66.1 to 66.3 MB
// (4 of 4) (the process's resident peak, its free memory given back first): two
// batches of 36 MiB into places that held little, of the three it sorts. The
// first frame of the textured scene took 34 to 39 MB (3 of 3), of two of its
// meshes 27 to 29 MB (3 of 3). The same wire frame again took 19.1 to 21 MB in
// 72 of 80 runs (a batch went where the last part of the frame before had
// been), 37 to 38 MB in 4 (one more batch, in a place made while the others
// were drawing), 3.4 to 7.1 MB in 4 (each batch where one as large had been).
// Counted: the wire scene 102 MB, the textured 108 MB, its two meshes 80 MB
// (view_lists_memory_test.cpp holds each first frame to it).
int64_t FrameBytesPerWireFace() { return 1792; }
int64_t FrameBytesPerMarkVertex() { return 512; }
int64_t FrameBytesPerTexturedFace() { return 512; }
// A change of texture, and a list called: the drawing state stored anew.
int64_t FrameBytesPerTextureChange() { return int64_t{72} << 10; }
// The changes of texture one batch holds at most: the paint waits for the
// driver once a batch reaches kRunsBetweenWaits runs of faces, and a step
// of the paint draws at most as many.
int64_t FrameChangesMost() { return 1024; }
// What four batches of 36 MiB hold, with the records of the driver's new
// places for them.
int64_t FrameBytesMost() { return int64_t{148} << 20; }

uint64_t FrameBytes(const PaintCounts& counts) {
    const auto count = [](int64_t n) { return static_cast<uint64_t>(n > 0 ? n : 0); };
    const uint64_t states = (count(counts.Lists) + std::min(count(counts.TextureChanges), count(FrameChangesMost()))) *
                            count(FrameBytesPerTextureChange());
    const uint64_t records = count(counts.WireFaces) * count(FrameBytesPerWireFace()) +
                             count(counts.MarkVertices) * count(FrameBytesPerMarkVertex()) +
                             count(counts.TexturedFaces) * count(FrameBytesPerTexturedFace());
    return std::min<uint64_t>(states + records, count(FrameBytesMost()));
}

}  // namespace mirvak
