// The figures of the table of what the windows hold (model/view_lists.h),
// each beside how it was measured, and a frame's bytes of what it draws.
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

#include "util/paint_batch.h"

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
// A list drawn textured that a move compiles anew in place of the list of
// the same faces: the driver does not give it all of the old one's memory.
// Measured by moves of every mesh at the mesh level, each after a first
// (bench/gui/bench_command_memory.cpp, BM_ViewChangeMemory, PageUp in the
// mesh X box), their 100 lists in two passes compiled anew: on the
// generated model of 30,000, 100,000 and 1,000,000 faces textured they took
// 19.0, 18.0 to 21.7 and 22.1 to 26.5 MB, where a paint of the same scene
// alone takes 16.5, 15.0 and 18.2 to 18.5 MB; as wire, 50 lists, 8.9 to 9.1
// MB of 100,000 faces and 11.6 MB of 1,000,000 with a paint of 8.6 and 11.3
// MB. Beyond the batch and the build's own records the move counts (17.4
// MB), up to 9.1 MB: some 91 KB a list.
int64_t MovedListBytesTextured() { return int64_t{128} << 10; }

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
// making leaves (panels/panel_rows.h: RowsWrittenBytes, with
// HeapBlockBytes). Measured with the rows a selection's refreshers write on
// the generated model of 100,000 faces (BM_ViewChangeMemory): every face of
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
// The geometry window's preview of a bitmap of the folder it reads anew:
// the file's bytes (1), their decode (1), its 32-bit picture (4) and what the
// preview draws of it. Measured with the process's free memory given back
// first: 9.15 bytes a pixel at 1,024 x 1,024, 7.25 at 2,048 x 2,048.
int64_t BitmapPreviewBytesPerPixel() { return 10; }

// ---------------------------------------------------------------- a tool's run

// What a run of the vertex normals from the menu takes beside their scratch
// and the view's redraw, whatever the model's size, beyond what the program
// leaves the windows while a command works (kWorkReserve,
// util/memory_room.h): the "Processing" window shown and painted while they
// work, with the main window composed again under it (each time, the
// working memory a frame of the view lets go once drawn is taken again,
// some 15 MB in the running editor whatever the scene), and the steps after
// them. Measured through the menu on the generated model of 10,000 and of
// 100,000 faces with glibc's free memory given back first
// (bench/gui/bench_command_memory.cpp: as the room, read with the heap's
// free memory given back, leaves it): 14.4 and 16.1 MB beyond the scratch
// and the redraw, of which kWorkReserve holds 8.4 (7.7 MB more, rounded
// up with room for what runs apart take more); on 600,000 and
// 1,000,000 faces the windows took their memory from what the scratch let
// go (2 MB beyond the scratch, and less).
uint64_t VertexNormalsRunBytes() { return uint64_t{10} << 20; }

// ---------------------------------------------------------------- the allocator

// glibc's heap: a block below its first threshold for blocks of their own
// comes from its heap, an 8-byte header, 16-byte steps, 32 bytes at least;
// a larger one may be a mapping of its own, in whole pages, with its
// headers and the rounding of its size within 48 bytes.
namespace {

constexpr uint64_t kHeapHeader = 8;
constexpr uint64_t kHeapStep = 16;
constexpr uint64_t kHeapLeast = 32;
constexpr uint64_t kOwnBlock = uint64_t{128} << 10;
constexpr uint64_t kOwnBlockHeaders = 48;
constexpr uint64_t kPage = 4096;

}  // namespace

uint64_t HeapBlockBytes(uint64_t bytes) {
    const uint64_t block = (bytes + kHeapHeader + kHeapStep - 1) / kHeapStep * kHeapStep;
    return block < kHeapLeast ? kHeapLeast : block;
}

