// The project-file reader on any text: it must stay inside the text and,
// when it accepts the file, give one name per mesh and a model that keeps
// the program's invariants. Its count refuses what it refuses and needs
// what it needs, and counts the text from its file in chunks alike.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "chunked_input.h"
#include "project/project_file.h"
#include "util/byte_order_mark.h"
#include "util/line_blocks.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ProjectContent content;
    uint64_t need = 0;
    const ProjectFileError error = ParseProjectFile(text, PickCounters{}, content, std::nullopt, &need);
    std::vector<std::string> names;
    ProjectFileCount count;
    const ProjectFileError counted = CountProjectFile(
        text, PickCounters{}, [&](const std::string& name) { names.push_back(name); }, count);
    Require(counted.Line == error.Line && counted.Reason == error.Reason);
    {
        // The file in chunks: its text after a byte-order mark, as every
        // reader of a file takes it.
        const std::string_view read = WithoutByteOrderMark(text);
        std::vector<std::string> namesHeld;
        ProjectFileCount held;
        const ProjectFileError heldError = CountProjectFile(
            read, PickCounters{}, [&](const std::string& name) { namesHeld.push_back(name); }, held);
        FileInChunks file;
        Require(file.Open(fuzz_chunks::InputFile(data, size)));
        LineBlocks blocks(file, LineEnds::Lf, fuzz_chunks::ChunkBytes(size), size + 1);
        std::vector<std::string> namesInChunks;
        ProjectFileCount inChunks;
        const ProjectFileError chunksError = CountProjectFile(
            blocks, PickCounters{}, [&](const std::string& name) { namesInChunks.push_back(name); }, inChunks);
        Require(chunksError.Line == heldError.Line && chunksError.Reason == heldError.Reason);
        Require(inChunks == held && namesInChunks == namesHeld);
    }
    if (error.Failed()) return 0;
    Require(count.Need == need);
    Require(names.size() == content.Textures.size());
    Require(content.Meshes.size() == content.MeshNames.size());
    Require(content.Textures.size() == content.TextureLines.size());
    for (const Mesh& mesh : content.Meshes) Require(mesh.LODCount() >= 1 && mesh.LODCount() <= 2);
    Require(content.Counters.LOD >= PickCounters{}.LOD);
    return 0;
}
