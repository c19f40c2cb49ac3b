#include "tools/gui/mesh_import_commands.h"

#include <QAction>

#include "app/gui/frmmirvak.h"
#include "app/gui/import_tail.h"
#include "tools/default_texture.h"
#include "tools/gui/model_tools.h"
#include "tools/mesh_import.h"
#include "ui/dialogs.h"
#include "ui/hourglass.h"
#include "util/paths.h"

namespace mirvak {

namespace {

struct MeshFileCommand {
    MeshFileKind Kind;
    const char* Title;  // of the command's messages
    const char* DialogTitle;
    const char* DefaultExt;
    const char* Filter;
};

constexpr MeshFileCommand kObj{MeshFileKind::Obj, "import .OBJ", "open .OBJ file", "*.obj", "OBJ file (*.obj)|*.obj"};
constexpr MeshFileCommand kDxf{MeshFileKind::Dxf, "import .DXF", "import .DXF file", "*.dxf", "DXF file (*.dxf)|*.dxf"};

void ImportMeshFile(frmmirvak& main, const MeshFileCommand& command) {
    State& state = main.state;
    if (state.ProjectFolder.empty()) return;
    ui::FileDialogOptions options;
    options.FileName = "";
    options.Title = command.DialogTitle;
    options.DefaultExt = command.DefaultExt;
    options.Filter = command.Filter;
    const std::optional<ui::FileChoice> choice = ui::CurrentDialogs().OpenFile(options);
    if (!choice || choice->FileName.empty()) return;
    const std::string title = choice->FileTitle.empty() ? FileTitleOf(choice->FileName) : choice->FileTitle;

    std::string message;
    {
        ui::Hourglass wait;
        StagedMeshImport staged;
        message = StageMeshImport(state, choice->FileName, title, command.Kind, staged);
        if (message.empty()) message = PlaceImportTextures(state, staged.Textures);
        if (message.empty()) {
            const bool dxf = command.Kind == MeshFileKind::Dxf;
            const int32_t startMesh = state.MeshCount();
            const bool textureCoords = dxf || !staged.HasTextureCoordinates;
            const std::string notice = ImportNotice(staged);
            ImportCalculation calculation;
            calculation.TexturesFirst = dxf;
            std::vector<Calculator> calculators = {Calculator::FaceNormals, Calculator::VertexNormals,
                                                   Calculator::Hitzones, Calculator::Transformations};
            if (textureCoords) calculators.push_back(Calculator::TextureCoords);
            for (Calculator which : calculators)
                calculation.Calculators.push_back(
                    [&main, which, startMesh] { return Calculate(main, which, startMesh); });
            EndImport(main, ToStagedModel(std::move(staged)), calculation);
            wait.Release();
            if (!notice.empty()) ui::CurrentDialogs().MsgBox(notice, ui::vbOKOnly + ui::vbInformation, command.Title);
            return;
        }
    }
    ui::Warn(message, command.Title);
}

}  // namespace

void BindMeshImports(frmmirvak& main) {
    QObject::connect(main.objimportmenu, &QAction::triggered, &main, [&main] { objimportmenu_Click(main); });
    QObject::connect(main.dxfimportmenu, &QAction::triggered, &main, [&main] { dxfimportmenu_Click(main); });
}

void objimportmenu_Click(frmmirvak& main) { ImportMeshFile(main, kObj); }

void dxfimportmenu_Click(frmmirvak& main) { ImportMeshFile(main, kDxf); }

}  // namespace mirvak