uint64_t HeapBytes(uint64_t bytes) {
    // A block cut from a free one may take the rest of it as well, when the
    // rest is too small for a block of its own (under 32 bytes: a step
    // more at most).
    if (bytes == 0) return 0;
    if (bytes >= kOwnBlock) return (bytes + kOwnBlockHeaders + kPage - 1) / kPage * kPage;
    return HeapBlockBytes(bytes) + kHeapStep;
}

uint64_t HeapBytesGivenBack(uint64_t bytes) { return bytes == 0 ? 0 : HeapBlockBytes(bytes); }

uint64_t HeapBytesReturned(uint64_t bytes) { return bytes >= kOwnBlock ? HeapBytesGivenBack(bytes) : 0; }

uint64_t BytesBeyondFreed(uint64_t after, uint64_t held) {
    const uint64_t back = HeapBytesGivenBack(held);
    return after > back ? after - back : 0;
}

// A piece of the records held apart: its header and, its sizes taken as
// they come, half a step of rounding.
uint64_t HeapBytesPerPiece() { return kHeapHeader + kHeapStep / 2; }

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
// Measured by Quad2Tri on the generated model of 1,000,000 faces; on the
// memory walk's model (tests/gui/room_walk_test.cpp: 30,000 faces textured,
// 50 meshes drawn anew with 13,350 faces more) its redraw took 0.85 to 1.05
// MB beyond the split's own memory, counted 0.89 MB at 64 bytes a face:
// some 77 bytes a face with its meshes'.
int64_t RedrawBytesPerMesh() { return 1536; }
int64_t RedrawBytesPerFace() { return 80; }
int64_t RedrawBytesPerMarkedFace() { return 256; }

// ---------------------------------------------------------------- the paint

// What the first frame that draws a command's new meshes takes beyond what
// FrameBytes (below) counts of them, at least. Measured with the process's
// free memory given back first (bench/gui/bench_command_memory.cpp, its
// smoke run's sizes), when the paint was counted by figures of its own: open
// of the generated model of 500 faces (ten bitmaps of 8 x 8), after a
// project of 20 faces, took 2.5 MB more than open of one of 20 faces as
// wire, counted 0.7 MB; 5.6 MB textured, counted 1.5 MB. In the memory
// walk (tests/gui/room_walk_test.cpp: the OPT import of 3,000 faces in six
// meshes and two bitmaps of 256 x 256 into the model of 30,000 faces drawn
// textured, the process's free memory given back first) the first paint
// after the import took 8.4 to 8.6 MB, FrameBytes counting 3.27 MB of it:
// 5.2 to 5.4 MB beyond; the import whole took 14.0 to 16.2 MB, 0.8 to 2.9
// MB beyond its need counted with 5 MB here, while the records and lists
// before the paint took 5.6 to 5.8 MB, counted 5.9: the paint took up to
// 7.3 MB beyond FrameBytes. (A change of what the view shows counts the
// driver's programs in their place, FrameProgramBytes.)
int64_t PaintBytesFirstWire() { return int64_t{2} << 20; }
int64_t PaintBytesFirstTextured() { return int64_t{8} << 20; }

// ---------------------------------------------------------------- a frame of the view

