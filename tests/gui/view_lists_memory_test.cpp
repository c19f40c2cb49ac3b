// What the view's lists and the first paint of a scene take in the running
// editor, against what the view counts of them from the one table
// (model/view_lists.h): never below. The software rasteriser keeps the
// display lists and its working memory in the process, so the lists a build
// compiles are what the heap holds more once it is done (glibc's mallinfo2:
// the bytes in use, the allocator's own share of each block with them), and
// the paint's working memory is the peak of the process's resident size
// while the frame is drawn (tests/support/peak_memory.h).
//
// The lists' rows are tested apart from the paint, each by a change whose
// build compiles lists where that row is most of what they hold, on a
// generated model of 45,000 faces (30,000 at the high LOD in 50 meshes):
// the faces as wire, the faces textured in one texture, the faces textured
// in textures at random (a change of texture at almost every face), the
// points and lines of the vertex level's marks as wire and textured (the
// plain marks, which keep no colour of each). Each build only, its modes
// set without a scene step, is held to what the view counts of it without
// its paint (SceneBuildBytes: the lists it compiles, with what it gathers,
// its own records and the allocator's eighth), the lists counted as the
// view counts them (CountFaceList, CountMarkList) and as many as it
// compiled; and to the view's own count of the change (CXXX::SceneNeed),
// made before it. A figure of those five rows cut to a quarter fails here.
// The first paint of a scene (model/view_lists.cpp: a frame of the view) is
// held to what the view counts of it (FrameBytes of the scene's paint: every
// list the scene calls; the driver's programs for its kinds of drawing, made
// before, counted apart) with what a paint of the
// same windows takes with nothing in the view (the windows' own, the least a
// frame takes, which the reserve the room keeps beside every need holds,
// kMemoryReserve): the most of its runs, the process's resident peak over
// its size before, its free memory given back first; and, as each sorts
// many batches, to no less than half a batch (the paint waits for the
// driver only where it would keep more). Each scene is painted
// first after a paint of one of its meshes in one texture (which leaves the
// driver's programs for its kinds of drawing made, made once in a context),
// and once more after its own frame; a scene of many faces as wire with
// their marks, one of many faces and one of two meshes in textures at
// random (a state at almost every face). And a run of frames of large and
// small scenes in turn: each within one batch of the paint, the driver
// keeping nothing of them after.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "failed_allocation_runs.h"
#include "model/view_lists.h"
#include "model_generator.h"
#include "support/peak_memory.h"
#include "util/memory_room.h"
#include "view/gui/cxxx.h"
#include "view/scene_need.h"

namespace mirvak::failruns {
namespace {

using testmemory::HeapInUse;

std::string Megabytes(uint64_t bytes) { return FormatValue(static_cast<double>(bytes) / 1048576.0) + " MB"; }

class ViewListsMemoryTest : public EditorRuns {
protected:
    // The generated model of 45,000 faces in 100 textures of 8 x 8, opened
    // with the geometry window in front, every mesh selected at the high
    // LOD.
    void SetUp() override {
        EditorRuns::SetUp();
        const std::string folder = start + "/generated";
        State generated;
        ASSERT_EQ(GenerateProject(generated, {.faceCount = 45000, .textureCount = 100, .textureSize = 8},
                                  {.folder = folder, .startValues = true, .projectFile = "generated.kvz"}),
                  "");
        Dialogs().QueueOpenFile(guitest::Choice(folder + "/generated.kvz"));
        W().RunCommand("kvzopenmenu");
        Idle();
        ASSERT_EQ(S().MeshCount(), 50);
        W().propbar->Press("geometry");
        for (Mesh& mesh : S().Meshes) mesh.LODs[0].Selected = kTrue;
        for (const Mesh& mesh : S().Meshes) {
            std::vector<std::array<std::string, 4>>& names = textureNames.emplace_back();
            for (const Face& face : mesh.LODs[0].Faces) names.push_back(face.TextureNames);
        }
    }

    // Every face of every mesh selected or none, each face in its own
    // texture or all in the first mesh's first face's; the view told that
    // what its lists draw changed.
    void SetFaces(bool selected, bool oneTexture) {
        for (size_t m = 0; m < S().Meshes.size(); ++m) {
            std::vector<Face>& faces = S().Meshes[m].LODs[0].Faces;
            for (size_t f = 0; f < faces.size(); ++f) {
                faces[f].Selected = selected ? kTrue : kFalse;
                faces[f].TextureNames = textureNames[m][f];
                if (oneTexture) faces[f].TextureNames[0] = textureNames[0][0][0];
            }
        }
        h.controller->SceneLeftToNextBuild();
    }

