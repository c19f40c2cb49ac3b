// A file there is no room to hold is counted a chunk at a time: its lines
// handed over in blocks (LineBlocks), an OPT file's bytes a page at a time.
// The blocks are the file's text, in whole lines; and each reader's count in
// chunks is the count of the same file held whole, whatever the chunks'
// size, so that the need a refusal names is the need that later check uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_test_util.h"
#include "core/project_test_util.h"
#include "mesh_file_text.h"
#include "model/bounds.h"
#include "model_generator.h"
#include "opt/opt_reader.h"
#include "opt/opt_writer.h"
#include "project/project_file.h"
#include "tools/dxf_reader.h"
#include "tools/obj_reader.h"
#include "util/file_io.h"
#include "util/line_blocks.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;

class ChunkedCounts : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder("mirvak_chunks_");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { fs::remove_all(folder); }

    // The text written as a file of the folder; its path.
    std::string Write(const std::string& name, std::string_view text) {
        EXPECT_EQ(WriteFileAtomically(folder, name, text), "");
        return folder + "/" + name;
    }

    // The blocks of a file, each as it was handed over.
    std::vector<std::string> Blocks(const std::string& path, LineEnds ends, size_t chunk, size_t most) {
        FileInChunks file;
        EXPECT_TRUE(file.Open(path));
        LineBlocks blocks(file, ends, chunk, most);
        std::vector<std::string> out;
        std::string_view block;
        while (blocks.Next(block)) out.emplace_back(block);
        EXPECT_FALSE(blocks.Failed());
        return out;
    }

    std::string folder;
};

constexpr size_t kChunks[] = {1, 2, 3, 7, 64, LineBlocks::kChunk};

// The sizes a text is read in: every one of kChunks for a text of the
// formats' corners; a generated file (a read a byte) from 7 bytes on.
std::vector<size_t> ChunksFor(std::string_view text) {
    std::vector<size_t> chunks(std::begin(kChunks), std::end(kChunks));
    if (text.size() > 4096) std::erase_if(chunks, [](size_t chunk) { return chunk < 7; });
    return chunks;
}

std::string Joined(const std::vector<std::string>& blocks) {
    std::string text;
    for (const std::string& block : blocks) text += block;
    return text;
}

// Every block but the last ends at a line end, never between a CR and its
// LF, and together they are the text after its byte-order mark.
TEST_F(ChunkedCounts, BlocksAreTheTextInWholeLines) {
    const struct {
        const char* name;
        std::string text;
        LineEnds ends;
    } cases[] = {
        {"LF", "v1.1\n 2 \nname\n\nlast", LineEnds::Lf},
        {"CR LF", "a\r\nbb\r\n\r\nccc\r\n", LineEnds::Lf},
        {"a lone CR inside a line", "a\rb\nc\r\n", LineEnds::Lf},
        {"CR alone ends lines", "a\rb\r\rc\r\nd\r", LineEnds::CrOrLf},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "f 1 2 3\nv 0 0 0\n",
         LineEnds::CrOrLf},
        {"empty", "", LineEnds::Lf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("text", c.text);
        const std::string expected = c.text.starts_with("\xEF\xBB\xBF") ? c.text.substr(3) : c.text;
        for (const size_t chunk : kChunks) {
            SCOPED_TRACE(chunk);
            const std::vector<std::string> blocks = Blocks(path, c.ends, chunk, 1000);
            EXPECT_EQ(Joined(blocks), expected);
            for (size_t b = 0; b + 1 < blocks.size(); ++b) {
                const std::string& block = blocks[b];
                const bool lineEnd = block.back() == '\n' || (c.ends == LineEnds::CrOrLf && block.back() == '\r');
                EXPECT_TRUE(lineEnd) << block;
                if (block.back() == '\r') {
                    EXPECT_NE(blocks[b + 1].front(), '\n');
                }
            }
        }
    }
}

// A line longer than the longest block is handed over as its first bytes;
// the rest of it is passed over, and the next line follows whole.
TEST_F(ChunkedCounts, ALineLongerThanABlockIsCut) {
    const std::string path = Write("long", "short\n" + std::string(100, 'x') + "\r\nafter\n");
    for (const size_t chunk : {size_t{1}, size_t{7}, size_t{40}}) {
        SCOPED_TRACE(chunk);
        const std::string text = Joined(Blocks(path, LineEnds::CrOrLf, chunk, 40));
        EXPECT_TRUE(text.starts_with("short\n" + std::string(34, 'x'))) << text;
        EXPECT_TRUE(text.ends_with("xafter\n")) << text;
        EXPECT_EQ(text.find('\r'), std::string::npos);
    }
}

