// A look inside the view control for the view tests and the window
// benchmarks: its own camera, the camera the program drives put in its place
// (one that records the calls, say), the renderer its next contexts report
// (a hardware driver's, under the tests' software one), where a model point
// shows in the view and how many hit records a selection replay gave. The
// control names this probe its friend; the program has no use for any of it.
#pragma once

#include <QPointF>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "view/control/view_camera.h"
#include "view/control/view_control.h"

namespace mirvak {

struct ViewControlProbe {
    // The camera the control draws with, whatever camera the program drives.
    static OrthoCamera& OwnCamera(ViewControl& view) { return view.ownCamera_; }
    // The camera the program turns from now on, nullptr for the control's
    // own. The control still draws with its own camera's matrices.
    static void SetCamera(ViewControl& view, ViewCamera* camera) { view.camera_ = camera; }
    // What the contexts made from now on report of their renderer in place
    // of their own (the view's SoftwareRenderer follows it when the next
    // context is made); ReportOwnRenderer: their own again.
    static void ReportRenderer(ViewControl& view, std::string renderer, std::string vendor) {
        view.reportedRenderer_ = ViewControl::ReportedRenderer{std::move(renderer), std::move(vendor)};
    }
    static void ReportOwnRenderer(ViewControl& view) { view.reportedRenderer_.reset(); }
};

// Where a model point appears in the view, in pixels from the top left,
// with the control's camera and size as they are.
inline QPointF ProjectToView(ViewControl& view, double x, double y, double z) {
    const OrthoCamera& camera = ViewControlProbe::OwnCamera(view);
    const int w = view.width(), h = view.height();
    const Matrix4 m = Multiply(camera.ProjectionMatrix(w, h), camera.ModelViewMatrix());
    const double cx = m[0] * x + m[4] * y + m[8] * z + m[12];
    const double cy = m[1] * x + m[5] * y + m[9] * z + m[13];
    const double cw = m[3] * x + m[7] * y + m[11] * z + m[15];
    const double nx = cx / cw, ny = cy / cw;
    return {(nx + 1) / 2 * w, (1 - ny) / 2 * h};
}

// The number of hit records in the records of a selection replay (name
// count, zMin, zMax, names, record after record).
inline int32_t HitRecordCount(const std::vector<int32_t>& items) {
    int32_t records = 0;
    for (size_t at = 0; at + 3 <= items.size(); at += 3 + static_cast<uint32_t>(items[at])) ++records;
    return records;
}

}  // namespace mirvak
