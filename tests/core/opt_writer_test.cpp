// The OPT container and node tree: golden headers, hand-derived sizes,
// child order, record payloads, LOD distances, face data and texture
// children, refusals and the atomic write.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

#include "core/file_test_util.h"
#include "model/bitmap_file.h"
#include "model/value_text.h"
#include "opt/opt_geometry.h"
#include "opt/opt_writer.h"
#include "opt_file_view.h"
#include "util/memory_room.h"
#include "util/message_text.h"

namespace mirvak {
namespace {

using opt_test::Corner;
using opt_test::NodeView;
using opt_test::OneLodMesh;
using opt_test::OptFileView;
using opt_test::Quad;
using opt_test::RampPalette;
using opt_test::TempProject;
using opt_test::Triangle;

// Every build in this file goes through here. A generator seeded with 7 is filled in when the
// caller gives none, so two builds of one state give the same bytes; the refusal tests and the
// export tests compare against Build for that reason. A build error is recorded as a failed
// expectation and the bytes are handed back all the same.
std::vector<uint8_t> Build(const State& state, OptGame game, OptWriteHooks hooks = {}) {
    if (!hooks.NextRandom) hooks.NextRandom = SeededRandom(7);
    OptBuildResult r = BuildOptFile(state, game, hooks);
    EXPECT_EQ(r.Error, "");
    return r.Bytes;
}

// The geometry group's LODGroupNode, for either game.
NodeView LodGroup(const OptFileView& f, int mesh, OptGame game, int glows = 0) {
    const NodeView top = f.Mesh(mesh);
    // The geometry group's place among the mesh's children differs by game. XvT puts it third
    // (kinds 25, 23, 0). XWA puts four nodes and then one node per engine glow ahead of the
    // transform and the group. With two glows the XWA group is child 7.
    const NodeView geometry = f.Child(top, game == OptGame::XvT ? 2 : glows + 5);
    // In both games the group's fourth child, slot 3, is the LODGroupNode; in XWA the three slots
    // before it hold null pointers.
    return f.Child(geometry, 3);
}

// A model without meshes is only the 22-byte header with an empty mesh table, and both games must
// match it byte for byte.
TEST(OptContainer, EmptyModelIsTheGoldenHeader) {
    State state;
    const std::vector<uint8_t> xvt = Build(state, OptGame::XvT);
    const std::vector<uint8_t> xwa = Build(state, OptGame::XWA);
    // The two golden headers share these last 18 bytes and differ only in their first four bytes,
    // set below.
    const std::vector<uint8_t> tail = {0x0E, 0, 0, 0, 0x6C, 0, 0, 0, 0x02, 0x00, 0, 0, 0, 0, 0x7A, 0, 0, 0};
    std::vector<uint8_t> goldenXvt = {0xFF, 0xFF, 0xFF, 0xFF};
    goldenXvt.insert(goldenXvt.end(), tail.begin(), tail.end());
    std::vector<uint8_t> goldenXwa = {0xFB, 0xFF, 0xFF, 0xFF};
    goldenXwa.insert(goldenXwa.end(), tail.begin(), tail.end());
    EXPECT_EQ(xvt, goldenXvt);
    EXPECT_EQ(xwa, goldenXwa);
}

// One mesh, one triangle (three positions, three texture coordinates, one
// normal), one 4 x 4 texture. Sizes from the node layouts:
//   header 22 + mesh table 4                              26
//   mesh top node 24 + 4 per child (XvT 3, XWA 6)         36 / 48
//   MeshDescriptorNode                                    96
//   TransformNode                                         72
//   geometry group 24 + 4 x 4                             40
//   VertexListNode 24 + 12 x (3 + 2 box entries)          84
//   TexCoordListNode 24 + 8 x 3                           48
//   VertexNormalListNode 24 + 12 x 1                      36
//   LODGroupNode 24 + 4 (child) + 4 (distance)            32
//   LOD face group 24 + 2 x 4                             32
//   TextureNode 24 + 9 name + 24 data fields
//     + levels 16 + 4 + 1 + palette block                 78 + 12288 (XvT) / 8192 (XWA)
//   FaceDataNode 28 + 100                                 128
// XvT 12996, XWA 8912; an XWA texture with transparency entries adds its
// one-entry child table (4) and a TextureAlphaNode of 24 + 21: 8961.
TEST(OptContainer, OneTriangleFileSizesDerivedByHand) {
    // Each case pairs a game and whether the texture carries a transparency entry with the total
    // size worked out in the comment above.
    struct Case {
        OptGame game;
        bool transparency;
        int64_t size;
    };
    // XvT keeps 12996 with or without transparency because XvT writes no alpha node. XWA grows by
    // 49 (8961 - 8912), which is the 4-byte child table plus the 45-byte TextureAlphaNode.
    for (const Case& c : {Case{OptGame::XvT, false, 12996}, Case{OptGame::XWA, false, 8912},
                          Case{OptGame::XvT, true, 12996}, Case{OptGame::XWA, true, 8961}}) {
        TempProject p;
        p.AddTexture("skin.bmp", 4, 4, RampPalette());
        // A single entry is enough to make an XWA texture write its alpha child; the values of the
        // entry do not change the size.
        if (c.transparency) p.state.Textures[0].TransparencyEntries.push_back({0, 0, 0, 0, 0});
        // Each corner has its own texture coordinate, giving the three list entries in the size
        // sum; the corners share one normal.
        p.state.Meshes.push_back(
            OneLodMesh({Triangle(Corner(0, 0, 0, 0, 0), Corner(1, 0, 0, 1, 0), Corner(0, 1, 0, 0, 1), "skin.bmp")}));
        p.state.MeshNames.push_back("hull");
        const std::vector<uint8_t> bytes = Build(p.state, c.game);
        const OptFileView f(bytes);
        EXPECT_EQ(f.Size(), c.size) << (c.game == OptGame::XvT ? "XvT" : "XWA") << " " << c.transparency;
        // The second header word holds the file size less 8, so 12996 is stored as 12988.
        EXPECT_EQ(f.I32(4), c.size - 8);
        // Pointers in the file carry kPointerBase, so the 22-byte header plus the 4-byte table
        // (26) reads back as 126.
        EXPECT_EQ(f.I32(22), 126);  // the top node right behind the mesh table
    }
}

TEST(OptContainer, MeshChildrenInGameOrder) {
    struct Case {
        int hardpoints, glows;
    };
    // The cases cover no extras, one hardpoint with two glows, and three hardpoints with two
    // glows, so that list order is checked with more than one item of each.
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{3, 2}}) {
        TempProject p;
        p.AddTexture("a.bmp", 2, 2, RampPalette());
        Mesh mesh = OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "a.bmp")});
        for (int h = 0; h < c.hardpoints; ++h) mesh.Hardpoints.push_back({10 + h, {float(h), 0, 0}});
        for (int g = 0; g < c.glows; ++g) {
            EngineGlow glow;
            glow.Width = float(g + 1);
            mesh.EngineGlows.push_back(glow);
        }
        p.state.Meshes.push_back(mesh);
        // The same mesh is pushed twice so the second top node is checked as well, not only the
        // one right after the mesh table.
        p.state.Meshes.push_back(mesh);

        // These are the child kinds each game must list, in order; the glow and hardpoint entries
        // are appended by the loops below.
        std::vector<int32_t> xvt = {25, 23, 0};
        std::vector<int32_t> xwa = {3, 13, 11, 25};
        for (int g = 0; g < c.glows; ++g) xwa.push_back(28);
        xwa.insert(xwa.end(), {23, 0});
        // Hardpoints go last in both games, after the geometry group.
        for (int h = 0; h < c.hardpoints; ++h) {
            xvt.push_back(22);
            xwa.push_back(22);
        }

        for (OptGame game : {OptGame::XvT, OptGame::XWA}) {
            const std::vector<uint8_t> bytes = Build(p.state, game);
            const OptFileView f(bytes);
            for (int m = 0; m < 2; ++m) {
                const NodeView top = f.Mesh(m);
                EXPECT_EQ(top.Type, 0);
                // The child table begins right after the 24-byte node header; with the pointer
                // base that is Offset + 124.
                EXPECT_EQ(top.ChildTable, top.Offset + 124);
                EXPECT_EQ(top.DataCount, 1);
                EXPECT_EQ(top.Data, 0);
                EXPECT_EQ(f.ChildTypes(top), game == OptGame::XvT ? xvt : xwa)
                    << c.hardpoints << " hardpoints, " << c.glows << " glows";
                // Hardpoints in list order, glows in list order.
                const int firstHardpoint = game == OptGame::XvT ? 3 : c.glows + 6;
                // With two glows the XWA list is 3, 13, 11, 25, 28, 28, 23, 0, so the hardpoints
                // start at index 8, which is glows + 6.
                for (int h = 0; h < c.hardpoints; ++h) {
                    const NodeView hp = f.Child(top, firstHardpoint + h);
                    // A hardpoint's payload is an integer at +24 (set as 10 + h) followed by its
                    // position floats from +28.
                    EXPECT_EQ(f.I32(hp.Offset + 24), 10 + h);
                    EXPECT_EQ(f.F32(hp.Offset + 28), float(h));
                }
                if (game == OptGame::XWA) {
                    // The glow width is the first float after the 4-byte integer and the 8 colour
                    // bytes, at +36, matching the glow payload checked in the record test.
                    for (int g = 0; g < c.glows; ++g) EXPECT_EQ(f.F32(f.Child(top, 4 + g).Offset + 36), float(g + 1));
                }
            }
            // The first child starts right behind the top node's child table.
            const NodeView top = f.Mesh(0);
            // Node bodies are packed without gaps: a top node with 3 children has its first child
            // at Offset + 24 + 12.
            EXPECT_EQ(f.At(f.ChildPointer(top, 0)), top.Offset + 24 + 4 * top.ChildCount);
        }
    }
}

