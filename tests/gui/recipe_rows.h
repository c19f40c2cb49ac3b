// A Fix that moves corners, an import of a tiny format, a value box and a
// check box that changes what the view shows, each written as
// ARCHITECTURE.md's recipe (or its worked example) writes it and nothing
// more, for the tests that add them to the running editor
// (frmmirvak::AddCommand, ToolWindowForm::AddValueBox, BindValueBoxes, a
// control's handler bound) and then check what they check of the program's
// own rows and controls: what is made from the rows, or found by walking
// the windows, takes them as it takes those, with no list of a test edited
// by hand. Their object names start with "recipe", which no row of the
// program's takes.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/import_runner.h"
#include "app/gui/post_edit.h"
#include "app/gui/tool_window.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/mesh_moves.h"
#include "geometry/mesh_settings.h"
#include "geometry/texture_mapping.h"
#include "geometry/transform.h"
#include "model/value_text.h"
#include "panels/panel_texts.h"
#include "tools/default_texture.h"
#include "tools/gui/model_tools.h"
#include "tools/mesh_import.h"
#include "ui/controls.h"
#include "util/file_io.h"

namespace mirvak::reciperows {

// A tool that moves corners as a new Fix is written: every mesh, at every
// LOD, one unit along X and a little along Z, which the rounding pass takes
// back, with what moves with it, in the checked pass; refused when a value
// would not fit a Single. It needs the bounds pass and the rounding.
inline ToolResult ShiftEveryCorner(State& state) {
    if (state.Meshes.empty()) return {};
    const EditResult moved = CheckedEdit([&](CheckedPass& pass) {
        for (Mesh& mesh : state.Meshes)
            for (int32_t lod = 0; lod < mesh.LODCount(); ++lod) {
                MoveMesh(pass, mesh, lod, Axis::X, 1);
                MoveMesh(pass, mesh, lod, Axis::Z, 0.00001);
            }
    });
    if (moved != EditResult::Applied) return ToolResult::Refused(EditRefusalText(moved, EditLevel::Mesh));
    return {.Changed = true, .Refusal = {}};
}

// The Fix: every mesh, at every LOD, moved so that the box of the model's
// corners is centred on the origin, with what moves with it.
inline ToolResult CentreModel(State& state) {
    if (state.Meshes.empty()) return {};
    std::optional<Vector3> low, high;
    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& lod : mesh.LODs)
            for (const Face& face : lod.Faces)
                for (const FaceVertex& corner : face.Vertices) {
                    if (!low) low = high = corner.Position;
                    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
                        const float v = ComponentOf(corner.Position, axis);
                        if (v < ComponentOf(*low, axis)) ComponentOf(*low, axis) = v;
                        if (v > ComponentOf(*high, axis)) ComponentOf(*high, axis) = v;
                    }
                }
    if (!low) return {.Changed = true, .Refusal = {}};
    const EditResult moved = CheckedEdit([&](CheckedPass& pass) {
        for (Mesh& mesh : state.Meshes)
            for (int32_t lod = 0; lod < mesh.LODCount(); ++lod)
                for (const Axis axis : {Axis::X, Axis::Y, Axis::Z})
                    MoveMesh(pass, mesh, lod, axis,
                             -(static_cast<double>(ComponentOf(*low, axis)) + ComponentOf(*high, axis)) / 2);
    });
    if (moved != EditResult::Applied) return ToolResult::Refused(EditRefusalText(moved, EditLevel::Mesh));
    return {.Changed = true, .Refusal = {}};
}

inline constexpr ModelChange kCentreModelRow{
    Menu::Fix,          "Centre Model", "recipefixmenu",     kEnabled, EditKind::GeometryIfChanged,
    RefreshLevel::Mesh, kDefault,       Changes<CentreModel>};

// The tiny format: a line of nine numbers a triangle (three corners, X Y Z
// each), all in one mesh "TRIANGLES"; blank lines are passed over.
inline MeshFileError ReadTriangleFile(std::string_view text, StagedMeshImport& staged) {
    return ReadMeshFile(PickCounters{}, staged, [&] {
        int32_t mesh = -1;
        int32_t number = 0;
        while (!text.empty()) {
            ++number;
            const size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            std::vector<float> values;
            for (size_t at = line.find_first_not_of(" \t\r"); at != std::string_view::npos;
                 at = line.find_first_not_of(" \t\r", at)) {
                const size_t stop = std::min(line.find_first_of(" \t\r", at), line.size());
                const std::optional<float> value = ParseValue<float>(line.substr(at, stop - at));
                if (!value) RefuseMeshFile(number, "a corner's coordinate is no number");
                values.push_back(*value);
                at = stop;
            }
            if (values.empty()) continue;
            if (values.size() != 9) RefuseMeshFile(number, "a triangle is nine numbers");
            if (mesh < 0 && !AddImportMesh(staged, "TRIANGLES", mesh, nullptr))
                RefuseMeshFile(number, std::string(kPickNamesRunOut));
            Face* face = AddImportFace(staged, mesh);
            if (!face) RefuseMeshFile(number, std::string(kPickNamesRunOut));
            for (size_t k = 0; k < 4; ++k) {
                FaceVertex& corner = face->Vertices[k];
                if (!NextImportVertexName(staged, &corner.PickName))
                    RefuseMeshFile(number, std::string(kPickNamesRunOut));
                const size_t from = k == 3 ? 0 : k;
                corner.Position = {values[3 * from], values[3 * from + 1], values[3 * from + 2]};
            }
        }
    });
}