// The working memory of the first frame of the view after a change of what
// it shows, and of the first paint after a command. The software rasteriser
// sorts what a frame draws into batches (its scenes) of 64 KiB blocks
// before its drawing threads draw them: a record of each primitive in each
// tile it covers, and the whole drawing state, some 36 KB, each time the
// state changes (a texture bound, a list called). Left to itself it ends a
// batch at 36 MiB and sorts the next while its threads draw the last, up to
// four at once (three were seen at once), so a large frame took up to three batches
// of 36 MiB. The paint waits for it (view/gui/scene_lists.h) before a step
// that would take what it sorted since the last wait beyond
// PaintBatchBytes, and after the last step: a frame takes one batch of at
// most that, and the driver lets it go once drawn. So a frame is counted as
// what it sorts (SortedBytes: each wire face, mark point or line end and
// textured face its records, each list called and each change of texture a
// state), at most one batch; a build of a kind of drawing new to the
// view's context counts the driver's programs for it beside it
// (FrameProgramBytes, view/gui/drawing_kinds.h), a command the least its
// first frame takes more
// (PaintBytesFirstWire, PaintBytesFirstTextured, above).
//
// The figures of what it sorts, measured in the running editor
// (tests/gui/view_lists_memory_test.cpp's model: the generated model of
// 45,000 faces, 30,000 of 50 meshes at the high LOD, two thirds of them
// quads) by the blocks a frame's batches take (what the allocator gives the
// driver in the paint, heaptrack), the same at a view of 160 and of 892
// pixels: 30,000 faces as wire 46.9 MiB with their 50 lists, 6.8 MiB for
// 3,350 faces of 5,000: some 1,580 bytes a face (430 an edge: a quad 1,720)
// and 37 KB a list; with the face level's 90,200 points and line ends of
// marks, every face selected, 90.4 MiB, and 14.6 MiB for 10,250 of 5,000
// faces: 470 bytes a point or line end and 68 KB a list of marks (the vertex
// level's 330,000, 400 bytes each); 60,000 faces in one texture, in two
// passes, 29.7 MiB, 9.4 MiB for 6,700: 400 bytes a face (a quad 480) and 72
// KB a list; in textures at random, 59,314 changes, 3,713 MiB, a block of
// 64 KiB a change. Of a block the driver writes only what it puts there:
// the pages it never writes take no memory, and a frame keeps what it
// writes. The records of faces and marks fill their blocks (the first batch
// of the wire scene's first frame, 14.9 MiB as sorted, took 13.6 MiB of
// blocks and 14.2 MB of the process's resident size, its free memory given
// back first), but a drawing state, some 36 KB, takes a block of its own
// where the states follow each other, one a face in textures at random: the
// first batch of that scene's first frame, 15.9 MiB as sorted at 72 KiB a
// change, took 13.8 MiB of blocks and 8.2 MB resident; the textured scene of
// bench/gui/bench_frame.cpp (the generated model of 100,000 faces) alike,
// half of what was sorted so at 8, 16, 24 and 32 MiB, the same with its
// faces in runs of one texture. So a change of texture keeps some 36.5 KB
// with its face, 59,314 changes some 2,070 MiB, and a list called its state,
// or the two of a list of marks, its points and its lines
// (tests/core/memory_estimate_test.cpp holds SortedBytes to those figures).
// The address space holds the blocks whole: a batch of textured faces at
// those figures some 25 MiB of them, within the 36 MiB at which the driver
// ends a batch itself.
// Measured again apart from the editor's scenes (bench/gui/bench_frame.cpp,
// BM_FrameStepMemory: one list of small textured quads, 8 x 8 pixels each,
// called after a frame of one face, so that the driver holds no batch of
// an earlier frame; LP_NUM_THREADS=1): 200 and 400 changes of texture, a
// face after each, took 7.5 and 15.1 MB of the process's resident size, some
// 37.8 KB a change with its face, the same with every face culled, and all
// of it while the driver sorted them (as much before the wait as after it);
// 10,000 and 20,000 faces in one texture 4.3 and 8.7 MB, some 430 bytes a
// face; 20,000 faces in 200 runs 15.4 MB. So a batch of textured faces that
// change texture at each face holds some 15 MB of its batch as estimated
// (PaintBatchBytes), and the figures stand: a batch holds less only where
// the driver held a batch of an earlier frame, whose place it takes
// (BM_Frame's first frame, after a frame of one mesh, 7.5 MB over its size
// before).
// Before the paint waited so, the first frame of that wire scene took 74.5
// to 74.7 MB (8 of 8 runs) in a view that had drawn the model only as it was
// opened, 69.1 MB after a paint of one of its meshes: two batches of 36 MiB
// at once, of the three it sorts.
int64_t FrameBytesPerWireFace() { return 1792; }
int64_t FrameBytesPerMarkVertex() { return 512; }
int64_t FrameBytesPerTexturedFace() { return 512; }
// A list called: its drawing states, one, or two of a list of marks.
int64_t FrameBytesPerList() { return int64_t{72} << 10; }
// A change of texture: the drawing state stored anew.
int64_t FrameBytesPerTextureChange() { return int64_t{40} << 10; }