TEST(OptContainer, GeometryGroupOfEachGame) {
    TempProject p;
    p.AddTexture("a.bmp", 2, 2, RampPalette());
    p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "a.bmp")}));

    const std::vector<uint8_t> xvt = Build(p.state, OptGame::XvT);
    const OptFileView fx(xvt);
    // In XvT the geometry group holds the three list nodes and the LODGroupNode itself.
    const NodeView gx = fx.Child(fx.Mesh(0), 2);
    EXPECT_EQ(fx.ChildTypes(gx), (std::vector<int32_t>{3, 13, 11, 21}));

    const std::vector<uint8_t> xwa = Build(p.state, OptGame::XWA);
    const OptFileView fw(xwa);
    // With no glows the XWA group is child 5. Its list nodes stand among the top node's children
    // instead, which leaves slots 0 to 2 as null pointers.
    const NodeView gw = fw.Child(fw.Mesh(0), 5);
    EXPECT_EQ(gw.Type, 0);
    EXPECT_EQ(gw.ChildCount, 4);
    EXPECT_EQ(fw.ChildPointer(gw, 0), 0);
    EXPECT_EQ(fw.ChildPointer(gw, 1), 0);
    EXPECT_EQ(fw.ChildPointer(gw, 2), 0);
    // The LODGroupNode stands right behind the table.
    EXPECT_EQ(fw.At(fw.ChildPointer(gw, 3)), gw.Offset + 40);
    // The 24-byte header plus the 16-byte table of four pointers puts the LOD group at +40.
    EXPECT_EQ(fw.Child(gw, 3).Type, 21);
}

TEST(OptRecords, DescriptorTransformHardpointAndEngineGlowPayloads) {
    TempProject p;
    p.AddTexture("a.bmp", 2, 2, RampPalette());
    Mesh mesh = OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "a.bmp")});
    mesh.MeshType = 7;
    mesh.ExplosionType = -3;
    mesh.HitzoneSpan = {1, 2, 3};
    mesh.HitzoneCenter = {4, 5, 6};
    mesh.HitzoneMin = {-7, -8, -9};
    mesh.HitzoneMax = {10, 11, 12};
    mesh.TargetId = 0;
    mesh.TargetPoint = {13, 14, 15};
    mesh.Pivot = {16, 17, 18};
    // The rotation axis is checked below as the float 32767, so it is written as the value given
    // and not scaled.
    mesh.RotationAxis = {0, 0, 32767};
    mesh.TranslationAxis = {19, 20, 21};
    mesh.ScaleAxis = {22, 23, 24};
    EngineGlow glow;
    glow.InnerColor = {10, 20, 30, 40};
    glow.OuterColor = {1, 2, 3, 4};
    glow.Width = 0.5f;
    glow.Height = 0.25f;
    glow.Length = 3;
    glow.Position = {31, 32, 33};
    glow.Direction2 = {41, 42, 43};
    glow.Direction3 = {51, 52, 53};
    glow.Direction1 = {61, 62, 63};
    mesh.EngineGlows.push_back(glow);
    p.state.Meshes.push_back(mesh);

    const std::vector<uint8_t> bytes = Build(p.state, OptGame::XWA);
    const OptFileView f(bytes);
    const NodeView top = f.Mesh(0);

    const NodeView d = f.Child(top, 3);
    // The descriptor's payload starts right after its header, and it has a single data record.
    EXPECT_EQ(d.Data, d.Offset + 124);
    EXPECT_EQ(d.DataCount, 1);
    // The two integers come first: the mesh type at +24 and the explosion type at +28.
    EXPECT_EQ(f.I32(d.Offset + 24), 7);
    EXPECT_EQ(f.I32(d.Offset + 28), -3);
    // Twelve floats follow in the order span, centre, min, max, from +32 to +76, with the target
    // id as an integer at +80.
    const float descriptor[] = {1, 2, 3, 4, 5, 6, -7, -8, -9, 10, 11, 12};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(f.F32(d.Offset + 32 + 4 * i), descriptor[i]);
    EXPECT_EQ(f.I32(d.Offset + 80), 0);
    EXPECT_EQ(f.F32(d.Offset + 84), 13);
    EXPECT_EQ(f.F32(d.Offset + 92), 15);
    // The payload comes to 24 + 4 + 4 + 48 + 4 + 12 = 96 bytes, and the next child (the glow)
    // starts right behind it.
    EXPECT_EQ(f.At(f.ChildPointer(top, 4)), d.Offset + 96);

    const NodeView g = f.Child(top, 4);
    EXPECT_EQ(g.Type, 28);
    EXPECT_EQ(f.I32(g.Offset + 24), 0);
    const uint8_t colours[] = {30, 20, 10, 40, 3, 2, 1, 4};  // blue, green, red, alpha
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f.Byte(g.Offset + 28 + i), colours[i]) << i;
    // The file order is width, height, length, position, then Direction2, Direction3, Direction1.
    // That is not the order of the member names, and the values 41, 51 and 61 show which direction
    // goes where.
    const float glowFloats[] = {0.5f, 0.25f, 3, 31, 32, 33, 41, 42, 43, 51, 52, 53, 61, 62, 63};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(f.F32(g.Offset + 36 + 4 * i), glowFloats[i]) << i;

    const NodeView t = f.Child(top, 5);
    EXPECT_EQ(t.Type, 23);
    // The transform is twelve floats: pivot, rotation axis, translation axis, scale axis. That
    // makes 24 + 48 = 72 bytes, and the next child is checked at t.Offset + 72.
    const float transform[] = {16, 17, 18, 0, 0, 32767, 19, 20, 21, 22, 23, 24};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(f.F32(t.Offset + 24 + 4 * i), transform[i]);
    EXPECT_EQ(f.At(f.ChildPointer(top, 6)), t.Offset + 72);
}

