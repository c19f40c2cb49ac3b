// Picking on models of any size: a project opened with "open .KVZ", then
// clicks in the view at a mesh's, a face's or a corner's place select what
// lies there, however many LODs, faces and corners were named since the
// counters were reset (the generated 100,000-face model, 1,001 meshes, a
// Quad2Tri of 10,000 quads); and a click whose hit records outgrow the
// select buffer still selects what lies under the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "model/list_rows.h"
#include "model_generator.h"
#include "project/gui/project_commands.h"
#include "project/project_file.h"
#include "util/memory_room.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

class ViewPickModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.refreshers->fill = true;  // the panels fill the lists the pick reads
        viewtest::AntialiasingOff(*h.window);
    }

    // Writes the model as the project `name` in the start folder and opens
    // it with "open .KVZ".
    void Open(const State& model, const std::string& name) {
        const std::string folder = h.folder.path().toStdString() + "/" + name;
        std::filesystem::create_directories(folder);
        ASSERT_EQ(WriteProjectFile(model, folder, name + ".kvz"), "");
        h.dialogs.QueueOpenFile(ui::FileChoice{folder + "/" + name + ".kvz", name + ".kvz"});
        kvzopenmenu_Click(*h.window);
        ASSERT_EQ(h.state.MeshCount(), model.MeshCount());
        ASSERT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    }

    void Level(const char* level) { h.window->dispbar->Press(level); }

    void Shift(bool held) {
        if (held)
            h.controller->KeyDown(16, 1);
        else
            h.controller->KeyUp(16, 0);
    }

    Face& FaceAt(int32_t m, int32_t f) {
        return h.state.Meshes[static_cast<size_t>(m)].LODs[0].Faces[static_cast<size_t>(f)];
    }

    // The selected meshes, faces and corners at the high LOD, as
    // "m", "m/f", "m/f/k".
    std::vector<std::string> Selected() {
        std::vector<std::string> items;
        for (size_t m = 0; m < h.state.Meshes.size(); ++m) {
            const MeshLOD& level = h.state.Meshes[m].LODs[0];
            if (level.Selected == kTrue) items.push_back(std::to_string(m));
            for (size_t f = 0; f < level.Faces.size(); ++f) {
                const Face& face = level.Faces[f];
                const std::string at = std::to_string(m) + "/" + std::to_string(f);
                if (face.Selected == kTrue) items.push_back(at);
                for (int k = 0; k < face.CornerCount(); ++k)
                    if (face.Vertices[static_cast<size_t>(k)].Selected == kTrue)
                        items.push_back(at + "/" + std::to_string(k));
            }
        }
        return items;
    }

    std::string CurrentRow(const ui::ListBox& list) {
        const int row = list.ListIndex();
        return row < 0 ? "" : list.List(row);
    }

    ViewHarness h;
};

// A face of the generated model made a square (or half of one) of side 40
// above every other face and mark, so that a click inside it or on one of
// its corners lands on it alone.
void LiftAboveTheModel(Face& face) {
    const bool triangle = face.IsTriangle();
    const Vector3 at = face.Vertices[0].Position;
    const Vector3 corners[4] = {{at.X, at.Y, 200}, {at.X + 40, at.Y, 200}, {at.X + 40, at.Y + 40, 200},
                                {at.X, at.Y + 40, 200}};
    for (size_t k = 0; k < 4; ++k) face.Vertices[k].Position = corners[k];
    if (triangle) face.Vertices[3].Position = face.Vertices[0].Position;
}

// On the generated 100,000-face model (50 meshes), a click on a face of a
// selected mesh selects it and a click on one of its corners selects that
// corner, in the first mesh and in meshes whose faces were named far past
// the first 18,000.
TEST_F(ViewPickModelsTest, EveryFaceAndCornerOfTheGeneratedModelIsPicked) {
    State model;
    ASSERT_EQ(GenerateProject(model, {.textureCount = 2, .textureSize = 8},
                              {.folder = h.folder.path().toStdString() + "/generated"}),
              "");
    struct Sample {
        int32_t mesh, face, corner;
    };
    const int32_t lastFace = model.Meshes[49].LODs[0].FaceCount() - 1;
    const Sample samples[] = {{0, 0, 2}, {12, 1000, 3}, {30, 700, 2}, {49, lastFace, 1}, {49, 5, 2}};  // 5: a triangle
    for (const Sample& s : samples)
        LiftAboveTheModel(model.Meshes[static_cast<size_t>(s.mesh)].LODs[0].Faces[static_cast<size_t>(s.face)]);
    Open(model, "generated");
    Level("texture");  // the faces are drawn filled

    for (const Sample& s : samples) {
        SCOPED_TRACE("mesh " + std::to_string(s.mesh) + " face " + std::to_string(s.face));
        const Face& face = FaceAt(s.mesh, s.face);
        ASSERT_LT(s.corner, face.CornerCount());
        const Vector3 inside = {face.Vertices[0].Position.X + 25, face.Vertices[0].Position.Y + 10, 200};
        const std::string m = std::to_string(s.mesh), f = m + "/" + std::to_string(s.face);

        Level("mesh");
        h.Click(inside);
        EXPECT_EQ(Selected(), std::vector<std::string>{m});
        Level("face");
        h.Click(inside);
        EXPECT_EQ(Selected(), (std::vector<std::string>{m, f}));
        EXPECT_EQ(CurrentRow(*h.Geometry().facelist), MakeListRow(RowKind::FaceRow, s.mesh, s.face));
        Level("vertex");
        const Vector3& corner = face.Vertices[static_cast<size_t>(s.corner)].Position;
        h.Click(corner);
        EXPECT_EQ(Selected(), (std::vector<std::string>{m, f, f + "/" + std::to_string(s.corner)}));
        EXPECT_EQ(CurrentRow(*h.Geometry().Xvertexlist),
                  MakeListRow(RowKind::VertexRow, s.mesh, s.face, s.corner, corner.X));
    }
}

