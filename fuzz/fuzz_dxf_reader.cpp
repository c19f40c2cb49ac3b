// The DXF reader on any text: it must stay inside the text, refuse with a
// line of the file, and hand back meshes that keep the model's invariants
// and the counts taken before it, one per distinct layer, and a count for
// each kind it passed over; the text counted from its file in chunks gives
// those counts.
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "chunked_input.h"
#include "staged_mesh_checks.h"
#include "tools/dxf_reader.h"
#include "util/line_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvak;
    using fuzz_checks::Require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PickCounters start{10, 200, 3000};
    StagedMeshImport staged;
    const MeshFileCounts counts = CountDxfFile(text);
    {
        FileInChunks file;
        Require(file.Open(fuzz_chunks::InputFile(data, size)));
        LineBlocks blocks(file, LineEnds::CrOrLf, fuzz_chunks::ChunkBytes(size), size + 1);
        Require(CountDxfFile(blocks, size, {}) == counts);
    }
    const MeshFileError error = ReadDxfFile(text, start, staged, &counts);
    if (error.Failed()) {
        fuzz_checks::CheckRefusal(error, text);
        return 0;
    }
    fuzz_checks::CheckStagedMeshes(staged, start);
    fuzz_checks::CheckCounted(staged, counts);
    Require(!staged.HasTextureCoordinates);
    for (const Mesh& mesh : staged.Meshes)  // a DXF brings positions only
        for (const Face& face : mesh.LODs[0].Faces)
            for (const FaceVertex& corner : face.Vertices)
                Require(corner.U == 0 && corner.V == 0 && corner.Normal == Vector3{});
    const std::set<std::string> layers(staged.MeshNames.begin(), staged.MeshNames.end());
    Require(layers.size() == staged.MeshNames.size());
    std::set<std::string> kinds;
    for (const PassedOverEntities& kind : staged.PassedOver) {
        Require(kind.Count > 0 && kind.Kind != "3DFACE");
        Require(kinds.insert(kind.Kind).second);
    }
    fuzz_checks::CheckSavedAfterTheTail(std::move(staged));
    return 0;
}