TEST(OptGeometry, DistanceValues) {
    struct Case {
        float d;
        const char* value;
    };
    // The cases show three bands. From 1000 upward the distance gives 0. Zero, negatives and NaN
    // give 1. Between them the value is small and falls as the distance grows: 0.5 gives 1.2e-4, 1
    // gives 6.5e-5 and 999 gives 1.1e-7.
    const Case cases[] = {
        {1000, "0"},
        {1500, "0"},
        {0, "1"},
        {-5, "1"},
        {std::numeric_limits<float>::quiet_NaN(), "1"},
        {999, "1.110804E-07"},
        {1, "6.466956E-05"},
        {0.5f, "0.0001225168"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatValue(OptDistance(c.d)), c.value) << c.d;
    // No upper clamp applies to very small distances: 0.00001 gives more than 1.
    EXPECT_GT(OptDistance(0.00001f), 1.0f);
    EXPECT_EQ(OptDistance(1000.0f), 0.0f);
    // The zero must be +0, so its four bytes in the file are all zero.
    EXPECT_FALSE(std::signbit(OptDistance(1000.0f)));
}

TEST(OptGeometry, LodGroupHoldsDistancesBeforeItsFaceGroups) {
    TempProject p;
    p.AddTexture("a.bmp", 2, 2, RampPalette());
    Mesh mesh = OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "a.bmp")});
    mesh.LODs[0].LODDistance = 1;
    MeshLOD low;
    low.LODDistance = 1500;
    // The second LOD has no faces, yet it still gets a distance slot and a child.
    mesh.LODs.push_back(low);  // no faces
    p.state.Meshes.push_back(mesh);
    for (OptGame game : {OptGame::XvT, OptGame::XWA}) {
        const std::vector<uint8_t> bytes = Build(p.state, game);
        const OptFileView f(bytes);
        const NodeView lods = LodGroup(f, 0, game);
        EXPECT_EQ(lods.Type, 21);
        EXPECT_EQ(lods.ChildCount, 2);
        EXPECT_EQ(lods.DataCount, 2);
        // The node holds two child pointers (8 bytes) and then the two distance floats.
        EXPECT_EQ(lods.ChildTable, lods.Offset + 124);
        EXPECT_EQ(lods.Data, lods.ChildTable + 8);
        // LOD 0's distance of 1 goes in through OptDistance; the 1500 of LOD 1 is past 1000 and is
        // stored as 0.
        EXPECT_EQ(f.F32(f.At(lods.Data)), OptDistance(1));
        EXPECT_EQ(f.F32(f.At(lods.Data) + 4), 0.0f);
        // The header (24), the child table (8) and the distances (8) put the first face group at
        // +40.
        EXPECT_EQ(f.At(f.ChildPointer(lods, 0)), lods.Offset + 40);
        // The empty low LOD: a group without children whose table pointer
        // still names the byte after its header.
        const NodeView empty = f.Child(lods, 1);
        EXPECT_EQ(empty.Type, 0);
        EXPECT_EQ(empty.ChildCount, 0);
        EXPECT_EQ(empty.ChildTable, empty.Offset + 124);
        // The empty LOD group is the last node, so its 24-byte header ends the file.
        EXPECT_EQ(empty.Offset + 24, f.Size());
    }
}

TEST(OptGeometry, VertexListBoxFromLodZeroAndEmptyLists) {
    TempProject p;
    Mesh mesh;
    MeshLOD high;
    high.BoundsMin = {-1, -2, -3};
    high.BoundsMax = {0.25f, 2, 3};
    mesh.LODs.push_back(high);
    MeshLOD low;
    low.BoundsMin = {-100, -100, -100};
    low.BoundsMax = {100, 100, 100};
    mesh.LODs.push_back(low);
    // The mesh has LODs but no faces: the vertex list holds only its box.
    p.state.Meshes.push_back(mesh);
    const std::vector<uint8_t> bytes = Build(p.state, OptGame::XWA);
    const OptFileView f(bytes);
    const NodeView top = f.Mesh(0);
    const NodeView vertices = f.Child(top, 0);
    // The two entries are the box corners, with no positions before them.
    EXPECT_EQ(vertices.DataCount, 2);
    EXPECT_EQ(vertices.Data, vertices.Offset + 124);
    // The box is LOD 0's bounds grown by 0.5 on each side (-1 becomes -1.5, 0.25 becomes 0.75).
    // The LOD 1 bounds of plus or minus 100 are not used.
    const float box[] = {-1.5f, -2.5f, -3.5f, 0.75f, 2.5f, 3.5f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.F32(vertices.Offset + 24 + 4 * i), box[i]);
    // Empty lists: count 0 and a data pointer to the next node.
    const NodeView texcoords = f.Child(top, 1);
    EXPECT_EQ(texcoords.DataCount, 0);
    EXPECT_EQ(texcoords.Data, texcoords.Offset + 124);
    // An empty list takes only its header: the next child starts at Offset + 24.
    EXPECT_EQ(f.At(f.ChildPointer(top, 2)), texcoords.Offset + 24);
}

// The face data name each corner by its entry in the mesh's lists, which
// hold each value once, in the order of first appearance.
TEST(OptFaceData, SharedCornersNegativeZeroAndTriangles) {
    TempProject p;
    p.AddTexture("a.bmp", 2, 2, RampPalette());
    Face quad =
        Quad(Corner(0, 0, 0, 0, 0), Corner(1, 0, 0, 1, 0), Corner(1, 1, 0, 1, 1), Corner(0, 1, 0, 0, 1), "a.bmp");
    // Shares two positions with the quad, with a texture coordinate of its
    // own at (1, 0, 0); its corner 3 carries values that reach no list.
    Face tri = Triangle(Corner(1, 0, 0, 5, 5), Corner(2, 0, 0, 1, 0), Corner(1, 1, 0, 1, 1), "a.bmp");
    // A triangle's corner 3 is expected to reach no list, whatever it holds.
    tri.Vertices[3].U = 9;
    tri.Vertices[3].Normal = {9, 9, 9};
    Mesh mesh = OneLodMesh({quad, tri});
    // The low LOD: -0 meets 0 in position, texture coordinate and normal.
    MeshLOD low;
    // The first corner holds -0 in x, in u and in the normal's x, and each must map to the entry
    // already made from +0.
    low.Faces.push_back(
        Triangle(Corner(-0.0f, 0, 0, -0.0f, 0, {-0.0f, 0, 1}), Corner(0, 1, 0, 0, 1), Corner(3, 3, 3, 0, 0), "a.bmp"));
    mesh.LODs.push_back(low);
    p.state.Meshes.push_back(mesh);

    // The lists are built straight from the mesh here, and the file written below must give the
    // same indices.
    const MeshCornerLists lists = BuildCornerLists(mesh);
    using V3 = std::array<float, 3>;
    using V2 = std::array<float, 2>;
    // Positions in first-use order: the quad's four, then (2, 0, 0) from the triangle, then (3, 3,
    // 3) from the low LOD. The low LOD's (-0, 0, 0) and (0, 1, 0) reuse entries 0 and 3.
    EXPECT_EQ(lists.Vertices.Entries(),
              (std::vector<V3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 3, 3}}));
    EXPECT_FALSE(std::signbit(lists.Vertices.Entries()[0][0]));  // the first one seen stays
    // The triangle's (5, 5) becomes entry 4. The low LOD's (-0, 0) joins (0, 0), so it adds
    // nothing.
    EXPECT_EQ(lists.TexCoords.Entries(), (std::vector<V2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 5}}));
    EXPECT_EQ(lists.Normals.Entries(), (std::vector<V3>{{0, 0, 1}}));

    const std::vector<uint8_t> bytes = Build(p.state, OptGame::XvT);
    const OptFileView f(bytes);
    const NodeView lods = LodGroup(f, 0, OptGame::XvT);
    const NodeView vertexList = f.Child(f.Child(f.Mesh(0), 2), 0);
    // 6 positions plus the 2 box entries.
    EXPECT_EQ(vertexList.DataCount, 6 + 2);

    struct Expected {
        int lod;
        std::vector<int32_t> records;  // per face: vertex, edge, texcoord, normal blocks
        int32_t edges;
    };
    // Each face takes 16 integers, and a triangle's fourth slot in each block is -1. The
    // triangle's edge between positions 2 and 1 gets a new number 6 instead of the quad's 1, so
    // LOD 0 counts 7 edges. The low LOD starts again from 0 and counts 3.
    const Expected expected[] = {
        {0,
         {0, 1, 2, 3,  0, 1, 2, 3,  0, 1, 2, 3,  0, 0, 0, 0,    // the quad
          1, 4, 2, -1, 4, 5, 6, -1, 4, 1, 2, -1, 0, 0, 0, -1},  // the triangle
         7},
        {1, {0, 3, 5, -1, 0, 1, 2, -1, 0, 3, 0, -1, 0, 0, 0, -1}, 3},
    };
    for (const Expected& e : expected) {
        const NodeView faces = f.Child(f.Child(lods, e.lod), 1);
        EXPECT_EQ(faces.Type, 1);
        EXPECT_EQ(faces.Data, faces.Offset + 124);
        EXPECT_EQ(faces.DataCount, static_cast<int32_t>(e.records.size() / 16));
        // The edge count is an integer at +24, and the 64-byte records start at +28.
        EXPECT_EQ(f.I32(faces.Offset + 24), e.edges);
        for (size_t i = 0; i < e.records.size(); ++i)
            EXPECT_EQ(f.I32(faces.Offset + 28 + 4 * static_cast<int64_t>(i)), e.records[i]) << e.lod << " " << i;
    }
}