    // The scene of the display toolbar's buttons built anew, every list
    // compiled afresh, and painted unless `painted` says not.
    void Shown(const std::vector<const char*>& buttons, bool painted = true) {
        for (const char* key : buttons) W().dispbar->Press(key);
        Idle();
        h.controller->DropSceneLists();
        h.controller->CreateCall();
        if (!painted) return;
        h.Grab();
        Idle();
    }

    // The lists the scene of the state's modes calls at the high LOD, as
    // the view counts them: a list of faces of each mesh (two textured, one
    // for each pass; a hidden mesh's draw none), with `marks` one of each
    // mesh's marks.
    SceneCounts SceneLists(bool faces, bool marks) {
        const bool textured = S().RenderMode == kTextureRender;
        SceneCounts counts;
        for (const Mesh& mesh : S().Meshes) {
            const std::vector<Face>& list = mesh.LODs[0].Faces;
            for (int pass = 0; faces && pass < (textured ? 2 : 1); ++pass)
                CountFaceList(counts, list, mesh.Visible == 1, textured);
            if (marks) CountMarkList(counts, list, S().SelectionLevel == kFaceLevel, textured, true);
        }
        return counts;
    }

    // The modes of the display toolbar's button `to` set, with what the
    // windows show of them, and then the scene built: what the heap holds
    // after the build beyond what it held before, and the lists it compiled.
    std::pair<uint64_t, int64_t> Built(const char* to) {
        W().SetDisplayMode(W().dispbar->IndexOf(to));
        Idle();
        ::malloc_trim(0);
        const uint64_t before = HeapInUse();
        const int64_t made = h.controller->SceneListsMade();
        h.controller->CreateCall();
        const uint64_t after = HeapInUse();
        return {after > before ? after - before : 0, h.controller->SceneListsMade() - made};
    }

