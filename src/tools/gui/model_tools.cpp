#include "tools/gui/model_tools.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "app/gui/current_items.h"
#include "app/gui/frmerrorlist.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/frmstatusbar.h"
#include "app/gui/post_edit.h"
#include "geometry/gui/frmgeometry.h"
#include "model/staged_model.h"
#include "model/view_lists.h"
#include "panels/gui/texture_uploads.h"
#include "tools/calculators.h"
#include "tools/error_check.h"
#include "tools/progress_pacing.h"
#include "tools/quad_triangle.h"
#include "tools/software_vectors.h"
#include "tools/tool_result.h"
#include "tools/vertex_order.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/hourglass.h"
#include "view/gui/cxxx.h"

namespace mirvak {

namespace {

// The vertex normals' progress in the "Processing" window: the bar and the
// caption follow the corners as often as ProgressPacing lets them, and the
// last corner always shows.
class ProcessingWindowProgress : public VertexNormalProgress {
public:
    explicit ProcessingWindowProgress(frmmirvak& main) : main_(main), window_(*main.statusbarWindow) {}
    ProcessingWindowProgress(const ProcessingWindowProgress&) = delete;
    ProcessingWindowProgress& operator=(const ProcessingWindowProgress&) = delete;
    // A calculation that ran out of memory changed nothing: its window goes.
    // (One that ran through keeps it up until its refresher.)
    ~ProcessingWindowProgress() {
        if (std::uncaught_exceptions() > exceptions_) window_.End();
    }

    void Start(int64_t max) override {
        max_ = max;
        const Clock::time_point start = Clock::now();
        window_.Begin(static_cast<int>(std::min<int64_t>(max, INT_MAX)), "");
        pacing_.Shown(start, Clock::now());
    }