TEST(OptFaceData, NaNCornersEachFindOneEntry) {
    const float nanA = std::numeric_limits<float>::quiet_NaN();
    // A negated quiet NaN differs from nanA in its sign bit.
    const float nanB = -std::numeric_limits<float>::quiet_NaN();
    Face a = Quad(Corner(nanA, 0, 0), Corner(1, 0, 0), Corner(1, 1, 0), Corner(0, 1, 0), "a.bmp");
    Face b = Quad(Corner(nanB, 0, 0), Corner(1, 0, 0), Corner(nanA, nanA, nanA, nanB, 0, {nanA, 0, 0}), Corner(0, 1, 0),
                  "a.bmp");
    const MeshCornerLists lists = BuildCornerLists(OneLodMesh({a, b}));
    // Entries: (NaN, 0, 0), the three plain corners, and (NaN, NaN, NaN). nanA and nanB in the
    // same place fall into one entry.
    EXPECT_EQ(lists.Vertices.Count(), 5);
    EXPECT_EQ(lists.Faces[0][0].Vertex[0], 0);
    EXPECT_EQ(lists.Faces[0][1].Vertex[0], 0);
    // Face b's third corner holds NaN in every coordinate and becomes entry 4.
    EXPECT_EQ(lists.Faces[0][1].Vertex[2], 4);
    EXPECT_EQ(lists.Faces[0][1].Count, 4);  // NaN is never equal: no triangle
    // A second lookup of the same NaN texture coordinate and normal finds them.
    const int32_t uv = lists.Faces[0][1].TexCoord[2];
    const int32_t n = lists.Faces[0][1].Normal[2];
    UniqueFloatList<2> again = lists.TexCoords;
    // A lookup finds the stored NaN-keyed entry again, with a NaN of the other sign and with -0
    // for 0, rather than adding a duplicate.
    EXPECT_EQ(again.Add({nanA, 0}), uv);
    UniqueFloatList<3> normals = lists.Normals;
    EXPECT_EQ(normals.Add({nanB, -0.0f, 0}), n);
}

TEST(OptFaceData, TextureGroupsInFirstUseOrder) {
    MeshLOD lod;
    // The group key is the whole four-name array, matched with case: "a.bmp" and "A.bmp" form
    // separate groups, and `full` differs from `A` although slot 0 is the same.
    const std::array<std::string, 4> A = {"A.bmp", "BLANK", "BLANK", "BLANK"};
    const std::array<std::string, 4> B = {"B.bmp", "BLANK", "BLANK", "BLANK"};
    const std::array<std::string, 4> lower = {"a.bmp", "BLANK", "BLANK", "BLANK"};
    const std::array<std::string, 4> full = {"A.bmp", "B.bmp", "C.bmp", "D.bmp"};
    // The face order B, A, B, lower, full, A makes B's group first, even though A comes first by
    // name.
    for (const auto& names : {B, A, B, lower, full, A}) {
        Face f;
        f.TextureNames = names;
        lod.Faces.push_back(f);
    }
    // Each group keeps its names and the indices of its faces, with groups in first-use order and
    // faces in face order.
    const std::vector<TextureGroup> groups = CollectTextureGroups(lod);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].Names, B);
    EXPECT_EQ(groups[0].Faces, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(groups[1].Names, A);
    EXPECT_EQ(groups[1].Faces, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(groups[2].Names, lower);
    EXPECT_EQ(groups[3].Names, full);
    // A LOD without faces gives no groups.
    EXPECT_TRUE(CollectTextureGroups(MeshLOD{}).empty());
}

TEST(OptFaceData, EdgeNumbersRestartInEachFaceDataNode) {
    TempProject p;
    p.AddTexture("a.bmp", 2, 2, RampPalette());
    p.AddTexture("b.bmp", 2, 2, RampPalette());
    Face tri = Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "a.bmp");
    tri.Normal = {0.5f, 0.25f, 1};
    tri.SoftwareVector1 = {1, 2, 3};
    tri.SoftwareVector2 = {4, 5, 6};
    Face quad = Quad(Corner(0, 0, 1), Corner(1, 0, 1), Corner(1, 1, 1), Corner(0, 1, 1), "a.bmp");
    quad.Normal = {7, 8, 9};
    const Face other = Triangle(Corner(0, 0, 2), Corner(1, 0, 2), Corner(0, 1, 2), "b.bmp");
    p.state.Meshes.push_back(OneLodMesh({tri, quad, other}));
    const std::vector<uint8_t> bytes = Build(p.state, OptGame::XWA);
    const OptFileView f(bytes);
    const NodeView group = f.Child(LodGroup(f, 0, OptGame::XWA), 0);
    // Texture nodes and face data nodes alternate: one texture child, then the FaceDataNode for
    // its faces, per texture group.
    EXPECT_EQ(f.ChildTypes(group), (std::vector<int32_t>{20, 1, 20, 1}));

    const NodeView first = f.Child(group, 1);
    EXPECT_EQ(first.DataCount, 2);
    // Two faces: the triangle's 3 edges and the quad's 4, 7 in all.
    EXPECT_EQ(f.I32(first.Offset + 24), 7);
    const int64_t records = first.Offset + 28;
    // The triangle takes edges 0 to 2 and -1, and the quad continues at 3 to 6. Each record's edge
    // block starts 16 bytes into its 64.
    const int32_t edges[] = {0, 1, 2, -1, 3, 4, 5, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.I32(records + 16 + 4 * i), edges[i]);
        EXPECT_EQ(f.I32(records + 64 + 16 + 4 * i), edges[4 + i]);
    }
    // Normals after the index records, then both software vectors per face.
    const float tail[] = {0.5f, 0.25f, 1, 7, 8, 9, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0};
    // After the 2 × 64 bytes of records come one face normal per face (12 bytes), then both
    // software vectors per face (24 bytes). The quad's are 0. That makes 100 bytes a face.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(f.F32(records + 128 + 4 * i), tail[i]) << i;
    // The next texture child follows at 28 + 200.
    EXPECT_EQ(f.At(f.ChildPointer(group, 2)), first.Offset + 28 + 100 * 2);

    const NodeView second = f.Child(group, 3);
    // The second node's lone triangle counts 3 edges, and its first edge number is 0 again.
    EXPECT_EQ(f.I32(second.Offset + 24), 3);
    EXPECT_EQ(f.I32(second.Offset + 28 + 16), 0);
}

