// The editor with a project open, as the import tests start from: two
// meshes and one texture, mesh row 1 current, the imports enabled and the
// writers disabled; a snapshot of everything an import may change (model,
// lists, menus, flags, the files under the start folder), and the check of
// what every import keeps whole.
#pragma once

#include <gtest/gtest.h>
#include <QAction>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/import_tail.h"
#include "core/model_snapshot.h"
#include "core/project_test_util.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "model/list_rows.h"
#include "model/pick_counters.h"
#include "opt/texture_bitmap.h"
#include "support/allocation_failure.h"
#include "texture/gui/frmtexture.h"
#include "ui/file_list_box.h"
#include "util/file_io.h"
#include "view_test_support.h"

namespace mirvak::importtest {

namespace fs = std::filesystem;
using namespace viewtest;
using guitest::Checks;
using guitest::Rows;

class ImportFixture : public ::testing::Test {
protected:
    // The editor with a project "proj" open that holds two meshes and one
    // texture, mesh row 1 current.
    void Make(bool started) {
        harness.reset();
        harness = std::make_unique<ViewHarness>(started);
        start = harness->folder.path().toStdString();
        project = start + "/proj";
        fs::create_directory(project);
        S().ProjectFolder = project;
        Geometry().texturelist->SetPath(project);
        std::array<uint8_t, 1024> palette{};
        ASSERT_EQ(WriteFileAtomically(project, "own.bmp", EncodeTextureBitmap(4, 4, palette, std::vector<uint8_t>(16))),
                  "");
        Texture own;
        own.FileName = "own.bmp";
        own.TransparencyEntries.push_back({0, 0, 0, 0, 0});
        S().Textures.push_back(own);
        TextureWindow().trans.texturelist->AddItem(TextureLabel(0));
        TextureWindow().trans.texturelist->SetChecked(0, true);
        TextureWindow().illum.texturelist->AddItem(TextureLabel(0));
        harness->Load({MeshOf({Square(0, 0, 0, 1, 2001)}, 1001), MeshOf({Square(2, 0, 0, 1, 2002)}, 1002)});
        S().ResetPickCounters();
        S().LODPickCounter = 1002;
        S().FacePickCounter = 2002;
        Geometry().meshlist->SetListIndex(1);
        // As after opening a project: the imports on, the writers off here
        // so that the import can be seen switching them on.
        W().EnableProjectCommands();
        for (QAction* item : W().ItemsEnabled(Enabled::WithModel)) item->setEnabled(false);
        W().propbar->setEnabled(false);
        W().dispbar->setEnabled(false);
        S().ModelChanged = kNoUnsavedChanges;
        Calls().clear();
    }

    ViewHarness& h() { return *harness; }
    frmmirvak& W() { return *harness->window; }
    State& S() { return harness->state; }
    ui::ScriptedDialogs& Dialogs() { return harness->dialogs; }
    frmgeometry& Geometry() { return *W().geometryWindow; }
    frmtexture& TextureWindow() { return *W().textureWindow; }
    std::vector<std::string>& Calls() { return harness->refreshers->calls; }

    struct Snapshot {
        std::vector<Mesh> meshes;
        std::vector<std::string> names;
        std::vector<Texture> textures;
        int16_t changed = 0;
        PickCounters counters;
        double halfExtent = 0;
        std::vector<std::string> meshRows, transRows, illumRows, bitmapRows;
        std::vector<bool> transChecks;
        int meshIndex = -1, transIndex = -1;
        std::vector<bool> enabled;
        std::map<std::string, std::string> files;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    Snapshot Take() {
        Snapshot s;
        s.meshes = S().Meshes;
        s.names = S().MeshNames;
        s.textures = S().Textures;
        s.changed = S().ModelChanged;
        s.counters = PickCounters::Of(S());
        s.halfExtent = S().ViewHalfExtent;
        s.meshRows = Rows(*Geometry().meshlist);
        s.transRows = Rows(*TextureWindow().trans.texturelist);
        s.illumRows = Rows(*TextureWindow().illum.texturelist);
        s.bitmapRows = Rows(*Geometry().texturelist);
        s.transChecks = Checks(*TextureWindow().trans.texturelist);
        s.meshIndex = Geometry().meshlist->ListIndex();
        s.transIndex = TextureWindow().trans.texturelist->ListIndex();
        for (const frmmirvak::CommandItem& command : W().Commands()) s.enabled.push_back(command.item->isEnabled());
        s.enabled.push_back(W().propbar->isEnabled());
        s.enabled.push_back(W().dispbar->isEnabled());
        s.files = project_test::FolderSnapshot(start);
        return s;
    }

