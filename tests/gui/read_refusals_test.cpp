// Every command that reads a file, with something that is not a plain file
// at the name it reads (a FIFO, a symbolic link to /dev/zero, a folder, a
// socket): it ends at once with a message naming the file and what it is,
// and leaves the model, its unsaved work, the lists and the files as they
// were. Start-up with such an options.dat takes the built-in options.
#include <gtest/gtest.h>
#include <QAction>

#include <functional>

#include "app/gui/startup.h"
#include "app/options_file.h"
#include "core/file_test_util.h"
#include "geometry/gui/texture_panel.h"
#include "import_fixture.h"
#include "project/gui/project_commands.h"
#include "ui/file_list_box.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {
namespace {

using namespace importtest;
using file_test::HangGuard;
using file_test::kNotPlainFiles;
using file_test::NotAPlainFile;

class ReadRefusals : public ImportFixture {
protected:
    // The project open with unsaved work, and beside it in the start folder
    // what the commands read: another project (other/other.kvz naming
    // default.bmp), an OBJ and a DXF file, default.bmp.
    void MakeEditor() {
        Make(false);
        other = start + "/other";
        fs::create_directory(other);
        ASSERT_EQ(WriteFileAtomically(other, "other.kvz", project_test::SampleText()), "");
        ASSERT_EQ(WriteFileAtomically(other, "default.bmp", Bitmap()), "");
        ASSERT_EQ(WriteFileAtomically(start, "default.bmp", Bitmap()), "");
        ASSERT_EQ(WriteFileAtomically(start, "model.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), "");
        ASSERT_EQ(WriteFileAtomically(start, "model.dxf",
                                      "  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n  8\nL\n 10\n0\n 20\n0\n 30\n0\n"
                                      " 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n  0\nENDSEC\n  0\nEOF\n"),
                  "");
        S().ModelChanged = kUnsavedChanges;
    }

    static std::vector<uint8_t> Bitmap() {
        return EncodeTextureBitmap(4, 4, std::array<uint8_t, 1024>{}, std::vector<uint8_t>(16, 1));
    }

    void Choose(const std::string& path) {
        Dialogs().QueueOpenFile(ui::FileChoice{path, fs::path(path).filename().string()});
    }

    // Puts the entry in place of the file at path.
    void Replace(const std::string& path, const NotAPlainFile& entry) {
        fs::remove_all(path);
        ASSERT_TRUE(entry.Make(path)) << path;
    }

    std::string other;
};

TEST_F(ReadRefusals, EveryCommandRefusesWhatIsNotAPlainFile) {
    struct Case {
        const char* command;
        // Where the entry goes, under the start folder.
        const char* at;
        // What is done before the entry is put in place, and the command.
        std::function<void()> prepare, run;
    };
    const auto nothing = [] {};
    const auto open = [this] {
        Dialogs().QueueMsgBox(ui::vbYes);  // go on without saving
        Choose(other + "/other.kvz");
        kvzopenmenu_Click(W());
    };
    const auto merge = [this] {
        Choose(other + "/other.kvz");
        W().RunCommand("kvzimportmenu");
    };
    const auto importObj = [this] {
        Choose(start + "/model.obj");
        W().Item("objimportmenu")->trigger();
    };
    const Case cases[] = {
        {"open .KVZ", "other/other.kvz", nothing, open},
        {"open .KVZ, a bitmap it names", "other/default.bmp", nothing, open},
        {"open .KVZ of the older layout, a bitmap it names", "other/default.bmp",
         [this] {
             std::vector<std::string> lines = project_test::Lines(project_test::SampleText());
             lines[0] = "v1.00";
             ASSERT_EQ(WriteFileAtomically(other, "other.kvz", project_test::JoinCrlf(lines)), "");
         },
         open},
        {"import .KVZ", "other/other.kvz", nothing, merge},
        {"import .KVZ, a bitmap it names", "other/default.bmp", nothing, merge},
        {"import .OBJ", "model.obj", nothing, importObj},
        {"import .OBJ, default.bmp of the start folder", "default.bmp", nothing, importObj},
        {"import .OBJ, default.bmp of the project folder", "proj/default.bmp", nothing, importObj},
        {"import .DXF", "model.dxf", nothing,
         [this] {
             Choose(start + "/model.dxf");
             W().Item("dxfimportmenu")->trigger();
         }},
        {"import .OPT", "ship.opt", nothing,
         [this] {
             Choose(start + "/ship.opt");
             W().Item("optimportmenu")->trigger();
         }},
        {"a bitmap given to faces", "proj/chosen.bmp",
         [this] {
             // Listed while it was a bitmap.
             ASSERT_EQ(WriteFileAtomically(project, "chosen.bmp", Bitmap()), "");
             ui::FileListBox& list = *Geometry().texturelist;
             list.Refresh();
             const std::vector<std::string> rows = guitest::Rows(list);
             list.SetListIndex(static_cast<int>(std::find(rows.begin(), rows.end(), "chosen.bmp") - rows.begin()));
             ASSERT_EQ(list.FileName(), "chosen.bmp");
         },
         [this] { texturelist_DblClick(W()); }},
        {"create .OPT, the bitmap of a texture", "proj/own.bmp",
         [this] {
             for (Mesh& mesh : S().Meshes) mesh.LODs[0].Faces[0].TextureNames[0] = "own.bmp";
             W().Item("optxwacreatemenu")->setEnabled(true);
         },
         [this] { W().Item("optxwacreatemenu")->trigger(); }},
    };
    for (const Case& c : cases) {
        MakeEditor();
        c.prepare();
        const std::string path = start + "/" + c.at;
        const std::optional<std::vector<uint8_t>> file = ReadFileBytes(path);
        for (const NotAPlainFile& entry : kNotPlainFiles) {
            SCOPED_TRACE(std::string(c.command) + ": " + entry.Name);
            Replace(path, entry);
            const Snapshot before = Take();
            Dialogs().ClearHistory();
            {
                HangGuard guard(std::string(c.command) + " with a " + entry.Name);
                c.run();
            }
            const std::vector<std::string> prompts = Dialogs().MsgBoxPrompts();
            ASSERT_FALSE(prompts.empty());
            const std::string refusal = file_test::NotAPlainFileRefusal(path, entry);
            EXPECT_NE(prompts.back().find(refusal), std::string::npos) << prompts.back();
            EXPECT_TRUE(Take() == before);
            EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
            // The file again, for the next kind.
            fs::remove_all(path);
            if (file) {
                ASSERT_EQ(WriteFileAtomically(fs::path(path).parent_path(), fs::path(path).filename(), *file), "");
            }
        }
    }
}

// Start-up with such an options.dat takes the built-in options, as when the
// file is missing, and leaves the entry as it is.
TEST(StartUpOptions, WhatIsNotAPlainFileGivesTheBuiltInOptions) {
    for (const NotAPlainFile& entry : kNotPlainFiles) {
        SCOPED_TRACE(entry.Name);
        QTemporaryDir folder;
        const std::string start = folder.path().toStdString();
        ASSERT_TRUE(entry.Make(OptionsFilePath(start)));
        ui::ScriptedDialogs dialogs;
        ui::SetDialogs(&dialogs);
        State state;
        std::unique_ptr<frmmirvak> window;
        std::unique_ptr<CXXX> controller;
        {
            // Start-up itself may wait up to two seconds for the window to
            // show, and a loaded machine is slow to make GL contexts: a hang
            // is what takes longer than all that.
            HangGuard guard(std::string("start-up with a ") + entry.Name + " as options.dat", std::chrono::seconds(30));
            window = std::make_unique<frmmirvak>(state, start);
            StartUp(*window, [&] { controller = std::make_unique<CXXX>(state, *window); });
        }
        EXPECT_EQ(state.Colors, DefaultColors());
        EXPECT_TRUE(window->alldrawingmenu->isChecked());
        EXPECT_FALSE(window->frontdrawingmenu->isChecked());
        EXPECT_TRUE(window->aaonmenu->isChecked());
        EXPECT_TRUE(dialogs.MsgBoxPrompts().empty());
        EXPECT_NE(fs::symlink_status(OptionsFilePath(start)).type(), fs::file_type::regular);
        controller.reset();
        window.reset();
        ui::SetDialogs(nullptr);
    }
}

}  // namespace
}  // namespace mirvak