// Texture children: a lone entry when slots 1 to 3 are BLANK, otherwise a
// switch node with an entry per slot; a slot that names no texture repeats
// the slot before it.
TEST(OptTextures, TextureSwitchRows) {
    struct Case {
        std::array<std::string, 4> names;
        std::vector<int32_t> types;         // of the switch node's children; one entry: no switch
        std::vector<std::string> textures;  // the names they carry
    };
    // A texture's name comes from its index in the project, not from use order: B is TEX00001 even
    // where it is used first. The first use of a texture writes kind 20, and every later use, in
    // the switch or after it, writes a reference of kind 7. "missing.bmp" and BLANK repeat the
    // slot before.
    const Case cases[] = {
        {{"A.bmp", "B.bmp", "BLANK", "BLANK"}, {20, 20, 7, 7}, {"TEX00000", "TEX00001", "TEX00001", "TEX00001"}},
        {{"A.bmp", "BLANK", "A.bmp", "BLANK"}, {20, 7, 7, 7}, {"TEX00000", "TEX00000", "TEX00000", "TEX00000"}},
        {{"B.bmp", "A.bmp", "B.bmp", "missing.bmp"}, {20, 20, 7, 7}, {"TEX00001", "TEX00000", "TEX00001", "TEX00001"}},
        {{"B.bmp", "BLANK", "BLANK", "BLANK"}, {20}, {"TEX00001"}},
    };
    for (const Case& c : cases) {
        TempProject p;
        p.AddTexture("A.bmp", 2, 2, RampPalette());
        p.AddTexture("B.bmp", 2, 2, RampPalette());
        // The triangle is built with an empty name, which the case's four names then replace.
        Face face = Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "");
        face.TextureNames = c.names;
        p.state.Meshes.push_back(OneLodMesh({face}));
        for (OptGame game : {OptGame::XvT, OptGame::XWA}) {
            const std::vector<uint8_t> bytes = Build(p.state, game);
            const OptFileView f(bytes);
            const NodeView group = f.Child(LodGroup(f, 0, game), 0);
            const NodeView child = f.Child(group, 0);
            std::vector<int32_t> types;
            std::vector<std::string> names;
            // Kind 24 is the switch node; any other kind means the face group has a single texture
            // entry.
            if (child.Type == 24) {
                EXPECT_EQ(child.ChildCount, 4);
                EXPECT_EQ(child.ChildTable, child.Offset + 124);
                EXPECT_EQ(child.DataCount, 1);
                EXPECT_EQ(child.Data, 0);
                // Past the 24-byte header and the 16-byte table of four pointers, the first entry
                // starts at +40.
                EXPECT_EQ(f.At(f.ChildPointer(child, 0)), child.Offset + 40);
                for (int k = 0; k < 4; ++k) {
                    const NodeView entry = f.Child(child, k);
                    types.push_back(entry.Type);
                    // A texture name takes 9 bytes: eight characters and a terminating zero.
                    names.push_back(f.TextureName(entry).substr(0, 8));
                    EXPECT_EQ(f.TextureName(entry)[8], '\0');
                }
            } else {
                types.push_back(child.Type);
                names.push_back(f.TextureName(child).substr(0, 8));
            }
            EXPECT_EQ(types, c.types) << c.names[0] << " " << c.names[1];
            EXPECT_EQ(names, c.textures) << c.names[0] << " " << c.names[1];
        }
    }
}

TEST(OptTextures, FirstUseWritesTheNodeLaterUsesReferToIt) {
    TempProject p;
    for (const char* name : {"t0.bmp", "t1.bmp", "t2.bmp", "t3.bmp"}) p.AddTexture(name, 2, 2, RampPalette());
    const Face uses3 = Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "t3.bmp");
    const Face uses1 = Triangle(Corner(0, 0, 1), Corner(1, 0, 1), Corner(0, 1, 1), "t1.bmp");
    p.state.Meshes.push_back(OneLodMesh({uses3, uses1}));
    p.state.Meshes.push_back(OneLodMesh({uses1}));

    OptBuildResult r = BuildOptFile(p.state, OptGame::XvT);
    ASSERT_EQ(r.Error, "");
    // WriteStates hold one entry per project texture. Only the two that faces use are USED.
    EXPECT_EQ(r.WriteStates, (std::vector<std::string>{"UNUSED", "USED", "UNUSED", "USED"}));
    const OptFileView f(r.Bytes);
    const NodeView first = f.Child(LodGroup(f, 0, OptGame::XvT), 0);
    // The group's texture children sit at the even indices: child 0 carries t3 and child 2 carries
    // t1, each written whole because this is its first use.
    EXPECT_EQ(f.TextureName(f.Child(first, 0)).substr(0, 8), "TEX00003");
    EXPECT_EQ(f.TextureName(f.Child(first, 2)).substr(0, 8), "TEX00001");
    EXPECT_EQ(f.Child(first, 2).Type, 20);
    const NodeView second = f.Child(LodGroup(f, 1, OptGame::XvT), 0);
    // In the second mesh t1 has been written already, so a reference node of kind 7 with one data
    // record takes its place.
    EXPECT_EQ(f.Child(second, 0).Type, 7);
    EXPECT_EQ(f.TextureName(f.Child(second, 0)).substr(0, 8), "TEX00001");
    EXPECT_EQ(f.Child(second, 0).DataCount, 1);

    // The model itself is untouched by a build; the export sets WriteState.
    EXPECT_EQ(p.state.Textures[1].WriteState, "");
    // Only ExportOpt copies the build's write states into the project's textures.
    ASSERT_EQ(ExportOpt(p.state, OptGame::XvT), "");
    EXPECT_EQ(p.state.Textures[1].WriteState, "USED");
    EXPECT_EQ(p.state.Textures[0].WriteState, "UNUSED");
}

TEST(OptTextures, TwoTexturesWithOneFileNameUseTheLater) {
    TempProject p;
    p.AddTexture("same.bmp", 2, 2, RampPalette());
    p.AddTexture("same.bmp", 2, 2, RampPalette());
    p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "same.bmp")}));
    OptBuildResult r = BuildOptFile(p.state, OptGame::XvT);
    ASSERT_EQ(r.Error, "");
    const OptFileView f(r.Bytes);
    // With two textures of one file name, the later one, at index 1, is the one written.
    EXPECT_EQ(f.TextureName(f.Child(f.Child(LodGroup(f, 0, OptGame::XvT), 0), 0)).substr(0, 8), "TEX00001");
    EXPECT_EQ(r.WriteStates, (std::vector<std::string>{"UNUSED", "USED"}));
}

// What follows a bitmap's last row is not read, however long: the export
// is the same as without it.
TEST(OptTextures, EachBitmapIsReadAsFarAsItsHeaderDeclares) {
    TempProject p;
    p.AddTexture("a.bmp", 8, 4, RampPalette());
    p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "a.bmp")}));
    // The build without the long tail is kept to compare against.
    const OptBuildResult plain = BuildOptFile(p.state, OptGame::XvT);
    ASSERT_EQ(plain.Error, "");
    std::filesystem::resize_file(p.folder + "/a.bmp", uint64_t{64} << 20);  // a hole that takes no room
    const uint64_t before = BytesReadFromFiles();
    const OptBuildResult tailed = BuildOptFile(p.state, OptGame::XvT);
    // Only 54 + 1024 header and palette bytes, and 8 × 4 pixel bytes, are read: 1110.
    EXPECT_EQ(BytesReadFromFiles() - before, 1078u + 32u);
    ASSERT_EQ(tailed.Error, "");
    EXPECT_EQ(tailed.Bytes, plain.Bytes);
}

