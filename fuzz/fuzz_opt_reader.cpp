// The OPT reader on any bytes: it must stay inside the buffer, allocate only
// what the bytes can justify, and hand back a model that keeps the program's
// invariants, which the program can save and, when every face has its
// slot-0 texture, export; its count, of the bytes held or of their file a
// page at a time, covers what it reads. A broken invariant aborts, so the
// fuzzer reports it.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "model/records.h"
#include "model/rounding.h"
#include "model/state.h"
#include "opt/opt_reader.h"
#include "opt/opt_writer.h"
#include "project/project_file.h"
#include "util/file_io.h"

#include "chunked_input.h"
#include "export_folder.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool PlainBitmapName(const std::string& name) {
    return mirvak::IsPlainFileName(name) && name.size() > 4 && name.ends_with(".BMP");
}

bool PowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// The import's model as the command leaves it: saved, and exported for both
// games when every face has its slot-0 texture and every texture the sides
// an OPT file can hold.
void RequireSavesAndExports(mirvak::StagedOptImport& staged) {
    using namespace mirvak;
    State state;
    state.ProjectFolder = fuzz_export::ProjectFolder();
    state.Meshes = std::move(staged.Meshes);
    state.MeshNames = std::move(staged.MeshNames);
    for (const OptImportTexture& texture : staged.Textures) {
        Texture record;
        record.FileName = texture.FileName;
        record.Picture = texture.Picture;
        state.Textures.push_back(std::move(record));
    }
    RoundModel(state.Meshes);
    std::string text;
    Require(FormatProjectFile(state, text).empty());

    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& lod : mesh.LODs)
            for (const Face& face : lod.Faces)
                if (face.TextureNames[0] == kBlankTexture) return;
    for (const OptImportTexture& texture : staged.Textures)
        if (!PowerOfTwo(texture.Picture->Width) || !PowerOfTwo(texture.Picture->Height)) return;
    std::set<std::string> written;
    for (const OptImportTexture& texture : staged.Textures) {
        Require(fuzz_export::PutFile(state.ProjectFolder + "/" + texture.FileName, texture.BitmapBytes));
        written.insert(texture.FileName);
    }
    fuzz_export::RequireExportsForBothGames(state);
    for (const std::string& name : written) ::unlink((state.ProjectFolder + "/" + name).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvak;
    // The first bytes as a file title and as a texture name: the names made
    // from them are plain file names.
    const std::string head(reinterpret_cast<const char*>(data), size < 24 ? size : 24);
    const std::string prefix = ImportPrefix(head);
    Require(PlainBitmapName(ImportTextureFileName(prefix, head.substr(0, head.size() < 8 ? head.size() : 8))));

    StagedOptImport staged = ReadOptFile(data, size, "fuzz", 3, PickCounters{});
    std::set<std::string> textureNames;
    for (const OptImportTexture& texture : staged.Textures) textureNames.insert(texture.FileName);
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
                    Require(name == kBlankTexture || textureNames.count(name) > 0);
        }
    }
    // Every face stands on 64 bytes of its own: no more than the file holds
    // (and the bounded re-reading allows).
    Require(faces * 64 <= static_cast<int64_t>(size) * 3 / 2 + 4096);
    // The counts taken before the read cover what it staged.
    const StagedCounts counted = CountOptFile(data, size, "fuzz");
    {
        FileInChunks file;
        Require(file.Open(fuzz_chunks::InputFile(data, size)));
        Require(CountOptFile(file, "fuzz") == counted && file.Error().empty());
    }
    Require(faces <= counted.Faces);
    Require(static_cast<int64_t>(staged.Meshes.size()) <= counted.Meshes);
    Require(static_cast<int64_t>(staged.Textures.size()) == counted.Textures);
    for (const OptImportTexture& texture : staged.Textures) {
        Require(PlainBitmapName(texture.FileName));
        Require(texture.Picture != nullptr);
        const auto area = static_cast<size_t>(texture.Picture->Width) * static_cast<size_t>(texture.Picture->Height);
        Require(texture.Picture->Pixels.size() == area && area <= size);
        Require(texture.BitmapBytes.size() == 1078 + area);
    }
    RequireSavesAndExports(staged);
    return 0;
}