    // What every import keeps: one row per mesh, row i of both texture lists
    // naming texture i, a bitmap for every texture record.
    void ExpectWhole() {
        EXPECT_EQ(Rows(*Geometry().meshlist), S().MeshNames);
        EXPECT_EQ(S().MeshNames.size(), S().Meshes.size());
        std::vector<std::string> labels;
        for (int32_t t = 0; t < S().TextureCount(); ++t) {
            labels.push_back(TextureLabel(t));
            EXPECT_TRUE(fs::is_regular_file(project + "/" + S().Textures[static_cast<size_t>(t)].FileName));
        }
        EXPECT_EQ(Rows(*TextureWindow().trans.texturelist), labels);
        EXPECT_EQ(Rows(*TextureWindow().illum.texturelist), labels);
        for (const Mesh& mesh : S().Meshes) {
            EXPECT_GE(mesh.LODCount(), 1);
            EXPECT_LE(mesh.LODCount(), 2);
        }
    }

    // The import `item` of `choice` run with each of its allocations
    // failing in turn, the failure armed around the command alone (never
    // around the delivery of an event: the toolkit does not carry an
    // exception through its own frames), each run from the model, rows and
    // menus as they are now (the writers off) with the files the import
    // brings (newFiles) not yet in the folder: the model (records, names,
    // textures, counters, the unsaved mark), "save .KVZ" and the project
    // folder as they were, or the import whole, never between. Leaves the
    // model imported; expects more than 100 runs.
    void ExpectWholeOrNothingAtEveryAllocation(const char* item, const ui::FileChoice& choice,
                                              const std::vector<std::string>& newFiles) {
        const State before = S();
        const int meshRow = Geometry().meshlist->ListIndex();
        const auto setup = [&] {
            for (const std::string& name : newFiles) fs::remove(project + "/" + name);
            S().Meshes = before.Meshes;
            S().MeshNames = before.MeshNames;
            S().Textures = before.Textures;
            PickCounters::Of(before).SetIn(S());
            S().ModelChanged = before.ModelChanged;
            Geometry().meshlist->SetRows(before.MeshNames);
            Geometry().meshlist->SetListIndex(meshRow);
            for (ui::ListBox* list : {TextureWindow().trans.texturelist, TextureWindow().illum.texturelist})
                list->Clear();
            AppendTextureRows(TextureWindow(), S().Textures, 0);
            W().DisableModelCommands();
            Geometry().texturelist->SetPath(project);
            ShowTexture(W(), 0);
            Dialogs().QueueOpenFile(choice);
        };
        // The bitmap list and the texture lists' current row, which the
        // import shows anew, as they were or as the import leaves them.
        const auto shown = [&] {
            return std::make_pair(Rows(*Geometry().texturelist), TextureWindow().trans.texturelist->ListIndex());
        };
        const auto outcome = [&] {
            return model_snapshot::Outcome{model_snapshot::SnapshotOf(S()), project_test::FolderSnapshot(project)};
        };
        setup();
        const model_snapshot::Outcome unchanged = outcome();
        const auto shownBefore = shown();
        W().RunCommand(item);
        const model_snapshot::Outcome imported = outcome();
        const auto shownAfter = shown();
        ASSERT_NE(unchanged.Model, imported.Model);
        ASSERT_NE(unchanged.Files, imported.Files);
        size_t run = 0;
        const size_t runs = testalloc::AtEveryAllocation(
            setup, [&] { W().RunCommand(item); },
            [&](bool completed) {
                const model_snapshot::Outcome now = outcome();
                EXPECT_TRUE(now == unchanged || now == imported)
                    << "allocation " << run << (completed ? ", completed" : ", failed") << ": model as before "
                    << (now.Model == unchanged.Model) << ", files as before " << (now.Files == unchanged.Files);
                EXPECT_EQ(W().Item("savekvzmenu")->isEnabled(), now == imported) << "allocation " << run;
                EXPECT_EQ(W().propbar->isEnabled(), now == imported) << "allocation " << run;
                EXPECT_TRUE(shown() == (now == imported ? shownAfter : shownBefore)) << "allocation " << run;
                ++run;
            });
        EXPECT_GT(runs, 100u);
    }

    std::unique_ptr<ViewHarness> harness;
    std::string start, project;
};

}  // namespace mirvak::importtest
