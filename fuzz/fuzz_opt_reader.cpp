// The OPT reader on any bytes: it must stay inside the buffer, allocate only
// what the bytes can justify, and hand back a model that keeps the program's
// invariants. A broken invariant aborts, so the fuzzer reports it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/records.h"
#include "opt/opt_reader.h"
#include "util/file_io.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool PlainBitmapName(const std::string& name) {
    return mirvak::IsPlainFileName(name) && name.size() > 4 && name.ends_with(".BMP");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvak;
    // The first bytes as a file title and as a texture name: the names made
    // from them are plain file names.
    const std::string head(reinterpret_cast<const char*>(data), size < 24 ? size : 24);
    const std::string prefix = ImportPrefix(head);
    Require(PlainBitmapName(ImportTextureFileName(prefix, head.substr(0, head.size() < 8 ? head.size() : 8))));

    const StagedOptImport staged = ReadOptFile(data, size, "fuzz", 3, PickCounters{});
    Require(staged.Meshes.size() == staged.MeshNames.size());
    Require(staged.Meshes.empty() || !staged.Problems.empty() || staged.FileMeshCount > 0);
    int64_t faces = 0;
    for (size_t m = 0; m < staged.Meshes.size(); ++m) {
        const Mesh& mesh = staged.Meshes[m];
        Require(staged.MeshNames[m] == "MESH " + std::to_string(m + 4));
        Require(mesh.LODCount() >= 1 && mesh.LODCount() <= 2);
        for (const MeshLOD& lod : mesh.LODs) {
            faces += lod.FaceCount();
            for (const Face& face : lod.Faces)
                for (const std::string& name : face.TextureNames)
                    Require(name == kBlankTexture || PlainBitmapName(name));
        }
    }
    // Every face stands on 64 bytes of its own: no more than the file holds
    // (and the bounded re-reading allows).
    Require(faces * 64 <= static_cast<int64_t>(size) * 3 / 2 + 4096);
    for (const OptImportTexture& texture : staged.Textures) {
        Require(PlainBitmapName(texture.FileName));
        Require(texture.Picture != nullptr);
        const auto area = static_cast<size_t>(texture.Picture->Width) * static_cast<size_t>(texture.Picture->Height);
        Require(texture.Picture->Pixels.size() == area && area <= size);
        Require(texture.BitmapBytes.size() == 1078 + area);
    }
    return 0;
}
