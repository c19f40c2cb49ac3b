// Open, the merge and the imports when memory runs out at any of their
// allocations: the model (records, names, textures with their pictures,
// counters) and the project folder are left as they were, or wholly
// changed, never between; no file is left copied into the folder by a
// command that did not complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/model_snapshot.h"
#include "core/project_test_util.h"
#include "core/texture_test_util.h"
#include "model/bounds.h"
#include "model/staged_model.h"
#include "model_generator.h"
#include "opt/opt_reader.h"
#include "opt/opt_writer.h"
#include "project/project_load.h"
#include "support/allocation_failure.h"
#include "tools/mesh_import.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;
using model_snapshot::Outcome;
using model_snapshot::RestoreFolder;
using model_snapshot::SnapshotOf;
using project_test::FolderSnapshot;
using project_test::JoinCrlf;
using project_test::Lines;
using project_test::SampleText;
using project_test::WriteText;
using texture_test::SmallBitmap;

// A model and a project folder of its own, under a temporary root.
struct AllocationProject {
    AllocationProject() {
        root = MakeTempFolder("mirvak_allocation_");
        folder = root + "/proj";
        other = root + "/other";
        fs::create_directory(folder);
        fs::create_directory(other);
    }
    ~AllocationProject() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // The model the commands start from: the sample's mesh and its texture,
    // a second texture c.bmp, unsaved changes.
    void PutModel() {
        state = State{};
        ApplyStartValues(state, root);
        state.ProjectFolder = folder;
        project_test::FillSampleModel(state);
        state.Textures.emplace_back().FileName = "c.bmp";
        for (Texture& texture : state.Textures) texture.Picture = ReadTextureBitmap(folder + "/" + texture.FileName).bitmap;
        state.ResetPickCounters();
        state.LODPickCounter = 1001;
        state.FacePickCounter = 2001;
        state.VertexPickCounter = 20004;
        state.ModelChanged = kUnsavedChanges;
    }
    Outcome Now() const { return {SnapshotOf(state), FolderSnapshot(root)}; }

    std::string root, folder, other;
    State state;
};

// Runs command once as it is, then once with each of its allocations
// failing in turn, setup putting the model and the files back before each
// run; after every run the model and the files are as before or as after
// the run as it is (a refusal for want of memory, a std::bad_alloc out of
// the command or its completion alike).
void ExpectWholeOrNothing(AllocationProject& p, const std::function<void()>& setup,
                          const std::function<void()>& command) {
    setup();
    const Outcome before = p.Now();
    command();
    const Outcome after = p.Now();
    ASSERT_NE(before.Model, after.Model);
    ASSERT_NE(before.Files, after.Files);
    size_t run = 0;
    const size_t runs = testalloc::AtEveryAllocation(setup, command, [&](bool completed) {
        const Outcome now = p.Now();
        const bool asBefore = now == before, asAfter = now == after;
        EXPECT_TRUE(asBefore || asAfter) << "allocation " << run << (completed ? ", completed" : ", failed")
                                         << ": model as before " << (now.Model == before.Model) << ", as after "
                                         << (now.Model == after.Model) << "; files as before "
                                         << (now.Files == before.Files) << ", as after " << (now.Files == after.Files);
        ++run;
    });
    EXPECT_GT(runs, 20u);
}

// The merge of a project whose folder holds a.bmp (the same picture as the
// project folder's, which the model's records show anew once it is copied)
// and B.BMP: the copies were put in place one by one, and a want of memory
// between two left the first in place with the merge refused.
TEST(ImportsAtEveryAllocation, TheMergeCopiesEveryBitmapAndAppendsItsModelOrNothing) {
    AllocationProject p;
    auto lines = Lines(SampleText());
    lines[38] = lines[50] = "a.bmp";
    WriteText(p.other + "/other.kvz", JoinCrlf(lines));
    ASSERT_EQ(WriteFileAtomically(p.other, "a.bmp", SmallBitmap(1)), "");
    ASSERT_EQ(WriteFileAtomically(p.other, "B.BMP", SmallBitmap(2)), "");
    ASSERT_EQ(WriteFileAtomically(p.folder, "a.bmp", SmallBitmap(1)), "");
    ASSERT_EQ(WriteFileAtomically(p.folder, "c.bmp", SmallBitmap(3)), "");
    ASSERT_EQ(WriteFileAtomically(p.folder, "default.bmp", SmallBitmap(4)), "");
    p.PutModel();
    p.state.Textures[1].FileName = "a.bmp";
    const Outcome start = p.Now();
    ExpectWholeOrNothing(
        p,
        [&] {
            RestoreFolder(p.root, start.Files);
            p.PutModel();
            p.state.Textures[1].FileName = "a.bmp";
        },
        [&] {
            PreparedMerge merge;
            State& state = p.state;
            if (!PrepareMerge(p.other + "/other.kvz", PickCounters::Of(state), p.folder, state.Textures, merge)
                     .empty())
                return;
            StagedModel model;
            std::string warning;
            if (!CommitPreparedMerge(merge, state, model, warning).empty()) return;
            AppendStagedModel(state, std::move(model));
        });
}

