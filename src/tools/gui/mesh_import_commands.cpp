/*
 * Builds the File menu's mesh-import commands. Each table row pairs a file dialog and a texture
 * timing with StageMeshFile for its file kind, and MeshImports turns the rows into menu commands
 * through ImportCommands. StageMeshFile stages the file, queues the calculators, then places the
 * staged bitmap, returning a refusal at the first step that fails.
 */
#include "tools/gui/mesh_import_commands.h"

#include "app/gui/frmmirvak.h"
#include "app/gui/import_runner.h"
#include "tools/default_texture.h"
#include "tools/gui/model_tools.h"
#include "tools/mesh_import.h"

namespace mirvak {

namespace {

template <MeshFileKind kind>
StagedImport StageMeshFile(frmmirvak& main, const std::string& path, const std::string& fileTitle) {
    State& state = main.state;
    StagedMeshImport staged;
    std::string why = StageMeshImport(state, path, fileTitle, kind, staged);
    if (!why.empty()) return StagedImport::Refused(why);

    StagedImport result;
    // The mesh count before the append, so the calculators start at the first new mesh: a model of
    // 3 meshes gets them from mesh 3 on.
    const int32_t startMesh = state.MeshCount();
    std::vector<Calculator> calculators = {Calculator::FaceNormals, Calculator::VertexNormals, Calculator::Hitzones,
                                           Calculator::Transformations};
    // Texture coordinates are computed only when the staged file brought none.
    if (!staged.HasTextureCoordinates) calculators.push_back(Calculator::TextureCoords);
    // Each lambda keeps main by reference and runs later, in the import's post-edit steps.
    for (Calculator which : calculators)
        result.Calculators.push_back([&main, which, startMesh] { return Calculate(main, which, startMesh); });
    result.Notice = ImportNotice(staged);
    // The bitmap goes into the project folder last, once nothing else can fail.
    why = PlaceStagedMeshImport(state, std::move(staged), result.Model);
    // On failure PlaceStagedMeshImport has already emptied result.Model.
    if (!why.empty()) return StagedImport::Refused(why);
    return result;
}

// In menu order.
const Importer kMeshImports[] = {
    {"import .DXF", "dxfimportmenu", ImportFileDialog("import .DXF file", "DXF file (*.dxf)|*.dxf", "*.dxf"),
     TextureShown::BeforeCalculators, StageMeshFile<MeshFileKind::Dxf>},
    {"import .OBJ", "objimportmenu", ImportFileDialog("open .OBJ file", "OBJ file (*.obj)|*.obj", "*.obj"),
     TextureShown::AfterRounding, StageMeshFile<MeshFileKind::Obj>},
};

}  // namespace

std::vector<CommandRow> MeshImports() { return ImportCommands(kMeshImports); }

}  // namespace mirvak
