// The geometry window's handlers on the generated model (50 meshes, 100,000
// faces over two LODs, 100 textures), run as the user's events run them,
// each measured as its own steps, with its refreshers, or whole (scene
// rebuild included): HandlerPart in handler_bench.h.
//
// Targets: each selection handler's own steps for all meshes, 10,000 faces
// and all corners of 10,000 faces under 20 ms, with its refreshers under
// 100 ms; move, turn and scale of 10,000 faces (edit, bounds, rounding)
// under 25 ms; the assignment of 50,000 faces, the delete of a mesh that
// holds the only uses of 50 textures and the delete of 50,000 faces under
// 50 ms of own work. Needs a GL context: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <functional>

#include "app/gui/current_items.h"
#include "bench_size.h"
#include "geometry/gui/face_panel.h"
#include "geometry/gui/frmmeshchoice.h"
#include "geometry/gui/mesh_choice.h"
#include "geometry/gui/mesh_panel.h"
#include "geometry/gui/selection_lists.h"
#include "handler_bench.h"
#include "model/value_box.h"
#include "model/value_text.h"

namespace mirvak {
namespace {

using Part = HandlerPart;

// The generated model in the running editor, with ways to take the
// refreshers and the scene rebuild out of the handlers' path.
struct GeometryBench : RefresherBench {
    GeometryBench() { window->geometryWindow->meshlist->SetListIndex(0); }

    void Run(Part part, const std::function<void()>& handler) { RunPart(*window, part, handler); }

    frmgeometry& g() { return *window->geometryWindow; }

    // Selects the high LOD faces of meshes first.. in order, n in all;
    // every mesh stays selected at the high LOD.
    void SelectFaces(int32_t n, int32_t firstMesh) {
        for (size_t m = static_cast<size_t>(firstMesh); m < state.Meshes.size() && n > 0; ++m)
            for (Face& face : state.Meshes[m].LODs[0].Faces) {
                if (n == 0) break;
                face.Selected = -1;
                --n;
            }
    }