    std::vector<std::vector<std::array<std::string, 4>>> textureNames;
};

// The lists' rows, each by a build whose lists it is most of.
TEST_F(ViewListsMemoryTest, TheListsABuildCompilesHoldNoMoreThanTheViewCounts) {
    const struct {
        const char* what;
        const char* row;  // the row that is most of what the lists hold
        std::vector<const char*> from;
        const char* to;
        bool everyFace;
        bool oneTexture;
        bool faces;  // the build compiles the faces' lists
        bool marks;  // and the marks'
    } cases[] = {
        {"Wireframe at the mesh level, from Texture",
         "ListBytesPerWireFace",
         {"texture", "high level", "norm", "mesh"},
         "wireframe",
         false,
         false,
         true,
         false},
        {"Texture at the mesh level, from Wireframe, the faces in one texture",
         "ListBytesPerTexturedFace",
         {"wireframe", "high level", "norm", "mesh"},
         "texture",
         false,
         true,
         true,
         false},
        {"Texture at the mesh level, from Wireframe, the faces in textures at random",
         "ListBytesPerTextureChange",
         {"wireframe", "high level", "norm", "mesh"},
         "texture",
         false,
         false,
         true,
         false},
        {"Vertex from the mesh level, every face selected, wire",
         "ListBytesPerMarkVertex",
         {"wireframe", "high level", "norm", "mesh"},
         "vertex",
         true,
         false,
         true,
         true},
        {"Vertex from the mesh level, every face selected, textured in one texture",
         "ListBytesPerPlainMarkVertex",
         {"texture", "high level", "norm", "mesh"},
         "vertex",
         true,
         true,
         true,
         true},
        {"Face from the mesh level, every face selected, wire",
         "ListBytesPerMarkVertex",
         {"wireframe", "high level", "norm", "mesh"},
         "face",
         true,
         false,
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFaces(c.everyFace, c.oneTexture);
        Shown(c.from);
        const uint64_t counted = h.controller->SceneNeed(W().ModesAfter(W().dispbar->IndexOf(c.to)));
        const auto [held, made] = Built(c.to);
        const SceneCounts counts = SceneLists(c.faces, c.marks);
        ASSERT_EQ(made, counts.Lists) << "the build compiled other lists";
        const uint64_t build = SceneBuildBytes(counts);
        EXPECT_LE(held, build) << "the lists hold " << Megabytes(held) << ", and the view counts " << Megabytes(build)
                               << " for them (" << c.row << " is most of it: " << counts.WireFaces << " faces as wire, "
                               << counts.TexturedFaces << " textured, " << counts.TextureChanges
                               << " changes of texture, " << counts.MarkVertices << " points and line ends of marks)";
        EXPECT_LE(held, counted) << "the view's own count of the change";
        std::printf("[ lists    ] %s: %s, counted %s (the change %s)\n", c.what, Megabytes(held).c_str(),
                    Megabytes(build).c_str(), Megabytes(counted).c_str());
        h.Grab();
        Idle();
    }
}

// The lists a change lets go of are no room for the lists it compiles: the
// driver hands back what they held only after the build. From the mesh
// level to the face level every face list is compiled anew in place of the
// mesh level's (and the marks beside them); the heap grows by what the new
// lists hold, and the change's count of its lists (its need less its first
// frame) holds that.
TEST_F(ViewListsMemoryTest, ListsLetGoOfAreNoRoomForTheListsABuildCompiles) {
    SetFaces(false, false);
    Shown({"wireframe", "high level", "norm", "mesh"});
    const uint64_t counted = h.controller->SceneNeed(W().ModesAfter(W().dispbar->IndexOf("face")));
    const auto [held, made] = Built("face");
    const SceneCounts counts = SceneLists(true, true);
    ASSERT_EQ(made, counts.Lists) << "the build compiled other lists";
    const uint64_t frame = FrameBytes(PaintOf(counts));
    ASSERT_GT(counted, frame);
    EXPECT_LE(held, counted - frame) << "the lists hold " << Megabytes(held) << ", and the change counts "
                                     << Megabytes(counted - frame) << " for them";
    std::printf("[ lists    ] Face from the mesh level, the mesh level's lists let go of: %s, counted %s\n",
                Megabytes(held).c_str(), Megabytes(counted - frame).c_str());
}

// The first paint of a scene of many faces as wire with their marks, of
// many faces and of two meshes' in textures at random, at its most.
TEST_F(ViewListsMemoryTest, TheFirstPaintTakesNoMoreThanTheViewCounts) {
    const auto peakOfPaint = [this] { return testmemory::PeakBytesOf([this] { h.Grab(); }).value_or(0); };
    // Meshes from `shown` on hidden and not selected, the others shown and
    // selected; the view told that what its lists draw changed.
    const auto showMeshes = [this](size_t shown) {
        for (size_t m = 0; m < S().Meshes.size(); ++m) {
            S().Meshes[m].Visible = m < shown ? 1 : 0;
            S().Meshes[m].LODs[0].Selected = m < shown ? kTrue : kFalse;
        }
        h.controller->SceneLeftToNextBuild();
    };
    // The windows' own: no mesh shown, at the mesh level.
    showMeshes(0);
    SetFaces(false, false);
    Shown({"wireframe", "high level", "norm", "mesh"});
    uint64_t own = 0;
    for (int run = 0; run < 2; ++run) own = std::max(own, peakOfPaint());
    const struct {
        const char* what;
        std::vector<const char*> buttons;
        bool marks;    // every face selected
        size_t shown;  // the meshes shown
    } cases[] = {
        {"textured at the mesh level, two meshes in textures at random",
         {"texture", "high level", "norm", "mesh"},
         false,
         2},
        {"textured at the mesh level, the faces in textures at random",
         {"texture", "high level", "norm", "mesh"},
         false,
         50},
        {"wire at the face level, every face selected", {"wireframe", "high level", "norm", "face"}, true, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One of its meshes in one texture.
        showMeshes(1);
        SetFaces(c.marks, true);
        for (const char* key : c.buttons) W().dispbar->Press(key);
        Idle();
        h.Grab();
        // The scene, then the scene again.
        showMeshes(c.shown);
        SetFaces(c.marks, false);
        uint64_t most = 0;
        for (int run = 0; run < 2; ++run) {
            h.controller->CreateCall();
            most = std::max(most, peakOfPaint());
        }
        const PaintCounts paint = PaintOf(SceneLists(true, c.marks));
        const uint64_t counted = FrameBytes(paint);
        EXPECT_LE(most, counted + own) << "the first paint took " << Megabytes(most) << ", the windows' own "
                                       << Megabytes(own) << ", and the view counts " << Megabytes(counted)
                                       << " beside the driver's programs";
        // Each scene sorts many batches: a paint that waits for the driver
        // where it keeps less than half a batch waits more often than it
        // must (a drawing state counted at the whole block it takes, not at
        // what the driver writes of it, held a textured frame to 7.5 MB).
        ASSERT_GE(SortedBytes(paint), 4 * PaintBatchBytes());
        EXPECT_GE(most, PaintBatchBytes() / 2)
            << "the first paint took " << Megabytes(most) << " of a batch of " << Megabytes(PaintBatchBytes()) << " in "
            << h.controller->WaitsInLastPaint() << " waits";
        std::printf("[ paint    ] %s: %s, the windows' own %s, counted %s\n", c.what, Megabytes(most).c_str(),
                    Megabytes(own).c_str(), Megabytes(counted).c_str());
    }
    // The least a frame takes, which the reserve holds beside the windows'
    // rows and a message.
    EXPECT_LE(own, kMemoryReserve - kWorkReserve) << "the windows' own paint took " << Megabytes(own);
}

// A frame of the view takes one batch of the paint at most (PaintBatchBytes)
// beyond the windows' own, however much it draws and whatever the frames
// before it drew, and the driver keeps nothing of its frames after them: 12
// frames of the view, scenes of many faces as wire with their marks (a
// frame sorting several batches) between scenes of a few meshes, from a
// frame of one mesh. Each frame's peak is held to one batch; what each paint
// leaves the heap holding more (the lists are built before it), summed over
// the frames, to nothing but the windows' own. (Left to itself the driver
// drew such a frame in batches of 36 MiB, up to three of them at once.)
TEST_F(ViewListsMemoryTest, AFrameTakesOneBatchAtMostAndTheDriverKeepsNone) {
    SetFaces(true, false);
    Shown({"wireframe", "high level", "norm", "face"}, false);
    uint64_t most = 0;
    int64_t kept = 0, keptMost = 0;
    // The peak of a paint of the first `shown` meshes, and what the heap
    // holds more after it.
    const auto paintOf = [&](size_t shown) {
        for (size_t m = 0; m < S().Meshes.size(); ++m) S().Meshes[m].Visible = m < shown ? 1 : 0;
        h.controller->SceneLeftToNextBuild();
        h.controller->CreateCall();
        Idle();
        const uint64_t before = HeapInUse();
        const uint64_t peak = testmemory::PeakBytesOf([this] { h.Grab(); }).value_or(0);
        kept += static_cast<int64_t>(HeapInUse()) - static_cast<int64_t>(before);
        keptMost = std::max(keptMost, kept);
        return peak;
    };
    // The windows' own: no mesh shown, once the windows painted what the
    // modes changed of them.
    paintOf(0);
    const uint64_t own = paintOf(0);
    paintOf(1);
    kept = keptMost = 0;
    for (int frame = 0; frame < 12; ++frame)
        most = std::max(most, paintOf(frame % 2 == 1 ? S().Meshes.size() : static_cast<size_t>(frame % 5 + 1)));
    EXPECT_GT(h.controller->WaitsInLastPaint(), 2) << "a frame of the whole scene sorts several batches";
    EXPECT_LE(most, PaintBatchBytes() + own)
        << "a frame took " << Megabytes(most) << ", the windows' own " << Megabytes(own);
    EXPECT_LE(keptMost, static_cast<int64_t>(own)) << "the driver kept " << Megabytes(static_cast<uint64_t>(keptMost));
    std::printf("[ frames   ] 12 frames: each %s at most, the windows' own %s; the heap held %s more at most\n",
                Megabytes(most).c_str(), Megabytes(own).c_str(),
                Megabytes(static_cast<uint64_t>(std::max<int64_t>(keptMost, 0))).c_str());
}

// A frame keeps its memory from one batch to the next: the driver lets each
// batch's blocks go at the paint's wait, and the heap keeps them for the
// next batch rather than giving them back to the system, which would fault
// the same pages in again at every batch (a textured frame of the faces in
// textures at random sorts some hundred batches). A frame after another of
// the same scene takes from the system less than one batch's pages.
TEST_F(ViewListsMemoryTest, AFrameAfterAnotherTakesNoBatchFromTheSystemAgain) {
    const auto minorFaults = [] {
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        return static_cast<int64_t>(usage.ru_minflt);
    };
    const int64_t batchPages = static_cast<int64_t>(PaintBatchBytes()) / ::sysconf(_SC_PAGESIZE);
    for (const bool textured : {true, false}) {
        SCOPED_TRACE(textured ? "textured, the faces in textures at random" : "wire, every face selected");
        SetFaces(!textured, false);
        Shown({textured ? "texture" : "wireframe", "high level", "norm", textured ? "mesh" : "face"});
        h.Grab();
        Idle();
        const int64_t before = minorFaults();
        h.Grab();
        const int64_t faults = minorFaults() - before;
        EXPECT_GT(h.controller->WaitsInLastPaint(), 2) << "the frame sorts several batches";
        EXPECT_LT(faults, batchPages) << "the frame took " << faults << " pages from the system anew in "
                                      << h.controller->WaitsInLastPaint() << " batches";
        std::printf("[ faults   ] %s: %lld pages anew in %d batches\n", textured ? "textured" : "wire",
                    static_cast<long long>(faults), h.controller->WaitsInLastPaint());
    }
}

}  // namespace
}  // namespace mirvak::failruns
