// The built scene drawn again: for the selection (ReplayPickScene), with the
// selection names, from the pick programs kept beside the drawing lists and
// recorded when first wanted; and by the paint (PaintKeptScene), the paint's
// steps one by one, waiting for the driver between batches
// (scene_builder.cpp says why).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/view_lists.h"
#include "view/control/view_camera.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/pick_program.h"
#include "view/gui/scene_inputs.h"
#include "view/gui/scene_lists.h"
#include "view/gui/scene_parts.h"
#include "view/gui/scene_writer.h"

namespace mirvak::scene_detail {

namespace {

// Whether any corner of box can lie inside the pick volume: false when all
// eight corners lie beyond one side of it, through clip (the projection,
// with the pick's, times the modelview). A small margin keeps OpenGL's own
// rounding on the safe side.
bool MeetsPickVolume(const SceneBox& box, const Matrix4& clip) {
    if (box.Empty) return false;
    int beyond[4] = {0, 0, 0, 0};  // x > w, x < -w, y > w, y < -w
    for (int corner = 0; corner < 8; ++corner) {
        const double x = corner & 1 ? box.Max.X : box.Min.X;
        const double y = corner & 2 ? box.Max.Y : box.Min.Y;
        const double z = corner & 4 ? box.Max.Z : box.Min.Z;
        const double cx = clip[0] * x + clip[4] * y + clip[8] * z + clip[12];
        const double cy = clip[1] * x + clip[5] * y + clip[9] * z + clip[13];
        const double cw = clip[3] * x + clip[7] * y + clip[11] * z + clip[15];
        const double margin = 1e-3 * (std::abs(cw) + std::abs(cx) + std::abs(cy)) + 1e-3;
        if (cx > cw + margin) ++beyond[0];
        if (cx < -cw - margin) ++beyond[1];
        if (cy > cw + margin) ++beyond[2];
        if (cy < -cw - margin) ++beyond[3];
    }
    for (int side : beyond)
        if (side == 8) return false;
    return true;
}

}  // namespace

}  // namespace mirvak::scene_detail

namespace mirvak {

void CXXX::ReplayPickScene() {
    using namespace scene_detail;
    ViewControl& view = View();
    // Nothing built in this context yet: there is no scene to pick in.
    if (!lists_->SameContext(view.ContextSerial())) return;
    const SceneInputs in = host_.GatherSceneInputs(view);
    Matrix4 projection, modelview;
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    const Matrix4 clip = Multiply(projection, modelview);

    // The pick program beside a kept list, recorded now when missing; none
    // for faces or marks wholly outside the pick volume, which can give no
    // hit (a point is hit by its place whatever its size; always: moved by
    // the preview). A recording cut short by a want of memory is not kept.
    auto pickList = [&](const std::optional<uint64_t>& key, bool always, auto&& compile) -> MeshCall {
        KeptList* kept = key ? lists_->Kept(*key) : nullptr;
        if (!kept || (!always && !MeetsPickVolume(kept->Box, clip))) return {};
        if (!kept->Pick) {
            auto program = std::make_unique<PickProgram>();
            SceneWriter w(view.Painter(), true, program.get());
            compile(w);
            lists_->KeepPick(*kept, std::move(program));
        }
        return {.Program = kept->Pick.get()};
    };
    const std::vector<MeshListKeys>& keys = lists_->Scene();
    std::vector<MeshLists> lists(keys.size());
    for (size_t m = 0; m < keys.size() && m < in.s.Meshes.size(); ++m) {
        if (!LodOf(in, m)) continue;
        const bool moved = Previewed(in, m);
        const MeshListKeys& mesh = keys[m];
        lists[m].Pass[0] = pickList(mesh.Pass[0], moved, [&](SceneWriter& w) { FirstPassFaces(w, in, m); });
        lists[m].Pass[1] =
            pickList(mesh.Pass[1], moved, [&](SceneWriter& w) { SecondPassFaces(w, in, m, mesh.Carried); });
        // The preview does not move the marks.
        lists[m].Marks = pickList(mesh.Marks, false, [&](SceneWriter& w) { SelectedMeshMarks(w, in, m); });
    }
    PickProgram scene;
    SceneWriter w(view.Painter(), true, &scene);
    KeptScene(w, in, lists, view.Quadric());
    scene.Replay();
}

bool CXXX::PaintKeptScene() {
    ViewControl& view = View();
    if (!view.Selecting()) paintWaits_ = 0;
    if (wholeBuilt_ || !lists_->SameContext(view.ContextSerial()) || lists_->PaintSteps().empty()) return false;
    // A hardware driver keeps no batch for the context: there a wait would
    // only stall the frame.
    const bool waits = view.SoftwareRenderer();
    const uint64_t batch = PaintBatchBytes();
    uint64_t sorted = 0;  // since the last wait
    const auto wait = [&] {
        glFinish();
        ++paintWaits_;
        sorted = 0;
    };
    for (const PaintStep& step : lists_->PaintSteps()) {
        if (waits && sorted > 0 && sorted + step.Sorted > batch) wait();
        glCallList(step.List);
        sorted += step.Sorted;
    }
    // The next frame finds the driver idle.
    if (waits && sorted > 0) wait();
    return true;
}

}  // namespace mirvak
