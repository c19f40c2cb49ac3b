// The OBJ reader on any text: it must stay inside the text and its lists
// (every index it accepts names an entry read before it), refuse with a line
// of the file, name the polygons it split as a fan by lines of the file, and
// hand back meshes that keep the model's invariants and the counts taken
// before it; the text counted from its file in chunks gives those counts.
#include <cstdint>
#include <string>
#include <utility>

#include "chunked_input.h"
#include "staged_mesh_checks.h"
#include "tools/obj_reader.h"
#include "util/line_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PickCounters start{10, 200, 3000};
    StagedMeshImport staged;
    const MeshFileCounts counts = CountObjFile(text);
    {
        FileInChunks file;
        fuzz_checks::Require(file.Open(fuzz_chunks::InputFile(data, size)));
        LineBlocks blocks(file, LineEnds::CrOrLf, fuzz_chunks::ChunkBytes(size), size + 1);
        fuzz_checks::Require(CountObjFile(blocks, size, {}) == counts);
    }
    const MeshFileError error = ReadObjFile(text, 2, start, staged, &counts);
    if (error.Failed()) {
        fuzz_checks::CheckRefusal(error, text);
        return 0;
    }
    fuzz_checks::CheckStagedMeshes(staged, start);
    fuzz_checks::CheckCounted(staged, counts);
    fuzz_checks::Require(staged.PassedOver.empty());
    // Polygons split as a fan are named by lines of the file, in order.
    int32_t last = 1;
    for (const int32_t line : staged.FanSplitLines) {
        fuzz_checks::Require(line >= last);
        last = line;
    }
    fuzz_checks::CheckRefusal({last, "-"}, text);
    for (size_t m = 0; m < staged.MeshNames.size(); ++m)
        fuzz_checks::Require(staged.MeshNames[m] == "MESH " + std::to_string(m + 3));
    fuzz_checks::CheckSavedAfterTheTail(std::move(staged));
    return 0;
}