    void Corner(int64_t value, int32_t mesh, int32_t lod, int32_t face, int32_t corner) override {
        const Clock::time_point start = Clock::now();
        if (!pacing_.Due(start, value == max_ - 1)) return;
        window_.SetText(VertexNormalCaption(main_.state, mesh, lod, face, corner));
        window_.Progress(static_cast<int>(std::min<int64_t>(value, INT_MAX)));
        pacing_.Shown(start, Clock::now());
    }

private:
    using Clock = ProgressPacing::Clock;
    frmmirvak& main_;
    frmstatusbar& window_;
    const int exceptions_ = std::uncaught_exceptions();
    int64_t max_ = 0;
    ProgressPacing pacing_;
};

// The width and height of texture t's decoded bitmap, from the bitmaps the
// refreshers keep decoded (read again when the file changed); 0 x 0 when it
// cannot be read. The running program always has its view controller.
TextureSize DecodedSize(frmmirvak& main, int32_t t) {
    CXXX* view = main.ViewController;
    if (!view) return {};
    const State& state = main.state;
    const TextureUploads::Loaded loaded =
        TextureUploadsOf(view->View()).Load(state.ProjectFolder, state.Textures[static_cast<size_t>(t)].FileName);
    if (!loaded.bitmap) return {};
    return {loaded.bitmap->Width, loaded.bitmap->Height};
}

}  // namespace

MemoryNeed VertexNormalsNeed(const State& state) {
    if (!HasMeshToProcess(state, 0)) return {};
    // The view draws every mesh anew with its new normals, no more faces.
    RedrawCounts redrawn;
    for (const Mesh& mesh : state.Meshes) CountRedrawnMesh(redrawn, state, mesh, 0);
    return {.Work = VertexNormalsBytes(state, 0) + RedrawBytes(redrawn) + VertexNormalsRunBytes(), .Kept = 0};
}

std::function<void()> Calculate(frmmirvak& main, Calculator which, int32_t startMesh) {
    State& state = main.state;
    switch (which) {
    case Calculator::FaceNormals:
        CalculateFaceNormals(state, startMesh);
        return [&main] { ShowCurrentItem(main, ItemList::Face); };
    case Calculator::VertexNormals: {
        ProcessingWindowProgress progress(main);
        CalculateVertexNormals(state, startMesh, &progress);
        return [&main] {
            main.statusbarWindow->End();
            ShowCurrentItem(main, ItemList::Face);
        };
    }
    case Calculator::Hitzones:
        CalculateHitzones(state, startMesh);
        return [&main] { ShowCurrentItem(main, ItemList::Mesh); };
    case Calculator::Transformations:
        CalculateTransformations(state, startMesh);
        return [&main] { ShowCurrentItem(main, ItemList::Mesh); };
    case Calculator::TextureCoords:
        CalculateTextureCoords(state, startMesh);
        return [&main] { ShowCurrentItem(main, ItemList::Face); };
    }
    return {};
}

EditOutcome ChangeOutcome(frmmirvak& main, bool (*change)(State&)) {
    EditOutcome outcome;
    outcome.Change = change(main.state) ? EditChange::Model : EditChange::Nothing;
    return outcome;
}

EditOutcome ChangeOutcome(frmmirvak& main, ToolResult (*change)(State&)) {
    ToolResult result = change(main.state);
    if (!result.Refusal.empty()) return EditOutcome::Refused(std::move(result.Refusal));
    EditOutcome outcome;
    outcome.Change = result.Changed ? EditChange::Model : EditChange::Nothing;
    return outcome;
}

namespace {

// A calculator from mesh 0 on, with the refresher of what it computed. The
// vertex normals, which hold a new normal for every corner before they
// write any, are refused first when those, with what their run takes
// beside them (VertexNormalsNeed), would need more memory than the process
// can get. That is work: it goes before the steps, and the view
// draws no frame while it is held (the "Processing" window lets paints
// through, but the view's only once asked for, and nothing asks while the
// corners are written), so it may use the part of the reserve that the
// view's frame after a command takes. The view's redraw after them needs
// nothing more: it draws as many faces (the marks of the vertex level show
// the normals), and lets a changed mesh's old lists go before it compiles
// the new ones.
template <Calculator which>
EditOutcome Calculates(frmmirvak& main) {
    if constexpr (which == Calculator::VertexNormals)
        if (RefusalText why = ToolMemoryRefusal(VertexNormalsNeed(main.state)); !why.empty())
            return EditOutcome::Refused(std::move(why));
    EditOutcome outcome;
    outcome.Change = HasMeshToProcess(main.state, 0) ? EditChange::Model : EditChange::Nothing;
    outcome.Refresh = Calculate(main, which, 0);
    return outcome;
}

// The panels a fix of the face lists shows again: the mesh panel, and with
// MeshAndFace then the face panel when facelist has a selected row once the
// mesh panel has refilled it.
enum class FixPanels { Mesh, MeshAndFace };

template <auto fix, FixPanels panels>
EditOutcome FixesFaceLists(frmmirvak& main) {
    EditOutcome outcome = Changes<fix>(main);
    if (!outcome.Done) return outcome;
    outcome.Refresh = [&main] {
        ShowCurrentItem(main, ItemList::Mesh);
        if (panels == FixPanels::MeshAndFace && main.geometryWindow->facelist->SelCount() > 0)
            ShowCurrentItem(main, ItemList::Face);
    };
    return outcome;
}

// In a message box with an OK button and no icon.
void ShowFaceCount(frmmirvak& main) {
    ui::CurrentDialogs().MsgBox(FaceCountText(main.state), ui::vbOKOnly, kFaceCountTitle);
}

// The "Errors" window in front with the report set once and the focus in
// errorlist; the beep when nothing was found. Texture sizes come from the
// decoded bitmaps (0 x 0 for one that cannot be read).
void ShowErrorCheck(frmmirvak& main) {
    const ErrorCheckReport report = CheckModel(
        main.state, [&main](int32_t t) { return DecodedSize(main, t); }, frmerrorlist::kMaxLength);
    frmerrorlist& errors = *main.errorlistWindow;
    errors.Show();
    errors.BringToFront();
    errors.errorlist->SetText(report.Text);
    errors.errorlist->setFocus();
    if (report.Beep) ui::CurrentDialogs().Beep();
}

// In menu order.
constexpr ModelChange kModelChanges[] = {
    {Menu::Calculate, "Face Normals", "facenormalmenu", kEnabled, EditKind::Calculator, kOwn, kDefault,
     Calculates<Calculator::FaceNormals>},
    {Menu::Calculate, "Vertex Normals", "vertexnormalmenu", kEnabled, EditKind::Calculator, kOwn, kHourglass,
     Calculates<Calculator::VertexNormals>},
    {Menu::Calculate, "Hitzones", "hitzonemenu", kEnabled, EditKind::Calculator, kOwn, kDefault,
     Calculates<Calculator::Hitzones>},
    {Menu::Calculate, "Transformations", "rotationmenu", kEnabled, EditKind::Calculator, kOwn, kDefault,
     Calculates<Calculator::Transformations>},
    {Menu::Calculate, "Texture Coordinates", "texturecoordinatemenu", kEnabled, EditKind::Calculator, kOwn, kDefault,
     Calculates<Calculator::TextureCoords>},
    {Menu::Calculate, "Software Vectors (resolution)", "softwarevectorresmenu", kEnabled, EditKind::Calculator,
     RefreshLevel::Face, kDefault, Changes<ClearSoftwareVectors>},
    {Menu::Calculate, "Software Vectors (compatibility)", "softwarevectorcompmenu", kDisabled, EditKind::Calculator,
     RefreshLevel::Face, kDefault, Changes<CalculateSoftwareVector1>},
    {Menu::Fix, "Vertex Order", "vertexordermenu", kEnabled, EditKind::CommandIfChanged, RefreshLevel::Face, kDefault,
     Changes<ReverseVertexOrder>},
    {Menu::Fix, "Quad2Tri", "quad2trimenu", kEnabled, EditKind::FaceListFix, kOwn, kHourglass,
     FixesFaceLists<SplitQuads, FixPanels::MeshAndFace>},
    {Menu::Fix, "Tri2Quad", "tri2quadmenu", kEnabled, EditKind::FaceListFix, kOwn, kHourglass,
     FixesFaceLists<MergeTrianglePairs, FixPanels::MeshAndFace>},
    {Menu::Fix, "Coincident Vertices", "coincidentvertexmenu", kDisabled, EditKind::FaceListFix, kOwn, kDefault,
     FixesFaceLists<CollapseCoincidentVertices, FixPanels::Mesh>},
};

// A tool that reports on the model and changes nothing.
struct ModelReport {
    const char* caption;
    const char* name;  // the item's object name
    void (*show)(frmmirvak& main);
};

// The Info menu's, in menu order.
const ModelReport kModelReports[] = {
    {"Face Count", "facecountmenu", ShowFaceCount},
    {"Error Check", "errorcheckmenu", ShowErrorCheck},
};

void RunModelChange(frmmirvak& main, const ModelChange& tool, const PostEditSteps& steps) {
    std::optional<ui::Hourglass> wait;
    if (tool.pointer == Pointer::Hourglass) wait.emplace();
    const EditOutcome outcome = tool.change(main);
    if (!outcome.Refusal.empty()) {
        wait.reset();
        ui::Warn(outcome.Refusal, tool.caption);
    }
    EndEdit(main, steps, outcome);
}

}  // namespace

CommandRow ModelChangeCommand(const ModelChange& tool) {
    // The row's kind takes its level: the row would not have compiled else.
    const PostEditSteps steps = StepsFor(tool.kind, EditTrigger::Other, tool.refresh);
    return {tool.menu, tool.caption, tool.name, tool.state,
            [tool, steps](frmmirvak& main) { RunModelChange(main, tool, steps); }};
}

std::vector<CommandRow> ModelTools() {
    std::vector<CommandRow> rows;
    for (const ModelChange& tool : kModelChanges) rows.push_back(ModelChangeCommand(tool));
    for (const ModelReport& tool : kModelReports)
        rows.push_back({Menu::Info, tool.caption, tool.name, kEnabled, tool.show});
    return rows;
}

}  // namespace mirvak
