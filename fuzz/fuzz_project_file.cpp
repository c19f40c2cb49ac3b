// The project-file reader on any text: it must stay inside the text and,
// when it accepts the file, give one name per mesh and a model that keeps
// the program's invariants.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "project/project_file.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvak;
    ProjectContent content;
    const ProjectFileError error =
        ParseProjectFile(std::string_view(reinterpret_cast<const char*>(data), size), PickCounters{}, content);
    if (error.Failed()) return 0;
    Require(content.Meshes.size() == content.MeshNames.size());
    Require(content.Textures.size() == content.TextureLines.size());
    for (const Mesh& mesh : content.Meshes) Require(mesh.LODCount() >= 1 && mesh.LODCount() <= 2);
    Require(content.Counters.LOD >= PickCounters{}.LOD);
    return 0;
}