uint64_t SortedBytes(const PaintCounts& counts) {
    const auto count = [](int64_t n) { return static_cast<uint64_t>(n > 0 ? n : 0); };
    return count(counts.Lists) * count(FrameBytesPerList()) +
           count(counts.TextureChanges) * count(FrameBytesPerTextureChange()) +
           count(counts.WireFaces) * count(FrameBytesPerWireFace()) +
           count(counts.MarkVertices) * count(FrameBytesPerMarkVertex()) +
           count(counts.TexturedFaces) * count(FrameBytesPerTexturedFace());
}

// One batch between the paint's waits: a trade of the paint's time for its
// memory, each wait leaving the drawing threads' work undone while the
// paint sorts no more. Measured on the generated model of 100,000 faces, the
// face level as wire with every face selected (67,000 faces and 200,000
// points and line ends of marks, sorting some 215 MiB;
// bench/gui/bench_frame.cpp, BM_Frame), with a batch of 8, 16, 24 and 32 MiB
// against no wait (as the paint drew such a frame before), at a view of 892
// x 892 and of 1600 x 1200 pixels: the paint's time, the medians of three
// runs each, the batches in turn within one process, 198 to 255 ms without
// a wait, 282 to 318 ms at 8 MiB (33 waits), 257 to 284 ms at 16 (15), 251
// to 271 ms at 24, 244 to 273 ms at 32 (7): some a tenth more from 16 MiB
// on; the first frame's peak (the process's resident peak, its free memory
// given back first, after a frame of one mesh) 40 MB without a wait, 4 to 5
// MB at 8 MiB, 8 to 12 MB at 16, 18 to 20 MB at 24, 15 MB at 32. The mesh
// level textured (133,000 faces in two passes, a change of texture at
// almost every face) took 0.9 to 1.2 s before (a wait every 512 runs of
// faces, 36 MiB), 0.7 to 1.3 s at 16 MiB (613 waits), its first frame 13 MB
// before and 5.5 MB at 16, while a drawing state was counted at the block
// it takes (about 9 GiB sorted); at what the driver writes of it (5.3 GiB)
// 351 waits and 7.4 to 7.9 MB, the times alike within what a loaded
// machine told (0.6 to 1.1 s each). Its time is not the waits': with one
// drawing thread (LP_NUM_THREADS=1) the frame took 660 and 700 ms without a
// wait (its first frame 32 and 97 MB, the driver keeping 79 and 192 MB after
// it), 670 and 700 ms at 16 MiB (351 waits), 620 and 670 ms at 32 MiB (175),
// 665 ms at 8 MiB (701): the driver validates and copies its drawing state
// (some 36 KB) at each change of texture in the paint's thread, which is
// most of the frame whether it waits or not. The value is kPaintBatchBytes
// (util/paint_batch.h), of which the reserves beside every need are made
// (kMemoryReserve, kWorkReserve).
uint64_t PaintBatchBytes() { return kPaintBatchBytes; }

// A quarter of a batch: the paint waits before a piece that would take
// what the driver sorted since the last wait beyond PaintBatchBytes, so
// each batch but the last holds three quarters of it at least.
uint64_t PaintPieceBytes() { return PaintBatchBytes() / 4; }