// The generated model's files and some texts of the formats' corners, each
// counted held whole and in chunks of every size: the same counts.
TEST_F(ChunkedCounts, EachReaderCountsInChunksAsItCountsTheFileHeld) {
    State model;
    ASSERT_EQ(GenerateProject(model, {.meshCount = 5, .faceCount = 2000, .textureCount = 3, .textureSize = 8},
                              {.folder = folder, .startValues = true}),
              "");
    std::string project;
    ASSERT_EQ(FormatProjectFile(model, project), "");
    UpdateModelBounds(model);
    ASSERT_EQ(ExportOpt(model, OptGame::XWA), "");

    // Project files: the generated one, one of another layout, one cut short.
    for (const std::string& text :
         {project, "\xEF\xBB\xBF" + project, project.substr(0, project.size() / 2),
          std::string("v1.1\n 0 \n 2 \na.bmp\n 0 \n 0 \nb.bmp\n 1 \n1, 2, 3\n 4 \n 5 \n 0 \n")}) {
        const std::string path = Write("p.kvz", text);
        const std::string_view held = std::string_view(text).substr(text.starts_with("\xEF") ? 3 : 0);
        std::vector<std::string> names, namesInChunks;
        ProjectFileCount count, inChunks;
        const ProjectFileError error = CountProjectFile(
            held, {}, [&](const std::string& name) { names.push_back(name); }, count);
        for (const size_t chunk : ChunksFor(text)) {
            SCOPED_TRACE(chunk);
            FileInChunks file;
            ASSERT_TRUE(file.Open(path));
            LineBlocks blocks(file, LineEnds::Lf, chunk, text.size() + 1);
            namesInChunks.clear();
            const ProjectFileError e = CountProjectFile(
                blocks, {}, [&](const std::string& name) { namesInChunks.push_back(name); }, inChunks);
            EXPECT_EQ(e.Line, error.Line);
            EXPECT_EQ(e.Reason, error.Reason);
            EXPECT_TRUE(inChunks == count);
            EXPECT_EQ(namesInChunks, names);
        }
    }
    // What the parse counts of a file it reads whole, the count counts too.
    {
        ProjectContent content;
        uint64_t need = 0;
        ASSERT_FALSE(ParseProjectFile(project, {}, content, std::nullopt, &need).Failed());
        ProjectFileCount count;
        ASSERT_FALSE(CountProjectFile(
                         project, {}, [](const std::string&) {}, count)
                         .Failed());
        EXPECT_EQ(count.Need, need);
        StagedCounts shown;
        CountShownMeshes(shown, content.Meshes);
        EXPECT_TRUE(count.Shown == shown);
    }

    // OBJ and DXF files: the generated ones and texts of their corners.
    const struct {
        bool dxf;
        std::string text;
    } meshFiles[] = {
        {false, ModelObjText(model, "\n")},
        {false, ModelObjText(model, "\r")},
        {false, "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\ng a # b \\\r\nf 1 \\\r\n 2 3\r\nf 1\n2\n3\n-1 -2\n# f 1 2 3\n"},
        {false,
         "\xEF\xBB\xBF"
         "f 1 2 3 4 5 6\ng\ng\nf"},
        {true, ModelDxfText(model, DxfLayout::R2000, "\r\n")},
        {true, ModelDxfText(model, DxfLayout::R12, "\r")},
        {true, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  0\nK\n  0\n3DFACE\n  8\nA\n  8\nB\n  0\n3DFACE\n"},
    };
    for (const auto& c : meshFiles) {
        const std::string path = Write("m", c.text);
        const MeshCountRoom room{.Room = std::nullopt, .ModelFaces = 0, .Texture = {}, .FileHeld = false};
        const MeshFileCounts held = c.dxf ? CountDxfFile(c.text) : CountObjFile(c.text);
        for (const size_t chunk : ChunksFor(c.text)) {
            SCOPED_TRACE(chunk);
            FileInChunks file;
            ASSERT_TRUE(file.Open(path));
            LineBlocks blocks(file, LineEnds::CrOrLf, chunk, c.text.size() + 1);
            const MeshFileCounts counted =
                c.dxf ? CountDxfFile(blocks, file.Size(), room) : CountObjFile(blocks, file.Size(), room);
            EXPECT_TRUE(counted == held) << c.text.substr(0, 80);
        }
    }

    // OPT files: the generated one, and the same cut short.
    const std::optional<std::vector<uint8_t>> opt = ReadFileBytes(OptFilePath(model, OptGame::XWA));
    ASSERT_TRUE(opt);
    for (const size_t size : {opt->size(), opt->size() / 3, size_t{100}}) {
        SCOPED_TRACE(size);
        const std::string path = Write("o.opt", std::string_view(reinterpret_cast<const char*>(opt->data()), size));
        FileInChunks file;
        ASSERT_TRUE(file.Open(path));
        EXPECT_TRUE(CountOptFile(file, "o") == CountOptFile(opt->data(), size, "o"));
        EXPECT_EQ(file.Error(), "");
    }
}

}  // namespace
}  // namespace mirvak