TEST(OptTextures, TextureNodeLayoutAndIds) {
    TempProject p;
    p.AddTexture("a.bmp", 8, 4, RampPalette());
    p.AddTexture("b.bmp", 4, 4, RampPalette());
    p.state.Textures[0].TransparencyEntries.push_back({0, 0, 1, 2, 3});
    p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "a.bmp"),
                                         Triangle(Corner(0, 0, 1), Corner(1, 0, 1), Corner(0, 1, 1), "b.bmp")}));
    for (OptGame game : {OptGame::XvT, OptGame::XWA}) {
        // Draws of 0 would give the id 1, which marks XvT files: drawn again.
        std::vector<float> draws = {0.0f, 0.5f, 0.0f, 0.0f, 0.25f};
        // The draws cycle. a takes 0, which is drawn again, and then 0.5. b takes 0, 0 and then
        // 0.25.
        size_t next = 0;
        OptWriteHooks hooks;
        // Build takes the hooks by value; the lambda captures `draws` and `next` by reference and
        // so sees this loop's pair.
        hooks.NextRandom = [&] { return draws[next++ % draws.size()]; };
        const std::vector<uint8_t> bytes = Build(p.state, game, hooks);
        const OptFileView f(bytes);
        const NodeView group = f.Child(LodGroup(f, 0, game), 0);
        const NodeView a = f.Child(group, 0);
        const NodeView b = f.Child(group, 2);
        const bool xwa = game == OptGame::XWA;
        // The name directly follows the 24-byte header.
        EXPECT_EQ(a.NamePointer, a.Offset + 124);
        EXPECT_EQ(a.ChildCount, xwa ? 1 : 0);
        // In XWA the one-entry child table follows the 9-byte name at 24 + 9 = 33, and in XvT
        // there is none.
        EXPECT_EQ(a.ChildTable, xwa ? a.Offset + 133 : 0);
        // The data fields come after the table, at 33 + 4 = 37 in XWA, and right after the name in
        // XvT.
        EXPECT_EQ(a.Data, a.Offset + (xwa ? 137 : 133));
        EXPECT_EQ(a.DataCount, xwa ? 1073741824 : 1);  // 0.5 x 2147483647 + 1, rounded down
        EXPECT_EQ(b.DataCount, xwa ? 536870912 : 1);   // 0.25 x 2147483647 + 1
        EXPECT_EQ(b.ChildCount, 0);
        EXPECT_EQ(b.Data, b.Offset + 133);
        const int64_t data = f.At(a.Data);
        // The data fields start with the palette block pointer at +0, followed by a zero.
        EXPECT_EQ(f.I32(data + 4), 0);
        // The 8 × 4 = 32 bytes of the largest level.
        EXPECT_EQ(f.I32(data + 8), 32);
        // All levels together: 32 + 8 (4 × 2) + 2 (2 × 1). Halving stops once a side reaches 1, so
        // the sum is 42.
        EXPECT_EQ(f.I32(data + 12), 32 + 8 + 2);
        EXPECT_EQ(f.I32(data + 16), 8);
        EXPECT_EQ(f.I32(data + 20), 4);
        // The palette block follows the levels directly.
        EXPECT_EQ(f.At(f.I32(data)), data + 24 + 42);
        // In XWA the texture's alpha node follows its 8192-byte palette block; XvT's block takes
        // 12288 bytes and has no alpha node after it.
        if (xwa) {
            const NodeView alpha = f.Node(f.I32(f.At(a.ChildTable)));
            EXPECT_EQ(alpha.Type, 26);
            // The alpha node follows the palette block.
            EXPECT_EQ(alpha.Offset, data + 24 + 42 + 8192);
            // The alpha node has one opacity byte for each of the 42 level bytes.
            EXPECT_EQ(alpha.DataCount, 42);
            EXPECT_EQ(alpha.Data, alpha.Offset + 124);
            // The FaceDataNode follows the alpha node's 24 + 42 bytes.
            EXPECT_EQ(f.At(f.ChildPointer(group, 1)), alpha.Offset + 24 + 42);
        } else {
            EXPECT_EQ(f.At(f.ChildPointer(group, 1)), data + 24 + 42 + 12288);
        }
    }
}

TEST(OptTextures, XwaIdsComeFromTheInjectedGenerator) {
    TempProject p;
    p.AddTexture("a.bmp", 2, 2, RampPalette());
    p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "a.bmp")}));
    OptWriteHooks one, two, other;
    one.NextRandom = SeededRandom(99);
    two.NextRandom = SeededRandom(99);
    other.NextRandom = SeededRandom(100);
    // The same seed must give the same bytes and another seed other bytes, so the ids depend only
    // on the injected generator.
    EXPECT_EQ(Build(p.state, OptGame::XWA, one), Build(p.state, OptGame::XWA, two));
    EXPECT_NE(Build(p.state, OptGame::XWA, one), Build(p.state, OptGame::XWA, other));

    // One generator runs through the whole write: each TextureNode takes the
    // next draw.
    p.AddTexture("b.bmp", 2, 2, RampPalette());
    // The second face uses b.bmp, so the write holds two TextureNodes.
    p.state.Meshes[0].LODs[0].Faces.push_back(Triangle(Corner(0, 0, 1), Corner(1, 0, 1), Corner(0, 1, 1), "b.bmp"));
    const std::vector<uint8_t> bytes = Build(p.state, OptGame::XWA, one);
    const OptFileView f(bytes);
    const NodeView group = f.Child(LodGroup(f, 0, OptGame::XWA), 0);
    // Replaying seed 99 gives the expected id of each node in turn. This relies on each Build
    // starting again from seed 99 with `one`.
    SeededRandom draws(99);
    const std::function<float()> sequence = [&] { return draws(); };
    EXPECT_EQ(f.Child(group, 0).DataCount, XwaTextureId(sequence));
    EXPECT_EQ(f.Child(group, 2).DataCount, XwaTextureId(sequence));

    struct Case {
        std::vector<float> draws;
        int32_t id;
    };
    // Each case lists the draws; the id is the first draw in range times 2147483647, plus 1,
    // rounded down. 0.75 gives 1610612736. 0 (giving the id 1), -0.5, 1.0 and NaN are drawn again.
    // In the last case a generator that only yields 0 still ends with the id 2.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.75f}, 1610612736},
        {{std::nextafter(1.0f, 0.0f)}, 2147483520},
        {{-0.5f, 1.0f, std::numeric_limits<float>::quiet_NaN(), 0.125f}, 268435456},
        {{0.0f}, 2},  // a generator stuck at 0
    };
    for (const Case& c : cases) {
        size_t next = 0;
        // Once the list runs out, the last draw repeats, which is how the generator stuck at 0 is
        // modelled.
        const std::function<float()> draw = [&] { return c.draws[std::min(next++, c.draws.size() - 1)]; };
        EXPECT_EQ(XwaTextureId(draw), c.id);
    }
}

// Faults that would give a wrong or broken file: the write is refused with
// a message and nothing is built.
TEST(OptRefusals, MessagesNameWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(TempProject&)> spoil;
        std::vector<std::string> says;
    };
    // A plain triangle with the given texture name; every case starts from one such face using
    // skin.bmp.
    const auto face = [](const char* name) {
        return Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), name);
    };
    // Messages count meshes and faces from 1. The message lists five places and then an ellipsis:
    // seven BLANK faces (F:2 to F:8) show only F:2 to F:6. A place in a LOD after the first
    // carries "(low LOD)".
    const Case cases[] = {
        {"missing base texture",
         [&](TempProject& p) {
             p.state.Meshes[0].LODs[0].Faces.push_back(face("hull.bmp"));
             MeshLOD low;
             low.Faces.push_back(face("skin.bmp"));
             low.Faces.push_back(face("hull.bmp"));
             p.state.Meshes[0].LODs.push_back(low);
         },
         {"\"hull.bmp\"", "M:1 F:2, M:1 F:2 (low LOD)", "The OPT file was not written."}},
        {"BLANK base texture",
         [&](TempProject& p) {
             for (int i = 0; i < 7; ++i) p.state.Meshes[0].LODs[0].Faces.push_back(face("BLANK"));
         },
         {"\"BLANK\"", "M:1 F:2, M:1 F:3, M:1 F:4, M:1 F:5, M:1 F:6, ..."}},
        {"size not a power of two",
         [&](TempProject& p) {
             // 12 is not a power of two, and the message quotes both sides as "12 x 8".
             p.AddTexture("odd.bmp", 12, 8, RampPalette());
             p.state.Meshes[0].LODs[0].Faces.push_back(face("odd.bmp"));
         },
         {"\"odd.bmp\"", "12 x 8", "powers of two"}},
        {"missing bitmap",
         [&](TempProject& p) { std::filesystem::remove(p.folder + "/skin.bmp"); },
         {"\"skin.bmp\"", "cannot be read"}},
        {"mesh without LOD",
         [&](TempProject& p) {
             // A mesh with no LOD is named by its entry in MeshNames.
             p.state.Meshes.push_back(Mesh{});
             p.state.MeshNames.push_back("wing");
         },
         {"\"wing\"", "no level of detail"}},
    };
    for (const Case& c : cases) {
        TempProject p;
        p.AddTexture("skin.bmp", 4, 4, RampPalette());
        p.state.Meshes.push_back(OneLodMesh({face("skin.bmp")}));
        p.state.MeshNames.push_back("hull");
        c.spoil(p);
        for (OptGame game : {OptGame::XvT, OptGame::XWA}) {
            const OptBuildResult r = BuildOptFile(p.state, game);
            // Each listed fragment must appear somewhere in the message, in any order.
            for (const std::string& part : c.says)
                EXPECT_NE(r.Error.find(part), std::string::npos) << c.what << ": " << r.Error;
            // A refusal comes with no bytes at all, not with part of a file.
            EXPECT_TRUE(r.Bytes.empty()) << c.what;
        }
    }
}

