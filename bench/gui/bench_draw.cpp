// What the user waits for in the view on the generated model (50 meshes,
// 100,000 faces over two LODs, 100 bitmaps of 256 x 256) with software
// OpenGL: the replay of the scene against the bare limit of the same
// triangles, the first repaint after a mesh move and after a meshlist
// selection, a pick, a frame of the transformation preview and "open .KVZ"
// to the first picture.
//
// Each view benchmark runs in wire and in texture mode, on the model as
// generated (every face with a texture drawn at random, so the texture
// changes from one face to the next) and on the same model with each LOD's
// faces in runs of one texture, as an OPT file stores them (texture_runs).
// On llvmpipe each change of texture costs a few microseconds whatever is
// drawn (the rasteriser copies its fragment state), so the generated model
// replays in texture mode at about that cost per face and pass, while faces
// in runs of one texture pay it once per run.
//
// Targets: the replay at most 2 x the bare limit (x_bare, measured in the
// same loop); the first repaint after a mesh move and after a meshlist
// selection under 150 ms; a pick (selection replay and hit choice) under
// 100 ms; the preview at least 10 frames a second in wire mode; "open .KVZ"
// to the first picture under 1.5 s. Needs a GL context: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "hitzone/gui/frmtransformation.h"
#include "project/gui/project_commands.h"
#include "scene_bench.h"
#include "view_probe.h"