// Its stage function: the file read, default.bmp staged, the model made
// ready; the texture coordinates computed on the new meshes.
inline StagedImport StageTriangleFile(frmmirvak& main, const std::string& path, const std::string& fileTitle) {
    std::string why;
    const auto bytes = ReadFileBytes(path, &why);
    if (!bytes) return StagedImport::Refused(MeshImportRefusal(fileTitle, {0, why}));
    StagedMeshImport staged;
    const MeshFileError error = ReadTriangleFile({reinterpret_cast<const char*>(bytes->data()), bytes->size()}, staged);
    if (error.Failed()) return StagedImport::Refused(MeshImportRefusal(fileTitle, error));
    if (staged.Meshes.empty()) return StagedImport::Refused(MeshImportRefusal(fileTitle, {0, "it has no triangle"}));
    why = StageDefaultTexture(main.state, staged.Textures);
    if (!why.empty()) return StagedImport::Refused(MeshImportRefusal(fileTitle, {0, why}));
    StagedImport result;
    const int32_t startMesh = main.state.MeshCount();
    result.Calculators.push_back([&main, startMesh] { return Calculate(main, Calculator::TextureCoords, startMesh); });
    why = PlaceStagedMeshImport(main.state, std::move(staged), result.Model);
    if (!why.empty()) return StagedImport::Refused(why);
    return result;
}

inline const Importer kTriangleImports[] = {
    {"import .TRI", "recipeimportmenu", ImportFileDialog("import .TRI file", "TRI file (*.tri)|*.tri", "*.tri"),
     TextureShown::AfterRounding, StageTriangleFile},
};

// Two triangles in the tiny format, at z = 7.
inline constexpr std::string_view kTwoTriangles = "0 0 7 1 0 7 0 1 7\n1 0 7 1 1 7 0 1 7\n";

// The value box: on the geometry window's texture panel, at the face level,
// X of both software vectors of every selected face at the current LOD.
inline EditOutcome recipevectortext_Apply(frmmirvak& main, const std::string& text) {
    const std::optional<float> value = ReadBoxValue<float>(text);
    if (!value) return EditOutcome::Refused();
    for (Face* face : SelectedFaceList(main.state, CurrentLODIndex(main.state)))
        face->SoftwareVector1.X = face->SoftwareVector2.X = *value;
    return {};
}

inline ValueBoxRow BothVectorsBoxRow() {
    return {.Kind = kSteppingBox,
            .Change = EditKind::SoftwareVectorBox,
            .Level = RefreshLevel::Face,
            .Apply = recipevectortext_Apply,
            .Name = "recipevectortext",
            .At = {600, 6120},
            .ToolTip = "X of both software vectors",
            .BackColour = kSoftwareVectorColour,
            .Levels = ShownAt::FaceLevel,
            .Text = Shows(&Face::SoftwareVector1, Axis::X)};
}

// A check box of the mesh panel that changes what the view shows, written
// as the mesh panel's Visible box is (geometry/gui/mesh_panel.cpp):
// "Hidden" hides the meshes of the selected rows when ticked and shows them
// when cleared, ending with the modes' kind, whose steps ask for the room
// of the scene first, and refused, puts back both settings of every mesh
// and the box as the current mesh has it.
inline void recipehiddencheck_MouseUp(frmmirvak& main, ui::CheckBox& box) {
    std::vector<int32_t> meshes;
    for (const CurrentItem& row : SelectedOf(main, ItemList::Mesh)) meshes.push_back(row.Mesh);
    const int32_t current = CurrentOf(main, ItemList::Mesh).Mesh;
    EditOutcome outcome;
    outcome.Change = EditChange::Shown;
    outcome.Ask.Refusal.Title = box.Caption();
    outcome.Ask.TakeBack = [&main, &box, current,
                            before = MeshSettingsBefore::Of(main.state, CurrentLODIndex(main.state))] {
        before.PutBack(main.state);
        const bool shown = current >= 0 && current < main.state.MeshCount();
        box.SetValue(shown && main.state.Meshes[static_cast<size_t>(current)].Visible == 0 ? 1 : 0);
    };
    SetMeshesVisible(main.state, meshes, static_cast<int16_t>(box.Value() ? 0 : 1));
    EndEdit(main, FixedSteps(EditKind::Mode), outcome);
}

// The check box added to the mesh panel under meshassignbut, shown at the
// mesh level, and bound.
inline ui::CheckBox* AddHiddenCheckBox(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;
    auto* box = new ui::CheckBox(g.geometrysubframe, "Hidden");
    toolwin::Place(box, 4320, 1500, 1095, 255);
    box->setObjectName(QStringLiteral("recipehiddencheck"));
    g.ShowAtLevel(box, ShownAt::MeshLevel);
    box->setVisible(main.state.SelectionLevel == kMeshLevel && main.state.GeometryPanel == kGeometrySubpanel);
    ui::OnMouseUpOrKey(*box, [&main, box] { recipehiddencheck_MouseUp(main, *box); });
    return box;
}

// The three added to the running editor as the program adds its own: the
// two menu commands at the ends of their menus, the box on its panel and
// bound.
inline void AddRecipeRows(frmmirvak& main) {
    main.AddCommand(ModelChangeCommand(kCentreModelRow));
    for (CommandRow& row : ImportCommands(kTriangleImports)) main.AddCommand(std::move(row));
    frmgeometry& g = *main.geometryWindow;
    g.AddValueBox(g.texturesubframe, BothVectorsBoxRow());
    BindValueBoxes(main, {g.ValueBoxes().back()});
}

}  // namespace mirvak::reciperows
