#include "tools/gui/model_tools.h"

#include <QAction>
#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>

#include "app/gui/current_items.h"
#include "app/gui/frmerrorlist.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/frmstatusbar.h"
#include "app/gui/post_edit.h"
#include "geometry/gui/frmgeometry.h"
#include "panels/gui/texture_uploads.h"
#include "tools/calculators.h"
#include "tools/error_check.h"
#include "tools/quad_triangle.h"
#include "tools/software_vectors.h"
#include "tools/vertex_order.h"
#include "ui/dialogs.h"
#include "ui/hourglass.h"
#include "view/gui/cxxx.h"

namespace mirvak {

namespace {

// The vertex normals' progress in the "Processing" window: the bar and the
// caption follow the corners about 30 times a second, and the last corner
// always shows.
class ProcessingWindowProgress : public VertexNormalProgress {
public:
    explicit ProcessingWindowProgress(frmmirvak& main) : main_(main), window_(*main.statusbarWindow) {}

    void Start(int64_t max) override {
        max_ = max;
        window_.Begin(static_cast<int>(std::min<int64_t>(max, INT_MAX)), "");
        shown_ = Clock::now();
    }

    void Corner(int64_t value, int32_t mesh, int32_t lod, int32_t face, int32_t corner) override {
        const Clock::time_point now = Clock::now();
        if (value != max_ - 1 && now - shown_ < kInterval) return;
        shown_ = now;
        window_.SetText(VertexNormalCaption(main_.state, mesh, lod, face, corner));
        window_.Progress(static_cast<int>(std::min<int64_t>(value, INT_MAX)));
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{33};
    frmmirvak& main_;
    frmstatusbar& window_;
    int64_t max_ = 0;
    Clock::time_point shown_;
};

// Quad2Tri, Tri2Quad and Coincident Vertices: the view fitted to the model,
// the mesh panel, and for the first two the face panel when facelist has a
// selected row after the mesh panel's refresh.
void RunFaceListFix(frmmirvak& main, bool (*fix)(State&), bool faceToo) {
    const PostEditSteps steps = StepsFor(EditKind::FaceListFix, EditTrigger::Other, RefreshLevel::Own);
    if (main.state.MeshCount() > 0) BeginEdit(main.state, steps);
    fix(main.state);
    EditOutcome outcome;
    outcome.Refresh = [&main, faceToo] {
        ShowCurrentItem(main, ItemList::Mesh);
        if (faceToo && main.geometryWindow->facelist->SelCount() > 0) ShowCurrentItem(main, ItemList::Face);
    };
    EndEdit(main, steps, outcome);
}

// The two software-vector commands: the Calculator kind with the face panel.
void RunSoftwareVectors(frmmirvak& main, bool (*calculate)(State&)) {
    const PostEditSteps steps = StepsFor(EditKind::Calculator, EditTrigger::Other, RefreshLevel::Face);
    if (main.state.MeshCount() > 0) BeginEdit(main.state, steps);
    calculate(main.state);
    EndEdit(main, steps, {});
}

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

void BindModelTools(frmmirvak& main) {
    const auto bind = [&main](QAction* item, void (*handler)(frmmirvak&)) {
        QObject::connect(item, &QAction::triggered, &main, [&main, handler] { handler(main); });
    };
    bind(main.facenormalmenu, facenormalmenu_Click);
    bind(main.vertexnormalmenu, vertexnormalmenu_Click);
    bind(main.hitzonemenu, hitzonemenu_Click);
    bind(main.rotationmenu, rotationmenu_Click);
    bind(main.texturecoordinatemenu, texturecoordinatemenu_Click);
    bind(main.softwarevectorresmenu, softwarevectorresmenu_Click);
    bind(main.softwarevectorcompmenu, softwarevectorcompmenu_Click);
    bind(main.vertexordermenu, vertexordermenu_Click);
    bind(main.quad2trimenu, quad2trimenu_Click);
    bind(main.tri2quadmenu, tri2quadmenu_Click);
    bind(main.coincidentvertexmenu, coincidentvertexmenu_Click);
    bind(main.facecountmenu, facecountmenu_Click);
    bind(main.errorcheckmenu, errorcheckmenu_Click);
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
            ShowCurrentItem(main, ItemList::Corner);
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
        return [&main] { ShowCurrentItem(main, ItemList::Corner); };
    }
    return {};
}

namespace {

// A Calculate menu command.
void RunCalculator(frmmirvak& main, Calculator which) {
    std::optional<ui::Hourglass> wait;
    if (which == Calculator::VertexNormals) wait.emplace();
    const PostEditSteps steps = StepsFor(EditKind::Calculator, EditTrigger::Other, RefreshLevel::Own);
    if (HasMeshToProcess(main.state, 0)) BeginEdit(main.state, steps);
    EditOutcome outcome;
    outcome.Refresh = Calculate(main, which, 0);
    EndEdit(main, steps, outcome);
}

}  // namespace

void facenormalmenu_Click(frmmirvak& main) { RunCalculator(main, Calculator::FaceNormals); }
void vertexnormalmenu_Click(frmmirvak& main) { RunCalculator(main, Calculator::VertexNormals); }
void hitzonemenu_Click(frmmirvak& main) { RunCalculator(main, Calculator::Hitzones); }
void rotationmenu_Click(frmmirvak& main) { RunCalculator(main, Calculator::Transformations); }
void texturecoordinatemenu_Click(frmmirvak& main) { RunCalculator(main, Calculator::TextureCoords); }

void softwarevectorresmenu_Click(frmmirvak& main) { RunSoftwareVectors(main, ClearSoftwareVectors); }
void softwarevectorcompmenu_Click(frmmirvak& main) { RunSoftwareVectors(main, CalculateSoftwareVector1); }

void vertexordermenu_Click(frmmirvak& main) {
    EditOutcome outcome;
    outcome.Changed = ReverseVertexOrder(main.state);
    EndEdit(main, StepsFor(EditKind::CommandIfChanged), outcome);
}

void quad2trimenu_Click(frmmirvak& main) {
    ui::Hourglass wait;
    RunFaceListFix(main, SplitQuads, true);
}

void tri2quadmenu_Click(frmmirvak& main) {
    ui::Hourglass wait;
    RunFaceListFix(main, MergeTrianglePairs, true);
}

void coincidentvertexmenu_Click(frmmirvak& main) { RunFaceListFix(main, CollapseCoincidentVertices, false); }

void facecountmenu_Click(frmmirvak& main) {
    ui::CurrentDialogs().MsgBox(FaceCountText(main.state), ui::vbOKOnly, kFaceCountTitle);
}

void errorcheckmenu_Click(frmmirvak& main) {
    const ErrorCheckReport report = CheckModel(
        main.state, [&main](int32_t t) { return DecodedSize(main, t); }, frmerrorlist::kMaxLength);
    frmerrorlist& errors = *main.errorlistWindow;
    errors.Show();
    errors.BringToFront();
    errors.errorlist->SetText(report.Text);
    errors.errorlist->setFocus();
    if (report.Beep) ui::CurrentDialogs().Beep();
}

}  // namespace mirvak
