// Every command of the File menu that reads a model's file, refused for
// want of memory where the room cannot even hold the file: its message
// names the command's whole need, not the file's size, and the user who
// frees that much finds the command carried out; a megabyte less, the same
// message again, and nothing changed.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "mesh_file_text.h"
#include "model/bounds.h"
#include "model_generator.h"
#include "opt/opt_writer.h"
#include "opt/texture_bitmap.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

using namespace importtest;

constexpr uint64_t kRefusalMiB = uint64_t{1} << 20;

class MemoryRefusals : public ImportFixture {
protected:
    // A generated model of 40 meshes and 40,000 faces in a folder of its
    // own as a project file, an XWA OPT file, an OBJ and a DXF file.
    void SetUp() override {
        source = MakeTempFolder("mirvak_memory_refusals_");
        ASSERT_FALSE(source.empty());
        State model;
        ASSERT_EQ(GenerateProject(model, {.meshCount = 40, .faceCount = 40000, .textureCount = 1, .textureSize = 8},
                                  {.folder = source, .startValues = true, .projectFile = "ship.kvz"}),
                  "");
        UpdateModelBounds(model);
        ASSERT_EQ(ExportOpt(model, OptGame::XWA), "");
        opt = OptFilePath(model, OptGame::XWA);
        ASSERT_EQ(WriteFileAtomically(source, "ship.obj", ModelObjText(model, "\n")), "");
        ASSERT_EQ(WriteFileAtomically(source, "ship.dxf", ModelDxfText(model, DxfLayout::R2000, "\r\n")), "");
    }
    void TearDown() override {
        harness.reset();
        fs::remove_all(source);
    }

    // The editor as the import tests start it, with default.bmp in its
    // start folder.
    void MakeEditor() {
        Make(false);
        std::array<uint8_t, 1024> palette{};
        ASSERT_EQ(
            WriteFileAtomically(start, "default.bmp", EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64))),
            "");
    }

    // The command run on path with room bytes available; the messages it showed.
    std::vector<std::string> Run(const char* item, const std::string& path, uint64_t room) {
        Dialogs().ClearHistory();
        Dialogs().QueueOpenFile(guitest::Choice(path));
        ScopedAvailableMemory available(room);
        W().RunCommand(item);
        return Dialogs().MsgBoxPrompts();
    }

    std::string source, opt;
};

// The megabytes a refusal names ("it needs about N MB"), 0 for none.
uint64_t NamedMegabytes(const std::string& message) {
    const size_t at = message.find("needs about ");
    return at == std::string::npos ? 0 : std::stoull(message.substr(at + 12));
}

TEST_F(MemoryRefusals, ARefusalNamesTheWholeNeedAndThatRoomRunsTheCommand) {
    const struct {
        const char* item;
        std::string path;
        std::string refusal;  // how the message starts
    } cases[] = {
        {"kvzopenmenu", source + "/ship.kvz", "Cannot open the project file \"" + source + "/ship.kvz\": it needs"},
        {"kvzimportmenu", source + "/ship.kvz", "Cannot open the project file \"" + source + "/ship.kvz\": it needs"},
        {"optimportmenu", opt, "Nothing was imported from \"" + fs::path(opt).filename().string() + "\". It needs"},
        {"objimportmenu", source + "/ship.obj", "Nothing was imported from \"ship.obj\". It needs"},
        {"dxfimportmenu", source + "/ship.dxf", "Nothing was imported from \"ship.dxf\". It needs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        MakeEditor();
        const uint64_t file = fs::file_size(c.path);
        const Snapshot before = Take();
        const std::vector<std::string> shown = Run(c.item, c.path, file / 2);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].starts_with(c.refusal)) << shown[0];
        const uint64_t named = NamedMegabytes(shown[0]);
        EXPECT_GT(named, file / kRefusalMiB + 2) << shown[0];
        EXPECT_TRUE(
            shown[0].ends_with(" MB of memory, and " + std::to_string(file / 2 / kRefusalMiB) + " MB are available."))
            << shown[0];
        EXPECT_TRUE(Take() == before);

        // A megabyte less than it named: the same need named again.
        const std::vector<std::string> again = Run(c.item, c.path, (named - 1) * kRefusalMiB);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(NamedMegabytes(again[0]), named) << again[0];
        EXPECT_TRUE(Take() == before);

        // What it named: carried out.
        EXPECT_EQ(Run(c.item, c.path, named * kRefusalMiB), std::vector<std::string>{});
        EXPECT_GE(S().MeshCount(), 40);
    }
}

}  // namespace
}  // namespace mirvak