namespace mirvak {
namespace {

using Clock = BenchClock;

enum Layout { kGenerated = 0, kTextureRuns = 1 };

void ModesAndLayouts(benchmark::internal::Benchmark* b) {
    b->ArgNames({"texture", "texture_runs"})
        ->ArgsProduct({{kWire, kTexture}, {kGenerated, kTextureRuns}})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// The corners of the high LOD of every mesh as the triangles a face is drawn
// as, with texture coordinates and the edge flags that leave the inner
// diagonal of a quad out of the outline.
struct Triangles {
    std::vector<float> positions;
    std::vector<float> coordinates;
    std::vector<GLboolean> edges;
    GLsizei count = 0;

    explicit Triangles(const State& state) {
        for (const Mesh& mesh : state.Meshes)
            for (const Face& face : mesh.LODs[0].Faces) {
                auto corner = [&](int c, bool edge) {
                    const FaceVertex& v = face.Vertices[static_cast<size_t>(c)];
                    positions.insert(positions.end(), {v.Position.X, v.Position.Y, v.Position.Z});
                    coordinates.insert(coordinates.end(), {v.U, v.V});
                    edges.push_back(edge ? GL_TRUE : GL_FALSE);
                };
                if (face.IsTriangle()) {
                    corner(0, true), corner(1, true), corner(2, true);
                } else {
                    corner(0, true), corner(1, true), corner(2, false);
                    corner(0, false), corner(2, true), corner(3, true);
                }
            }
        count = static_cast<GLsizei>(edges.size());
    }

    // One glDrawArrays of every triangle from client arrays (twice in
    // texture mode, a draw per pass, with one texture), no names, in the
    // render state of the scene; in texture mode with both sides drawn, so
    // the triangles the scene draws are drawn here too whichever side they
    // show.
    void Draw(bool textured, GLuint texture) const {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_EDGE_FLAG_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, coordinates.data());
        glEdgeFlagPointer(0, edges.data());
        glColor4f(1, 1, 1, 1);
        glLineWidth(1);
        if (textured) {
            glDisable(GL_CULL_FACE);
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            glDrawArrays(GL_TRIANGLES, 0, count);
            glDrawArrays(GL_TRIANGLES, 0, count);
            glDisable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_CULL_FACE);
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glDrawArrays(GL_TRIANGLES, 0, count);
        }
        glDisableClientState(GL_EDGE_FLAG_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};

// The generated model opened in the editor, in the render mode asked for,
// mesh 0 alone selected and current at the high LOD.
struct DrawBench : SceneBench {
    DrawBench(int64_t mode, int64_t layout) {
        if (layout == kTextureRuns) {
            for (Mesh& mesh : state.Meshes)
                for (MeshLOD& lod : mesh.LODs)
                    std::stable_sort(lod.Faces.begin(), lod.Faces.end(), [](const Face& a, const Face& b) {
                        return a.TextureNames[0] < b.TextureNames[0];
                    });
        }
        if (mode == kTexture)
            state.RenderMode = "texture";
        else
            state.RenderMode = "wire";
        SelectOnly(0);
        controller->UpdateBounds();
        Repaint();
    }

    QPointF CentreOf(size_t mesh) {
        const Vector3& centre = state.Meshes[mesh].LODs[0].Center;
        return ProjectToView(View(), centre.X, centre.Y, centre.Z);
    }

    GLuint FirstTexture() {
        const ViewTexture* texture = View().Texture(state.Textures[0].KeyedViewTexture);
        return texture ? texture->GLName() : 0;
    }
};

// The replay of list 3 (paint:0) or of the scene as the view's Draw plays
// it (paint:1: on a software driver the paint's steps with its waits for
// the driver, waits, which keep the driver's batches to one; list 3 leaves
// it to keep up to four of its own), without the window's composition
// around it, and, in the same loop, the bare limit: the same triangles in
// one draw from client arrays.
void BM_DrawReplay(benchmark::State& bs) {
    DrawBench bench(bs.range(0), bs.range(1));
    const bool paint = bs.range(2) != 0;
    const bool textured = bs.range(0) == kTexture;
    const Triangles triangles(bench.state);
    const GLuint texture = bench.FirstTexture();
    ViewControl::CurrentScope scope(bench.View());
    double replay = 0, bare = 0;
    for (auto _ : bs) {
        const Clock::time_point start = Clock::now();
        if (paint) {
            bench.controller->Draw();
        } else {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glCallList(CXXX::kSceneList);
        }
        glFinish();
        const Clock::time_point replayed = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        triangles.Draw(textured, texture);
        glFinish();
        replay += Seconds(start, replayed);
        bare += Seconds(replayed, Clock::now());
        bs.SetIterationTime(Seconds(start, replayed));
    }
    bs.counters["bare_ms"] = benchmark::Counter(bare * 1000, benchmark::Counter::kAvgIterations);
    bs.counters["x_bare"] = bare > 0 ? replay / bare : 0;
    if (paint) bs.counters["waits"] = bench.controller->WaitsInLastPaint();
}
BENCHMARK(BM_DrawReplay)
    ->ArgNames({"texture", "texture_runs", "paint"})
    ->ArgsProduct({{kWire, kTexture}, {kGenerated, kTextureRuns}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The bare limit alone.
void BM_DrawBareLimit(benchmark::State& bs) {
    DrawBench bench(bs.range(0), kGenerated);
    const Triangles triangles(bench.state);
    const GLuint texture = bench.FirstTexture();
    ViewControl::CurrentScope scope(bench.View());
    for (auto _ : bs) {
        const Clock::time_point start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        triangles.Draw(bs.range(0) == kTexture, texture);
        glFinish();
        bs.SetIterationTime(Seconds(start, Clock::now()));
    }
    bs.counters["triangles"] = static_cast<double>(triangles.count / 3);
}
BENCHMARK(BM_DrawBareLimit)
    ->ArgName("texture")
    ->Arg(kWire)
    ->Arg(kTexture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Mesh 0 moved along X by its position box and the post-edit sequence
// (MeshMoveEdit); the handler's time, and the first repaint after it
// (first_repaint_ms).
void BM_DrawAfterMeshMove(benchmark::State& bs) {
    DrawBench bench(bs.range(0), bs.range(1));
    MeshMoveEdit move;
    TimeWithFirstRepaint(bs, bench, [&] { move(bench); });
}
BENCHMARK(BM_DrawAfterMeshMove)->Apply(ModesAndLayouts);

// A click on row 1 of meshlist, then on row 0, and so on (MeshListClick).
void BM_DrawAfterMeshListSelect(benchmark::State& bs) {
    DrawBench bench(bs.range(0), bs.range(1));
    MeshListClick click;
    TimeWithFirstRepaint(bs, bench, [&] { click(bench); });
    if (!click.SelectedLast(bench)) bs.SkipWithError("the click selected another mesh");
}
BENCHMARK(BM_DrawAfterMeshListSelect)->Apply(ModesAndLayouts);

// A click's pick on mesh 1, then on mesh 0: the selection replay and the
// choice of the nearest hit, the selection left as it is. after_edit: a
// corner of both meshes moved and the scene rebuilt before each pick (not
// timed), as for the first click after an edit.
void BM_DrawPick(benchmark::State& bs) {
    DrawBench bench(bs.range(0), kGenerated);
    const bool afterEdit = bs.range(1) != 0;
    const QPointF at[2] = {bench.CentreOf(0), bench.CentreOf(1)};
    int next = 1;
    float nudge = 0.5f;
    int32_t hits = 0;
    for (auto _ : bs) {
        if (afterEdit) {
            for (size_t m = 0; m < 2; ++m) bench.state.Meshes[m].LODs[0].Faces[0].Vertices[1].Position.Z += nudge;
            nudge = -nudge;
            bench.controller->CreateCall();
        }
        const Clock::time_point start = Clock::now();
        const PickHit hit = bench.controller->HitAt(static_cast<float>(at[next].x()), static_cast<float>(at[next].y()));
        bs.SetIterationTime(Seconds(start, Clock::now()));
        hits += hit.Hit ? 1 : 0;
        next = 1 - next;
    }
    // The records of a replay at the last point picked.
    std::vector<int32_t> items;
    const QPointF& last = at[1 - next];
    bench.View().SelectAt(static_cast<float>(last.x()), static_cast<float>(last.y()), items);
    bs.counters["records"] = HitRecordCount(items);
    if (hits == 0) bs.SkipWithError("no pick hit anything");
}
BENCHMARK(BM_DrawPick)
    ->ArgNames({"texture", "after_edit"})
    ->ArgsProduct({{kWire, kTexture}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A frame of the transformation preview with its three parts on and every
// mesh selected (all 50 move): the repaint, rebuild and replay.
void BM_DrawPreviewFrame(benchmark::State& bs) {
    DrawBench bench(bs.range(0), bs.range(1));
    frmtransformation& t = *bench.window->transformationWindow;
    for (ui::CheckBox* box : {t.rotanimaxis, t.rotanimaim, t.rotanimdegree}) box->SetValue(1);
    for (int32_t m = 0; m < bench.state.MeshCount(); ++m) bench.window->geometryWindow->meshlist->SetSelected(m, true);
    bench.state.ToolWindow = kRotationTool;
    bench.controller->CreateCall();
    bench.Repaint();
    double frames = 0;
    for (auto _ : bs) {
        const Clock::time_point start = Clock::now();
        bench.Repaint();
        const double frame = Seconds(start, Clock::now());
        frames += frame;
        bs.SetIterationTime(frame);
    }
    bs.counters["fps"] =
        benchmark::Counter(static_cast<double>(bs.iterations()) / frames, benchmark::Counter::kDefaults);
}
BENCHMARK(BM_DrawPreviewFrame)->Apply(ModesAndLayouts);

// "open .KVZ" of the generated project (written once, with its bitmaps)
// into an empty editor, to the view's first picture: the menu handler, then
// the repaint (first_repaint_ms of the time).
void BM_DrawOpenProject(benchmark::State& bs) {
    RefresherBench editor(0);
    State generated;
    const std::string project = MakeTempFolder("mirvak_bench_open_");
    const std::string why = GenerateProject(
        generated, BenchModel(), {.folder = project, .startValues = true, .projectFile = "bench.kvz", .reuse = true});
    const std::string path = project + "/bench.kvz";
    if (!why.empty()) {
        bs.SkipWithError(why.c_str());
        return;
    }
    double repaint = 0;
    for (auto _ : bs) {
        bs.PauseTiming();
        State& state = editor.state;
        state.Meshes.clear();
        state.MeshNames.clear();
        state.Textures.clear();
        state.ModelChanged = kNoUnsavedChanges;
        editor.window->geometryWindow->meshlist->Clear();
        editor.controller->CreateCall();
        editor.View().Redraw();
        editor.dialogs.QueueOpenFile(ui::FileChoice{path, "bench.kvz"});
        bs.ResumeTiming();
        const Clock::time_point start = Clock::now();
        kvzopenmenu_Click(*editor.window);
        const Clock::time_point opened = Clock::now();
        editor.View().Redraw();
        {
            ViewControl::CurrentScope scope(editor.View());
            glFinish();
        }
        repaint += Seconds(opened, Clock::now());
        bs.SetIterationTime(Seconds(start, Clock::now()));
    }
    if (editor.state.MeshCount() != 50 || !editor.dialogs.MsgBoxPrompts().empty())
        bs.SkipWithError("the project did not open");
    bs.counters["first_repaint_ms"] = benchmark::Counter(repaint * 1000, benchmark::Counter::kAvgIterations);
    std::error_code ec;
    std::filesystem::remove_all(project, ec);
}
BENCHMARK(BM_DrawOpenProject)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
