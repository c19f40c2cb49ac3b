// The File menu's four imports as the user meets them through their items:
// the file dialog each asks with, and the one message each shows, with its
// title and its kind, once the pointer is back and, after an import, once
// the model is in place and its scene built; a refusal changes nothing.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>

#include "core/opt_import_fixture.h"
#include "import_fixture.h"

namespace mirvak {
namespace {

using namespace importtest;

// Notes, when each message box shows, whether the hourglass is on and the
// refreshers and scene builds recorded so far.
class MessageMomentDialogs : public ui::ScriptedDialogs {
public:
    explicit MessageMomentDialogs(const std::vector<std::string>& calls) : calls_(calls) {}
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        hourglass.push_back(QApplication::overrideCursor() != nullptr);
        std::vector<std::string> steps;
        std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(steps),
                     [](const std::string& call) { return call != "Draw"; });
        callsThen.push_back(steps);
        return ScriptedDialogs::MsgBox(prompt, buttons, title);
    }
    std::vector<bool> hourglass;
    std::vector<std::vector<std::string>> callsThen;

private:
    const std::vector<std::string>& calls_;
};

class ImportRunner : public ImportFixture {
protected:
    // Beside the project in the start folder: default.bmp, which the OBJ and
    // DXF imports bring in, and another project whose face names "z.bmp" too,
    // a texture neither project has.
    void MakeFiles() {
        const std::vector<uint8_t> bitmap =
            EncodeTextureBitmap(4, 4, std::array<uint8_t, 1024>{}, std::vector<uint8_t>(16, 1));
        ASSERT_EQ(WriteFileAtomically(start, "default.bmp", bitmap), "");
        const std::string other = start + "/other";
        fs::create_directory(other);
        ASSERT_EQ(WriteFileAtomically(other, "default.bmp", bitmap), "");
        std::vector<std::string> lines = project_test::Lines(project_test::SampleText());
        const auto slot = std::find(lines.begin(), lines.end(), "default.bmp") + 1;
        ASSERT_EQ(*slot, "BLANK");
        *slot = "z.bmp";
        ASSERT_EQ(WriteFileAtomically(other, "other.kvz", project_test::JoinCrlf(lines)), "");
    }

    // An OPT file of five meshes cut short inside its last mesh.
    void WriteCutOpt() {
        State source;
        source.ProjectFolder = start + "/src";
        fs::create_directory(source.ProjectFolder);
        opt_import_test::FillRoundTripModel(source);
        std::vector<uint8_t> bytes = opt_import_test::ExportBytes(source, OptGame::XvT);
        ASSERT_GT(bytes.size(), 100u);
        bytes.resize(bytes.size() - 100);
        ASSERT_EQ(WriteFileAtomically(start, "cut.opt", bytes), "");
    }
};

TEST_F(ImportRunner, EachImportShowsItsMessageWithItsTitleAfterItEnded) {
    constexpr int kWarning = ui::vbOKOnly + ui::vbExclamation;
    constexpr int kInformation = ui::vbOKOnly + ui::vbInformation;
    const std::string dxfStart = "  0\nSECTION\n  2\nENTITIES\n";
    const std::string dxfFace =
        "  0\n3DFACE\n  8\nL\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n";
    const std::string dxfEnd = "  0\nENDSEC\n  0\nEOF\n";
    struct Case {
        const char* item;    // its object name
        const char* dialog;  // the title of the file dialog it asks with
        const char* file;    // under the start folder
        std::string text;    // written there, unless empty
        bool imported;
        int buttons;  // of the one message
        const char* title;
        std::string messageStart;
    };
    const Case cases[] = {
        {"optimportmenu", "import .OPT file", "notes.opt", "just some text, long enough for a header", false, kWarning,
         "import .OPT", "Nothing was imported from \"notes.opt\". "},
        {"optimportmenu", "import .OPT file", "cut.opt", "", true, kWarning, "import .OPT",
         "\"cut.opt\" was imported, but not all of it could be read."},
        {"dxfimportmenu", "import .DXF file", "header.dxf", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", false,
         kWarning, "import .DXF", "Nothing was imported from \"header.dxf\". "},
        {"dxfimportmenu", "import .DXF file", "line.dxf",
         dxfStart + "  0\nLINE\n  8\nL\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n1\n" + dxfFace + dxfEnd, true,
         kInformation, "import .DXF", "Only 3DFACE entities are imported. Passed over: 1 LINE."},
        {"objimportmenu", "open .OBJ file", "range.obj", "g\nv 0 0 0\nf 1 2 3\n", false, kWarning, "import .OBJ",
         "Nothing was imported from \"range.obj\". Line 3: "},
        {"objimportmenu", "open .OBJ file", "tie.obj",
         "v 0 0 5\nv 2 2 5\nv 3 2 5\nv 3 0 5\nv 2 0 5\nv 0 2 5\ng tie\nf 1 2 3 4 5 6\n", true, kInformation,
         "import .OBJ", "Polygons of more than four corners that cannot be split cleanly"},
        {"kvzimportmenu", "open .KVZ file", "other/missing.kvz", "", false, kWarning, "import .KVZ",
         "Cannot open the project file \""},
        {"kvzimportmenu", "open .KVZ file", "other/other.kvz", "", true, kWarning, "import .KVZ",
         "1 face lost its texture: the project has no texture named \"z.bmp\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.file);
        Make(false);
        MakeFiles();
        if (std::string(c.file) == "cut.opt") WriteCutOpt();
        if (!c.text.empty()) {
            ASSERT_EQ(WriteFileAtomically(start, c.file, c.text), "");
        }
        h().RecordScenesAndDraws();
        MessageMomentDialogs dialogs(Calls());
        ui::SetDialogs(&dialogs);
        const std::string path = start + "/" + c.file;
        dialogs.QueueOpenFile(guitest::Choice(path));
        const Snapshot before = Take();

        guitest::MenuItem(W(), c.item)->trigger();
        ui::SetDialogs(&Dialogs());

        ASSERT_EQ(dialogs.History().size(), 2u);
        EXPECT_EQ(dialogs.History()[0].Kind, "OpenFile");
        EXPECT_EQ(dialogs.History()[0].Prompt, c.dialog);
        const ui::ScriptedDialogs::Shown& told = dialogs.History()[1];
        EXPECT_EQ(told.Kind, "MsgBox");
        EXPECT_TRUE(told.Prompt.starts_with(c.messageStart)) << told.Prompt;
        EXPECT_EQ(told.Title, c.title);
        EXPECT_EQ(told.Buttons, c.buttons);
        EXPECT_EQ(dialogs.hourglass, std::vector<bool>{false});
        if (c.imported) {
            EXPECT_GT(S().MeshCount(), 2);
            EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
            ExpectWhole();
            ASSERT_FALSE(dialogs.callsThen[0].empty());
            EXPECT_EQ(dialogs.callsThen[0].back(), "CreateCall");
        } else {
            EXPECT_TRUE(Take() == before);
            EXPECT_TRUE(dialogs.callsThen[0].empty());
        }
    }
}

}  // namespace
}  // namespace mirvak