// A value that is not a finite number would reach the games, and our own
// import would read it as 0: both exports refuse it in save's words, naming
// the mesh and the value, and write nothing.
TEST(OptRefusals, ValuesThatAreNotFiniteNumbersWriteNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case makes one value non-finite and gives the words that name that value in the
    // message. Vertices, faces, LODs, hardpoints and glows are counted from 1.
    const struct {
        std::function<void(Mesh&)> spoil;
        const char* value;
    } cases[] = {
        {[&](Mesh& m) { m.LODs[0].Faces[0].Vertices[1].Normal.Y = inf; }, "the normal of vertex 2 of face 1 of LOD 1"},
        {[&](Mesh& m) { m.LODs[0].Faces[0].Vertices[0].Position.X = nan; },
         "the position of vertex 1 of face 1 of LOD 1"},
        {[&](Mesh& m) { m.LODs[0].Faces[0].SoftwareVector1.Z = -inf; }, "software vector 1 of face 1 of LOD 1"},
        {[&](Mesh& m) { m.LODs[0].LODDistance = nan; }, "the distance of LOD 1"},  // the file would hold 1
        {[&](Mesh& m) { m.Pivot.Z = -inf; }, "its pivot"},
        {[&](Mesh& m) { m.Hardpoints[0].Position.X = nan; }, "the position of hardpoint 1"},
        {[&](Mesh& m) { m.EngineGlows[0].Width = inf; }, "the size of engine glow 1"},  // XvT writes no glow
    };
    for (const auto& c : cases) {
        for (OptGame game : {OptGame::XvT, OptGame::XWA}) {
            SCOPED_TRACE(std::string(c.value) + (game == OptGame::XvT ? " XvT" : " XWA"));
            TempProject p;
            p.AddTexture("skin.bmp", 4, 4, RampPalette());
            Mesh mesh = OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "skin.bmp")});
            // One hardpoint and one glow exist only so that their cases have something to spoil.
            mesh.Hardpoints.resize(1);
            mesh.EngineGlows.resize(1);
            c.spoil(mesh);
            p.state.Meshes.push_back(mesh);
            p.state.MeshNames.push_back("hull");
            // An older file of the export's name is put in place first; a refusal must leave it as
            // it was.
            const std::string file = OptFileName(p.state.ProjectFolderName(), game);
            const std::vector<uint8_t> old = {'o', 'l', 'd'};
            ASSERT_EQ(WriteFileAtomically(p.folder, file, old), "");
            // The marker must survive a refusal: ExportOpt sets write states only after a file has
            // been written.
            p.state.Textures[0].WriteState = "before";

            const std::string refusal = std::string("Mesh 1 (\"hull\") holds a value that is not a finite number in ") +
                                        c.value + ", which an OPT file cannot store. The OPT file was not written.";
            const OptBuildResult built = BuildOptFile(p.state, game);
            EXPECT_EQ(built.Error, refusal);
            EXPECT_TRUE(built.Bytes.empty());
            // The export refuses with the build's exact message before anything is opened for
            // writing.
            EXPECT_EQ(ExportOpt(p.state, game), refusal);
            EXPECT_EQ(ReadFileBytes(p.folder + "/" + file), old);
            EXPECT_EQ(p.state.Textures[0].WriteState, "before");
            std::set<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(p.folder))
                names.insert(entry.path().filename().string());
            // The folder must hold the bitmap and the old file only; no temporary file may be
            // left.
            EXPECT_EQ(names, (std::set<std::string>{"skin.bmp", file}));
        }
    }
}

// A project file may hold illumination entries with a brightness level
// outside 1 to 16 (the page never stores one): what open accepts, the export
// accepts too, and such an entry leaves the colours it decides as they are.
TEST(OptExport, IlluminationEntriesOutsideTheLevelsAreAccepted) {
    for (OptGame game : {OptGame::XvT, OptGame::XWA}) {
        TempProject p;
        p.AddTexture("skin.bmp", 4, 4, RampPalette());
        p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "skin.bmp")}));
        p.state.MeshNames.push_back("hull");
        // Levels 0, 17 and 255 with the widest tolerance must neither refuse the build nor match
        // any colour.
        p.state.Textures[0].IlluminationEntries = {{0, 255, 0, 0, 0}, {17, 255, 0, 0, 0}, {255, 255, 0, 0, 0}};
        const OptBuildResult r = BuildOptFile(p.state, game);
        EXPECT_EQ(r.Error, "");
        EXPECT_FALSE(r.Bytes.empty());
    }
}

TEST(OptExport, WritesTheFolderNamedFileAndKeepsTheOldOneOnRefusal) {
    TempProject p;
    // The OPT file name comes from the project folder's name, here Wing.
    const std::string project = p.folder + "/Wing";
    std::filesystem::create_directory(project);
    p.state.ProjectFolder = project;
    p.AddTexture("skin.bmp", 4, 4, RampPalette());
    std::filesystem::rename(p.folder + "/skin.bmp", project + "/skin.bmp");
    p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "skin.bmp")}));

    EXPECT_EQ(OptFilePath(p.state, OptGame::XvT), project + "/Wing(xvt).opt");
    EXPECT_EQ(OptFilePath(p.state, OptGame::XWA), project + "/Wing(xwa).opt");

    // An older, longer file of the same name leaves nothing behind.
    const std::vector<uint8_t> old(50000, 0xAB);
    // The export must replace the file whole, so the 50000-byte tail cannot survive past the new
    // file's end.
    ASSERT_EQ(WriteFileAtomically(project, "Wing(xvt).opt", old), "");
    ASSERT_EQ(ExportOpt(p.state, OptGame::XvT), "");
    const auto written = ReadFileBytes(project + "/Wing(xvt).opt");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, Build(p.state, OptGame::XvT));
    // The size derived above, less two texture coordinates (all corners hold 0, 0).
    EXPECT_EQ(written->size(), 12996u - 16u);

    // A refusal leaves the file and the write states as they were.
    p.state.Meshes[0].LODs[0].Faces.push_back(Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "gone.bmp"));
    p.state.Textures[0].WriteState = "before";
    // The refusal names the missing bitmap in quotes.
    EXPECT_NE(ExportOpt(p.state, OptGame::XvT).find("\"gone.bmp\""), std::string::npos);
    EXPECT_EQ(ReadFileBytes(project + "/Wing(xvt).opt"), written);
    EXPECT_EQ(p.state.Textures[0].WriteState, "before");
    // The refused export must create no file for the other game either.
    EXPECT_FALSE(std::filesystem::exists(project + "/Wing(xwa).opt"));

    // No project: nothing to write into.
    State none;
    // A State without a project folder is refused with a message.
    EXPECT_NE(ExportOpt(none, OptGame::XWA), "");
}