// 1,001 meshes of one square each, apart on a grid around the origin: a
// click on the last one selects it.
TEST_F(ViewPickModelsTest, TheLastOfAThousandAndOneMeshesIsPicked) {
    State model;
    for (int32_t m = 0; m < 1001; ++m) {
        const float x = static_cast<float>(m % 32 - 16) * 10, y = static_cast<float>(m / 32 - 16) * 10;
        model.Meshes.push_back(MeshOf({Square(x, y, 0, 4, 0)}, 0));
        model.MeshNames.push_back("MESH " + std::to_string(m + 1));
    }
    Open(model, "many");
    for (int32_t m : {1000, 999, 0}) {
        SCOPED_TRACE(m);
        h.Click(h.state.Meshes[static_cast<size_t>(m)].LODs[0].Center);
        EXPECT_EQ(Selected(), std::vector<std::string>{std::to_string(m)});
        EXPECT_EQ(h.Geometry().meshlist->ListIndex(), m);
    }
}

// Quad2Tri of 10,000 quads names 10,000 new triangles: a click on the last
// new one selects it, and a click on a corner its quad's two triangles
// share (the copy keeps the name) selects that corner of both.
TEST_F(ViewPickModelsTest, ANewTriangleOfAQuad2TriOfTenThousandQuadsIsPicked) {
    State model;
    std::vector<Face> quads;
    for (int32_t q = 0; q < 9999; ++q)
        quads.push_back(Square(static_cast<float>(q % 100) - 50, static_cast<float>(q / 100) - 50, 0, 1, 0));
    quads.push_back(Square(-20, -20, 50, 40, 0));  // above the others and their normals
    model.Meshes.push_back(MeshOf(std::move(quads), 0));
    model.MeshNames.push_back("GRID");
    Open(model, "grid");
    Level("texture");  // the faces are drawn filled
    h.Click({0, 0, 50});
    ASSERT_EQ(Selected(), std::vector<std::string>{"0"});
    guitest::MenuItem(*h.window, "quad2trimenu")->trigger();
    ASSERT_EQ(h.state.Meshes[0].LODs[0].FaceCount(), 20000);

    // The split: (V0, V1, V3) at 19998 and the new (V1, V2, V3) at 19999.
    Level("face");
    h.Click({10, 5, 50});
    EXPECT_EQ(Selected(), (std::vector<std::string>{"0", "0/19999"}));
    EXPECT_EQ(CurrentRow(*h.Geometry().facelist), MakeListRow(RowKind::FaceRow, 0, 19999));
    Shift(true);
    h.Click({-10, -5, 50});
    Shift(false);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"0", "0/19998", "0/19999"}));

    Level("vertex");
    h.Click({20, -20, 50});  // V1
    EXPECT_EQ(Selected(), (std::vector<std::string>{"0", "0/19998", "0/19998/1", "0/19999", "0/19999/0"}));
}

// Faces stacked under the pointer give more hit records than the select
// buffer first holds: the replay runs again with more room and the face on
// top is picked; without memory to grow, one of the faces whose records
// fitted is hit rather than none (the selection replay alone: a selection
// there would find no room for the frame of its scene either).
TEST_F(ViewPickModelsTest, HitRecordsBeyondTheSelectBuffer) {
    std::vector<Face> stack;
    for (int32_t f = 0; f < 20000; ++f) stack.push_back(Square(-2, -2, static_cast<float>(f) / 1000, 4, f + 1));
    h.Load({MeshOf(std::move(stack), 1)});
    Level("texture");
    Level("no norm");
    h.Click({0, 0, 20});
    ASSERT_EQ(Selected(), std::vector<std::string>{"0"});
    ASSERT_EQ(h.Geometry().facelist->ListCount(), 20000);
    Level("face");

    {
        ScopedAvailableMemory none(uint64_t{768} << 10);
        const QPointF at = h.Project({0, 0, 20});
        const PickHit hit = h.controller->HitAt(static_cast<float>(at.x()), static_cast<float>(at.y()));
        EXPECT_EQ(hit.Name.Kind, PickKind::Face);
        EXPECT_NE(hit.Name.Name, 20000) << "the face on top, whose records did not fit";
    }
    h.Click({0, 0, 20});
    EXPECT_EQ(Selected(), (std::vector<std::string>{"0", "0/19999"}));
}

}  // namespace
}  // namespace mirvak