// What the driver makes the first time it draws a kind of drawing in a
// context (view/gui/drawing_kinds.h: its programs for the states of faces
// as wire or textured, of marks, of the overlays, each from the front and
// from the back), at its most while it makes them: the build of a scene of
// a kind new to the view's context makes them at once (CXXX::WarmPrograms),
// and the change that asks for it counts this beside it. Measured on
// llvmpipe (Mesa 22.3) with its cache of compiled programs off
// (MESA_SHADER_CACHE_DISABLE), in the memory walk of every control
// (tests/gui/room_walk_test.cpp: the generated model of 30,000 faces in
// four textures of 1024 x 1024, a mesh of 150 glows), the process's
// resident peak over its size before each build's warming, its free memory
// given back first: of 100 kinds, the first in each process (wire, the
// mesh level) 6.9 to 7.1 MB, the vertex level textured 9.2 MB, the engine
// glows' overlay 2.3 to 3.8 MB, the others 0.1 to 2.8 MB. Before, each kind
// was made by whichever frame first drew it: the first frame of a turn of
// the view that showed back faces took 33 MB, a glow's position box 55 to
// 59 MB the first time in a process, the hitzones' colour 21 to 26 MB (1 to
// 2 where the hitzones were drawn before).
int64_t FrameProgramBytes() { return int64_t{12} << 20; }

// The engine glows' cones, each glow's two of 16 strips of 16 stacks (some
// 1,100 corners), measured on llvmpipe in the running editor
// (bench/gui/bench_command_memory.cpp, BM_GlowOverlayMemory: the generated
// model of 100,000 faces as wire, with 10, 50, 150 and 300 glows): the
// engine glow window brought to the front from the hardpoint window's, the
// process's resident size and its peak (VmHWM, reset through clear_refs)
// over its size before, glibc's free memory given back first. Before the
// paint's steps ended a piece of list 3 between the cones (FrameBytesPerGlow
// below), the driver sorted them all at once, held 9.1, 36.3, 70.6 and 68.4
// MB after the first paint and peaked at 23.2, 50.4, 85.0 and 86.1 MB
// (counted 5.4, 10.6, 23.7 and 43.4 MB); since, it holds 9.1, 9.3, 17.4 and
// 30.1 MB and peaks at 23.2, 23.4, 31.5 and 44.4 MB, the frame of one batch
// the reserve holds (kMemoryReserve) within each peak: counted 11.4, 15.3,
// 25.1 and 39.9 MB, 1.25, 1.65, 1.44 and 1.32 times what it holds. The first
// glow takes the driver's programs for the cones' drawing (blended, filled
// in front); each after it some 57 KB in list 3 and the paint's pieces (17.3
// MB for 300 glows) and some 70 KB held after its paint. "Add EG" with the
// window in front (OverlayNeed: the cones it draws more) counts one glow's;
// 20 of them, each with its paint, grew the process by 4.5 MB from 50 glows,
// 6.5 MB from 150 and 25.4 MB from 300: each build of list 3 leaves some of
// what it compiled before in the driver's buffers, more the more glows it
// draws.
int64_t GlowOverlayBytesFirst() { return int64_t{10} << 20; }
int64_t GlowOverlayBytesEach() { return int64_t{96} << 10; }
// List 3 compiled anew with a glow more: the driver lets go of the old
// list's buffers and fills the new ones, the paint's pieces the same, and
// what it let go of is not all given back before it takes what it fills.
// "Add EG" with the window in front, counted one glow's cones alone, took
// 0.2 to 1.6 MB given room with 150 glows (the memory walk,
// tests/gui/room_walk_test.cpp); its build 2.3 MB with 150 glows and 5.8
// MB with 300 (BM_GlowOverlayMemory, above, the first of its adds): some
// 19.5 KB a glow drawn.
int64_t GlowOverlayRecompileBytesPerGlow() { return int64_t{24} << 10; }
// What the driver sorts of one glow's cones, from the first frame's peak
// before the paint's pieces ended between them: 27 MB more for 50 glows
// than for 10, some 680 KB a glow with its lists.
int64_t FrameBytesPerGlow() { return int64_t{640} << 10; }

uint64_t FrameBytes(const PaintCounts& counts) { return std::min(SortedBytes(counts), PaintBatchBytes()); }

}  // namespace mirvak