// A disk that fills half way through the file: the export stops at the
// piece the file refused, having built no mesh after it (each mesh is built
// after its BeforeMesh, and the refused one is not told as done), and says
// why in the words of a write that failed; the old file stays as it was,
// byte for byte, with no temporary file beside it, and so do the write
// states. Refused in the header, in the first mesh, one in the middle and
// the last.
TEST(OptExport, RefusedPieceEndsTheBuildThere) {
    TempProject p;
    constexpr int kMeshes = 5;
    for (int m = 0; m < kMeshes; ++m) {
        const std::string name = "t" + FormatValue(int32_t{m}) + ".bmp";
        p.AddTexture(name, 64, 64, RampPalette());
        p.state.Meshes.push_back(
            OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), name),
                        Quad(Corner(0, 0, 1), Corner(1, 0, 1), Corner(1, 1, 1), Corner(0, 1, 1), name)}));
    }
    // Texture 2's transparency gives XWA an alpha node in mesh 2, so the meshes differ in size
    // between the games.
    p.state.Textures[2].TransparencyEntries.push_back({77, 0, 96, 200, 32});
    const std::vector<uint8_t> old(300000, 0x5A);
    for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
        const std::vector<uint8_t> whole = Build(p.state, game);
        const OptFileView f(whole);
        // Where each mesh starts in the file, and last its end.
        std::vector<int64_t> start;
        // Table pointers carry kPointerBase; taking it away gives each mesh's byte offset in the
        // file.
        for (int m = 0; m < kMeshes; ++m) start.push_back(f.I32(22 + 4 * m) - kPointerBase);
        start.push_back(static_cast<int64_t>(whole.size()));
        const std::string name = OptFileName(p.state.ProjectFolderName(), game);
        ASSERT_EQ(WriteFileAtomically(p.folder, name, old), "");
        // The file's room, and the meshes built before the one refused.
        struct Case {
            int64_t room;
            int32_t built;
        };
        // The cases set the room the file may take. With 10 bytes the header itself is refused and
        // no mesh starts. One byte past mesh 0's start refuses mesh 0. Halfway through mesh 2
        // means three BeforeMesh calls. One byte short of the end means all five.
        for (const Case c : {Case{10, 0}, Case{start[0] + 1, 1}, Case{(start[2] + start[3]) / 2, 3},
                             Case{start[kMeshes] - 1, kMeshes}}) {
            SCOPED_TRACE(c.room);
            for (Texture& t : p.state.Textures) t.WriteState = "before";
            std::vector<int32_t> before, after;
            OptWriteHooks hooks;
            // BeforeMesh reports each mesh that is started and AfterMesh each mesh that is
            // finished.
            hooks.BeforeMesh = [&](int32_t m) { before.push_back(m); };
            hooks.AfterMesh = [&](int32_t m) { after.push_back(m); };
            std::string refusal;
            {
                // The limit holds only inside this block, so reading files back afterwards is not
                // limited.
                file_test::FileSizeLimit fullDisk(static_cast<rlim_t>(c.room));
                refusal = ExportOpt(p.state, game, hooks);
            }
            std::vector<int32_t> built;
            for (int32_t m = 0; m < c.built; ++m) built.push_back(m);
            EXPECT_EQ(before, built);
            // The mesh being written when the file refused is started but never reported as done.
            if (!built.empty()) built.pop_back();
            EXPECT_EQ(after, built);
            EXPECT_TRUE(refusal.starts_with("Cannot write " + QuotedPath(OptFilePath(p.state, game)) + ": "))
                << refusal;
            EXPECT_TRUE(refusal.ends_with(". The OPT file was not written.")) << refusal;
            EXPECT_EQ(ReadFileBytes(OptFilePath(p.state, game)), old);
            for (const Texture& t : p.state.Textures) EXPECT_EQ(t.WriteState, "before");
            std::set<std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(p.folder))
                files.insert(entry.path().filename().string());
            std::set<std::string> expected = {name};
            // Only the old OPT file and the project's bitmaps may remain.
            for (const Texture& t : p.state.Textures) expected.insert(t.FileName);
            EXPECT_EQ(files, expected);
        }
        // The file is removed so the next game starts with only its own old file in the folder.
        std::filesystem::remove(OptFilePath(p.state, game));
    }
}

// What the export takes is counted before it is taken, the pictures of the
// textures it writes among it (two of 1024 x 1024 pixels here, 2 MiB): short
// of that room it is refused naming the need, having read no more of each
// bitmap than its header, and writes nothing; in the room it names it
// writes the file, and a MiB less refuses it.
TEST(OptExport, ShortOfRoomNothingIsWrittenAndTheRoomNamedRunsIt) {
    TempProject p;
    p.AddTexture("a.bmp", 1024, 1024, RampPalette());
    p.AddTexture("b.bmp", 1024, 1024, RampPalette());
    // A transparency entry gives the second texture an alpha node in XWA, which adds to what is
    // counted.
    p.state.Textures[1].TransparencyEntries.push_back({77, 0, 96, 200, 32});
    p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "a.bmp")}));
    p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "b.bmp")}));
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    const std::string prefix = "It needs about ";
    const std::string suffix = " MB of memory, and 0 MB are available. The OPT file was not written.";
    for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
        const std::string path = OptFilePath(p.state, game);
        for (Texture& t : p.state.Textures) t.WriteState = "before";
        std::string refusal;
        const uint64_t before = BytesReadFromFiles();
        {
            // With no memory available the export must be refused before any pixels are read.
            ScopedAvailableMemory none(0);
            refusal = ExportOpt(p.state, game);
        }
        // Only the two bitmap headers are read, kBitmapHeaderSize bytes each.
        EXPECT_EQ(BytesReadFromFiles() - before, 2u * kBitmapHeaderSize);
        ASSERT_TRUE(refusal.starts_with(prefix) && refusal.ends_with(suffix)) << refusal;
        EXPECT_FALSE(std::filesystem::exists(path));
        for (const Texture& t : p.state.Textures) EXPECT_EQ(t.WriteState, "before");
        // The number of MB named between the fixed prefix and suffix is parsed back as an integer.
        const auto named = ParseValue<int32_t>(
            std::string_view(refusal).substr(prefix.size(), refusal.size() - prefix.size() - suffix.size()));
        ASSERT_TRUE(named);
        // Two pictures of 1024 × 1024 single-byte pixels take 2 MiB, so the named need cannot be
        // smaller.
        EXPECT_GE(*named, 2);
        {
            // One MiB below the named need must still be refused, and no file may be written.
            ScopedAvailableMemory less((static_cast<uint64_t>(*named) - 1) * kMiB);
            EXPECT_NE(ExportOpt(p.state, game), "");
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        OptWriteHooks hooks;
        hooks.NextRandom = SeededRandom(7);
        {
            // With exactly the room named, the export succeeds. Seed 7 is the one Build fills in,
            // so the file matches Build.
            ScopedAvailableMemory room(static_cast<uint64_t>(*named) * kMiB);
            EXPECT_EQ(ExportOpt(p.state, game, hooks), "");
        }
        EXPECT_EQ(ReadFileBytes(path), Build(p.state, game));
        for (const Texture& t : p.state.Textures) EXPECT_EQ(t.WriteState, "USED");
    }
}

// Every pointer of a generated model's files lands on a node header, and
// the texture nodes appear once each.
TEST(OptContainer, GeneratedModelPointersAllLandOnNodes) {
    State state;
    const std::string folder = MakeTempFolder("mirvak_optgen_");
    // Four meshes, 400 faces, six textures of 16 × 16.
    const GeneratorOptions options{.meshCount = 4, .faceCount = 400, .textureCount = 6, .textureSize = 16};
    ASSERT_EQ(GenerateProject(state, options, {.folder = folder}), "");
    state.ProjectFolder = folder;
    for (OptGame game : {OptGame::XvT, OptGame::XWA}) {
        const std::vector<uint8_t> bytes = Build(state, game);
        const OptFileView f(bytes);
        int textureNodes = 0;
        // The walk follows every non-null child pointer down from each mesh. Any pointer that
        // lands off a node header shows up as an unknown kind.
        std::function<void(int32_t)> walk = [&](int32_t pointer) {
            const NodeView n = f.Node(pointer);
            // These are all the node kinds the writer is expected to emit.
            static const std::set<int32_t> kTypes = {0, 1, 3, 7, 11, 13, 20, 21, 22, 23, 24, 25, 26, 28};
            ASSERT_TRUE(kTypes.count(n.Type)) << "type " << n.Type << " at " << n.Offset;
            if (n.Type == 20) ++textureNodes;
            // Alpha nodes (26) and engine glow nodes (28) may appear only in XWA files.
            if (n.Type == 26 || n.Type == 28) {
                EXPECT_EQ(game, OptGame::XWA);
            }
            // Null pointers, such as the three empty slots of the XWA geometry group, are skipped.
            for (int k = 0; k < n.ChildCount; ++k)
                if (f.ChildPointer(n, k) != 0) walk(f.ChildPointer(n, k));
        };
        for (int m = 0; m < options.meshCount; ++m) walk(f.I32(22 + 4 * m));
        // Each of the six textures is written once as a kind-20 node, and later uses appear as
        // references.
        EXPECT_EQ(textureNodes, 6);
        EXPECT_EQ(f.I32(4), f.Size() - 8);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mirvak