// An OPT import of two textures with long names ("small_TEX00000.BMP"):
// their records were made once the bitmaps were in place, and a want of
// memory there refused the import with the bitmaps left in the folder.
TEST(ImportsAtEveryAllocation, TheOptImportWritesItsBitmapsAndAppendsItsModelOrNothing) {
    AllocationProject p;
    ASSERT_EQ(WriteFileAtomically(p.folder, "default.bmp", SmallBitmap(4)), "");
    ASSERT_EQ(WriteFileAtomically(p.folder, "c.bmp", SmallBitmap(3)), "");
    State model;
    ASSERT_EQ(GenerateProject(model, {.meshCount = 2, .faceCount = 8, .textureCount = 2, .textureSize = 4},
                              {.folder = p.other, .startValues = true}),
              "");
    UpdateModelBounds(model);
    ASSERT_EQ(ExportOpt(model, OptGame::XWA), "");
    const auto bytes = ReadFileBytes(OptFilePath(model, OptGame::XWA));
    ASSERT_TRUE(bytes);
    p.PutModel();
    const Outcome start = p.Now();
    ExpectWholeOrNothing(
        p,
        [&] {
            RestoreFolder(p.root, start.Files);
            p.PutModel();
        },
        [&] {
            OptImportResult result = StageOptImport(p.state, *bytes, "small.opt");
            if (result.Imported) AppendStagedModel(p.state, std::move(result.Model));
        });
}

// An OBJ import bringing default.bmp from the start folder into the
// project folder, which has none.
TEST(ImportsAtEveryAllocation, TheObjImportPlacesItsBitmapAndAppendsItsModelOrNothing) {
    AllocationProject p;
    ASSERT_EQ(WriteFileAtomically(p.root, "default.bmp", SmallBitmap(4)), "");
    ASSERT_EQ(WriteFileAtomically(p.folder, "c.bmp", SmallBitmap(3)), "");
    ASSERT_EQ(WriteFileAtomically(p.other, "m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf 1 2 3\ng b\nf 3 2 1\n"), "");
    const auto putModel = [&] {
        p.PutModel();
        p.state.Textures.erase(p.state.Textures.begin());  // no record of default.bmp
    };
    putModel();
    const Outcome start = p.Now();
    ExpectWholeOrNothing(
        p,
        [&] {
            RestoreFolder(p.root, start.Files);
            putModel();
        },
        [&] {
            StagedMeshImport staged;
            if (!StageMeshImport(p.state, p.other + "/m.obj", "m.obj", MeshFileKind::Obj, staged).empty()) return;
            StagedModel model;
            if (!PlaceStagedMeshImport(p.state, std::move(staged), model).empty()) return;
            AppendStagedModel(p.state, std::move(model));
        });
}

// Open of an older project file, which is converted and written anew once
// everything else is read: the model in the staged one's place, or the
// model and the file as they were.
TEST(ImportsAtEveryAllocation, OpenReplacesTheModelOrNothing) {
    AllocationProject p;
    auto lines = Lines(SampleText());
    lines[0] = "v1.00";
    lines[38] = lines[50] = "a.bmp";
    WriteText(p.other + "/older.kvz", JoinCrlf(lines));
    ASSERT_EQ(WriteFileAtomically(p.other, "a.bmp", SmallBitmap(1)), "");
    ASSERT_EQ(WriteFileAtomically(p.folder, "default.bmp", SmallBitmap(4)), "");
    ASSERT_EQ(WriteFileAtomically(p.folder, "c.bmp", SmallBitmap(3)), "");
    p.PutModel();
    const Outcome start = p.Now();
    ExpectWholeOrNothing(
        p,
        [&] {
            RestoreFolder(p.root, start.Files);
            p.PutModel();
        },
        [&] {
            StagedProject staged;
            std::string lost;
            if (!StageProjectToOpen(p.other + "/older.kvz", staged, lost).empty()) return;
            if (!WriteConvertedFile(p.other + "/older.kvz", staged).empty()) return;
            p.state.ModelChanged = kNoUnsavedChanges;
            ReplaceByStagedModel(p.state, StagedModelOf(std::move(staged.Content)));
        });
}

}  // namespace
}  // namespace mirvak