    // A copy of what an edit that removes things changes, to put back
    // between iterations.
    struct Saved {
        std::vector<Mesh> meshes;
        std::vector<std::string> names;
        std::vector<Texture> textures;
    };
    Saved Save() const { return {state.Meshes, state.MeshNames, state.Textures}; }
    void Restore(const Saved& saved) {
        state.Meshes = saved.meshes;
        state.MeshNames = saved.names;
        state.Textures = saved.textures;
        g().meshlist->SetRows(state.MeshNames);
        std::vector<bool> rows(state.Meshes.size());
        for (size_t m = 0; m < rows.size(); ++m) rows[m] = state.Meshes[m].LODs[0].Selected == kTrue;
        g().meshlist->SetSelection(rows);
        g().meshlist->SetListIndex(0);
        frmtexture& t = *window->textureWindow;
        std::vector<std::string> labels;
        for (int32_t i = 0; i < state.TextureCount(); ++i) labels.push_back(TextureLabel(i));
        for (ui::ListBox* list : {t.trans.texturelist, t.illum.texturelist}) {
            list->SetRows(labels);
            list->SetListIndex(0);
        }
    }
};

// ---------------------------------------------------------------- selection

// All 50 rows selected, the last current, released with Shift: every mesh's
// flag written; MeshScreens then lists the 66,667 faces of the high LOD.
void BM_MeshListSelection(benchmark::State& bs, Part part) {
    GeometryBench bench;
    bench.g().meshlist->SetListIndex(bench.state.MeshCount() - 1);
    for (auto _ : bs) bench.Run(part, [&] { meshlist_MouseUp(*bench.window, 1); });
    bs.SetLabel(PartName(part));
}

// 10,000 of the 66,667 listed faces selected, a Ctrl release over the list:
// every row decoded and its face's flag written; FaceScreens then lists the
// 40,000 corners in each of the eight vertex lists.
void BM_FaceListSelection(benchmark::State& bs, Part part) {
    GeometryBench bench;
    bench.SelectQuads(BenchCount(10000));
    bench.refreshers->MeshScreens(0, 0);
    ui::ListBox& faces = *bench.g().facelist;
    for (int r = 0; r < faces.ListCount(); ++r)
        if (faces.Selected(r)) {
            faces.SetListIndex(r);
            break;
        }
    for (auto _ : bs) bench.Run(part, [&] { facelist_MouseUp(*bench.window, 2); });
    bs.counters["rows"] = faces.ListCount();
    bs.counters["selected"] = faces.SelCount();
}

// All 40,000 corners of 10,000 faces selected, the last row current: every
// row decoded and its corner's flag written, the seven other lists take the
// selection, the current corner's face row is found; VertexScreens then
// shows the corner.
void BM_VertexListSelection(benchmark::State& bs, Part part) {
    GeometryBench bench;
    const auto [m, f] = bench.SelectQuads(BenchCount(10000));
    bench.refreshers->MeshScreens(0, 0);
    bench.refreshers->FaceScreens(m, 0, f);
    ui::ListBox& corners = *bench.g().Xvertexlist;
    corners.SetListIndex(corners.ListCount() - 1);
    for (auto _ : bs) bench.Run(part, [&] { vertexlist_MouseUp(*bench.window, corners); });
    bs.counters["rows"] = corners.ListCount();
    bs.counters["selected"] = corners.SelCount();
}

// ---------------------------------------------------------------- face boxes

// Move, turn and scale of 10,000 selected faces through their boxes (the
// face panel shows the first), each with the bounds pass and the rounding.
void BM_FaceBoxes(benchmark::State& bs, int box, Part part) {
    GeometryBench bench;
    bench.state.SelectionLevel = kFaceLevel;
    const auto [m, f] = bench.SelectQuads(BenchCount(10000));
    bench.refreshers->MeshScreens(0, 0);
    bench.refreshers->FaceScreens(m, 0, f);
    frmgeometry& g = bench.g();
    for (int r = 0; r < g.facelist->ListCount(); ++r)
        if (g.facelist->Selected(r)) {
            g.facelist->SetListIndex(r);
            break;
        }
    ui::TextBox* boxes[3] = {g.Xfacetext, g.Xfaceangletext, g.Xfacesizetext};
    ui::TextBox* target = boxes[box];
    bool forth = true;
    for (auto _ : bs) {
        bs.PauseTiming();
        const CurrentItem face = CurrentOf(*bench.window, ItemList::Face);
        const double x =
            bench.state.Meshes[static_cast<size_t>(face.Mesh)].LODs[0].Faces[static_cast<size_t>(face.Item)].Center.X;
        const char* turn = forth ? "1" : "-1";
        const char* scale = forth ? "200" : "50";
        target->SetText(box == 0 ? FormatValue(x + (forth ? 1 : -1)) : box == 1 ? turn : scale);
        forth = !forth;
        bs.ResumeTiming();
        // Leaving the box: the same edit without the box's and the view's
        // repaints, which a stepping key adds (whole).
        bench.Run(part, [&] {
            if (part == Part::Whole)
                target->KeyDown(kKeyEnter, 0);
            else
                target->Validate();
        });
    }
    bs.SetLabel(std::string(box == 0 ? "move " : box == 1 ? "turn " : "scale ") + PartName(part));
}

// ---------------------------------------------------------------- removals

// The face panel's Delete with 50,000 of the 66,667 high LOD faces selected
// (meshes 13 on): their texture releases, the clean-up that removes the
// emptied meshes, the texture rows, meshlist, the bounds pass, the rounding.
void BM_FaceDelete50000(benchmark::State& bs, Part part) {
    GeometryBench bench;
    bench.state.SelectionLevel = kFaceLevel;
    bench.SelectFaces(BenchCount(50000), 12);
    const GeometryBench::Saved saved = bench.Save();
    for (auto _ : bs) {
        bs.PauseTiming();
        bench.Restore(saved);
        bs.ResumeTiming();
        bench.Run(part, [&] { facedeletebut_Click(*bench.window); });
    }
    bs.counters["meshes_left"] = bench.state.MeshCount();
    bs.counters["textures_left"] = bench.state.TextureCount();
}

// The face-level "Assign to Mesh" OK moving 50,000 faces into mesh 0, with
// the clean-up of the emptied meshes, the bounds pass and the rounding.
// "room" first gives the target's high LOD the room for them, apart from
// the timing, so that the first touch of that fresh memory shows apart.
void BM_AssignFaces50000(benchmark::State& bs, Part part, bool room) {
    GeometryBench bench;
    bench.state.SelectionLevel = kFaceLevel;
    bench.SelectFaces(BenchCount(50000), 12);
    const GeometryBench::Saved saved = bench.Save();
    for (auto _ : bs) {
        bs.PauseTiming();
        bench.Restore(saved);
        if (room)
            bench.state.Meshes[0].LODs[0].Faces.reserve(bench.state.Meshes[0].LODs[0].Faces.size() +
                                                        static_cast<size_t>(BenchCount(50000)));
        ShowMeshChoice(*bench.window, AssignPanel::Face);
        bench.window->meshchoiceWindow->meshlist->SetListIndex(0);
        bs.ResumeTiming();
        bench.Run(part, [&] { OKButton_Click(*bench.window); });
    }
    bs.counters["target_faces"] = bench.state.Meshes[0].LODs[0].FaceCount();
    bs.SetLabel(std::string(PartName(part)) + (room ? ", room ready" : ", as run"));
}

// The mesh panel's Delete of mesh 0 alone at the high LOD, which holds the
// only uses of 50 textures added for it: the releases, meshlist and both
// texture lists (TextureScreens of the current texture among the
// refreshers).
void BM_MeshDelete50Textures(benchmark::State& bs, Part part) {
    GeometryBench bench;
    Mesh& first = bench.state.Meshes[0];
    for (int i = 0; i < 50; ++i) {
        Texture texture;
        texture.FileName = "only" + std::to_string(i) + ".bmp";
        first.LODs[0].Faces[static_cast<size_t>(i)].TextureNames[0] = texture.FileName;
        bench.state.Textures.push_back(texture);
    }
    for (size_t m = 1; m < bench.state.Meshes.size(); ++m) bench.state.Meshes[m].LODs[0].Selected = kFalse;
    const GeometryBench::Saved saved = bench.Save();
    for (auto _ : bs) {
        bs.PauseTiming();
        bench.Restore(saved);
        bs.ResumeTiming();
        bench.Run(part, [&] { meshdeletebut_Click(*bench.window); });
    }
    bs.counters["textures_removed"] = static_cast<double>(saved.textures.size()) - bench.state.TextureCount();
}

void AllParts(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); }

BENCHMARK_CAPTURE(BM_MeshListSelection, own, Part::Own)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_MeshListSelection, refreshers, Part::Refreshers)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_FaceListSelection, own, Part::Own)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_FaceListSelection, refreshers, Part::Refreshers)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_VertexListSelection, own, Part::Own)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_VertexListSelection, refreshers, Part::Refreshers)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_VertexListSelection, whole, Part::Whole)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_FaceBoxes, move_own, 0, Part::Own)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_FaceBoxes, turn_own, 1, Part::Own)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_FaceBoxes, scale_own, 2, Part::Own)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_FaceBoxes, move_refreshers, 0, Part::Refreshers)->Apply(AllParts);
BENCHMARK_CAPTURE(BM_FaceDelete50000, own, Part::Own)->Apply(AllParts)->Iterations(10);
BENCHMARK_CAPTURE(BM_FaceDelete50000, refreshers, Part::Refreshers)->Apply(AllParts)->Iterations(3);
BENCHMARK_CAPTURE(BM_FaceDelete50000, whole, Part::Whole)->Apply(AllParts)->Iterations(3);
BENCHMARK_CAPTURE(BM_AssignFaces50000, own_as_run, Part::Own, false)->Apply(AllParts)->Iterations(10);
BENCHMARK_CAPTURE(BM_AssignFaces50000, own_room_ready, Part::Own, true)->Apply(AllParts)->Iterations(10);
BENCHMARK_CAPTURE(BM_AssignFaces50000, refreshers, Part::Refreshers, false)->Apply(AllParts)->Iterations(3);
BENCHMARK_CAPTURE(BM_AssignFaces50000, whole, Part::Whole, false)->Apply(AllParts)->Iterations(3);
BENCHMARK_CAPTURE(BM_MeshDelete50Textures, own, Part::Own)->Apply(AllParts)->Iterations(10);
BENCHMARK_CAPTURE(BM_MeshDelete50Textures, refreshers, Part::Refreshers)->Apply(AllParts)->Iterations(3);

}  // namespace
}  // namespace mirvak
