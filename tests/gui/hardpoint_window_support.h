// The editor with a small model for the hardpoint and engine-glow window
// tests: two meshes selected at the high LOD, their rows in both lists, the
// window in front, the refreshers filling the windows and recorded with the
// scene rebuilds; real clicks and keys on the controls.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>

#include <string>
#include <vector>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "core/hardpoint_fixture.h"
#include "gui_test_util.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "model/list_rows.h"
#include "panels/panel_rows.h"
#include "view_test_support.h"

namespace mirvak::hptest {

using namespace viewtest;
using Calls = std::vector<std::string>;
using guitest::Click;
using guitest::ClickRow;
using guitest::Focus;
using guitest::Key;
using testing::Item;

// Mesh 0: a high LOD of two squares, (-8..-2, -8..-2) and (-8..-2, 2..8) at
// z 0 (centre (-5, 0, 0)), and a low LOD of one square (-8..-2, -8..-2)
// (centre (-5, -5, 0)); hardpoints of types 1, 2, 3 at (-7, -5), (-5, -5),
// (-3, -5); glows at (-7, 5), (-5, 5), (-3, 5).
// Mesh 1: a high LOD only, the square (2..8, -8..-2) and a face in the
// plane y 2 spanning 4 in X and 2 in Z around (4, 2, 1); hardpoints of types
// 4, 5 at (3, -5), (5, -5); glows at (3, 5), (5, 5).
// Both meshes are selected at both their LODs. Every glow has width,
// height and length 1, the directions of a new glow and its own inner red.
inline std::vector<Mesh> TwoMeshes() {
    Mesh m0 = MeshOf({Square(-8, -8, 0, 6, 2001), Square(-8, 2, 0, 6, 2002)}, 1001);
    MeshLOD low;
    low.PickName = 1003;
    low.Faces = {Square(-8, -8, 0, 6, 2003)};
    m0.LODs.push_back(low);
    Mesh m1 = MeshOf({Square(2, -8, 0, 6, 2004), MakeFace({{2, 2, 0}, {6, 2, 0}, {6, 2, 2}, {2, 2, 2}}, 2005)}, 1002);
    for (Mesh* mesh : {&m0, &m1})
        for (MeshLOD& level : mesh->LODs) level.Selected = kTrue;
    const float xs[2][3] = {{-7, -5, -3}, {3, 5, 0}};
    for (int m = 0; m < 2; ++m) {
        Mesh& mesh = m == 0 ? m0 : m1;
        for (int k = 0; k < (m == 0 ? 3 : 2); ++k) {
            mesh.Hardpoints.push_back({m * 3 + k + 1, {xs[m][k], -5, 0}});
            EngineGlow glow;
            glow.InnerColor = {static_cast<uint8_t>(10 * (m * 3 + k + 1)), 20, 30, 40};
            glow.OuterColor = {50, 60, 70, 80};
            glow.Position = {xs[m][k], 5, 0};
            glow.Width = glow.Height = glow.Length = 1;
            glow.Direction1 = {1, 0, 0};
            glow.Direction2 = {0, 1, 0};
            glow.Direction3 = {0, 0, 1};
            mesh.EngineGlows.push_back(glow);
        }
    }
    return {m0, m1};
}

class ItemWindowTest : public ::testing::Test {
protected:
    // toolKey: the panel-toolbar key of the window in front.
    void Open(const char* toolKey) {
        Load(TwoMeshes());
        h.window->propbar->Press(toolKey);
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        h.RecordScenesAndDraws();
        Reset();
    }

    // The model loaded, the mesh refresher run for mesh 0 at the current
    // LOD (both lists filled, neither with a selected or current row).
    void Load(std::vector<Mesh> meshes) {
        h.Load(std::move(meshes));
        h.refreshers->fill = true;
        h.refreshers->MeshScreens(0, CurrentLODIndex(h.state));
        Reset();
    }

    void Reset() {
        h.refreshers->calls.clear();
        h.dialogs.ClearHistory();
        h.state.ModelChanged = kNoUnsavedChanges;
    }

    frmhardpoint& HP() { return *h.window->hardpointWindow; }
    frmengineglow& EG() { return *h.window->engineglowWindow; }
    frmgeometry& G() { return h.Geometry(); }
    Hardpoint& HardpointOf(int m, int k) {
        return h.state.Meshes[static_cast<size_t>(m)].Hardpoints[static_cast<size_t>(k)];
    }
    EngineGlow& GlowOf(int m, int k) {
        return h.state.Meshes[static_cast<size_t>(m)].EngineGlows[static_cast<size_t>(k)];
    }

    // The refreshers and scene rebuilds since the last Reset, without the
    // view's paints (a rebuild asks for one through the event loop).
    Calls Steps() { return h.refreshers->CallsWithoutDraws(); }
    // Whether the view was repainted at once, after the last rebuild.
    bool RepaintedLast() { return !h.refreshers->calls.empty() && h.refreshers->calls.back() == "Draw"; }

    // The selection and the current row of a list as they stand.
    static std::vector<int> SelectedRows(const ui::ListBox& list) {
        std::vector<int> rows;
        for (int r = 0; r < list.ListCount(); ++r)
            if (list.Selected(r)) rows.push_back(r);
        return rows;
    }
    // Puts a selection and a current row into a list as the user leaves them.
    static void Select(ui::ListBox& list, const std::vector<int>& rows, int current) {
        list.SetAllSelected(false);
        for (int r : rows) list.SetSelected(r, true);
        list.SetListIndex(current);
    }

    // A click below the last row.
    static void ClickBelowRows(ui::ListBox& list) {
        guitest::ClickAt(list.viewport(), QPoint(5, list.viewport()->height() - 2));
    }
    // Types text into a box that has the focus, as the user would, and
    // leaves it for another control.
    void TypeAndLeave(ui::TextBox* box, const std::string& text, QWidget* next) {
        Focus(box);
        box->SetText(text);
        Focus(next);
    }

    std::vector<std::string> MsgBoxes() { return h.dialogs.MsgBoxPrompts(); }

    ViewHarness h;
};

}  // namespace mirvak::hptest
