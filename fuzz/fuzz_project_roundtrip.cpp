// Any text as a project file, as open reads it (an older layout converted
// first, then open's pass that sets every face texture slot naming no
// texture record to BLANK): every slot then names a record or BLANK; what is
// accepted must save, what was saved must read back and save to the very
// same bytes, and the model exports for both games once every face has a
// slot-0 texture (the faces without one given the first record, as the user
// would). A broken check aborts, so the fuzzer reports it.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

#include "model/state.h"
#include "opt/texture_bitmap.h"
#include "project/project_convert.h"
#include "project/project_file.h"
#include "project/project_load.h"

#include "export_folder.h"

namespace {

using fuzz_export::Require;

mirvak::State StateOf(mirvak::ProjectContent& content) {
    mirvak::State state;
    state.Meshes = std::move(content.Meshes);
    state.MeshNames = std::move(content.MeshNames);
    state.Textures = std::move(content.Textures);
    return state;
}

// Whether every face texture slot names a texture record or BLANK.
bool AllSlotsKnown(const std::vector<mirvak::Mesh>& meshes, const std::vector<mirvak::Texture>& textures) {
    using namespace mirvak;
    std::unordered_set<std::string> records;
    for (const Texture& texture : textures) records.insert(texture.FileName);
    for (const Mesh& mesh : meshes)
        for (const MeshLOD& lod : mesh.LODs)
            for (const Face& face : lod.Faces)
                for (const std::string& name : face.TextureNames)
                    if (name != kBlankTexture && records.count(name) == 0) return false;
    return true;
}

// The opened model exports for both games, with an 8 x 8 bitmap for every
// texture a face names, once the faces without a slot-0 texture have the
// first record's.
void RequireExports(mirvak::State& state) {
    using namespace mirvak;
    std::unordered_set<std::string> records;
    for (const Texture& texture : state.Textures) records.insert(texture.FileName);
    std::set<std::string> named;
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces) {
                if (!records.count(face.TextureNames[0])) {
                    if (state.Textures.empty()) return;
                    face.TextureNames[0] = state.Textures[0].FileName;
                }
                for (const std::string& name : face.TextureNames)
                    if (records.count(name)) named.insert(name);
            }
    static const std::vector<uint8_t> bitmap =
        EncodeTextureBitmap(8, 8, std::array<uint8_t, 1024>{}, std::vector<uint8_t>(64, 1));
    state.ProjectFolder = fuzz_export::ProjectFolder();
    std::vector<std::string> written;
    bool openable = true;
    for (const std::string& name : named) {
        // A name no file can have: open could not have read its bitmap.
        openable = fuzz_export::PutFile(state.ProjectFolder + "/" + name, bitmap);
        if (!openable) break;
        written.push_back(name);
    }
    if (openable) fuzz_export::RequireExportsForBothGames(state);
    for (const std::string& name : written) ::unlink((state.ProjectFolder + "/" + name).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvak;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ConvertedProject converted;
    if (FirstLine(text) != kProjectVersion) {
        if (ConvertProjectText(text, converted).Failed()) return 0;
        text = converted.Text;
    }
    ProjectContent content;
    if (ParseProjectFile(text, PickCounters{}, content).Failed()) return 0;
    const bool known = AllSlotsKnown(content.Meshes, content.Textures);
    // A message exactly when a slot changed, and none is left to change.
    Require(BlankUnknownTextures(content).empty() == known);
    State opened = StateOf(content);
    Require(AllSlotsKnown(opened.Meshes, opened.Textures));

    ProjectContent again;
    std::string first;
    Require(FormatProjectFile(opened, first).empty());
    Require(!ParseProjectFile(first, PickCounters{}, again).Failed());
    Require(BlankUnknownTextures(again).empty());
    std::string second;
    Require(FormatProjectFile(StateOf(again), second).empty());
    Require(second == first);

    RequireExports(opened);
    return 0;
}
