// The geometry window in the running editor for its handler tests: a small
// model of three meshes, the window in front at a chosen selection level,
// and real clicks and keys on its lists, boxes and buttons. The recording
// controller both records the refreshers and fills the windows as the
// editor does, so that the lists hold what the user would see.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>

#include <ostream>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/frmmeshchoice.h"
#include "gui_test_util.h"
#include "model/list_rows.h"
#include "texture/gui/frmtexture.h"
#include "view_test_support.h"

namespace mirvak {
// Points print as numbers in failure messages.
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << FormatValue(v.X) << ", " << FormatValue(v.Y) << ", " << FormatValue(v.Z) << ")";
}
}  // namespace mirvak

namespace mirvak::geomtest {

using namespace viewtest;
using Calls = std::vector<std::string>;
using guitest::ClickRow;
using guitest::DoubleClickRow;
using guitest::Focus;
using guitest::Key;
using guitest::KeyWith;

inline Face Triangle(float x, float y, float z, float size, int32_t pickName) {
    return MakeFace({{x, y, z}, {x + size, y, z}, {x, y + size, z}}, pickName);
}

// Mesh 0: a quad at x 0 and a triangle at x 3 (high), a quad (low).
// Mesh 1: quads at x 5 and x 8 (high only).
// Mesh 2: a quad at x 11 (high), a triangle (low).
// Nothing is selected.
inline std::vector<Mesh> ThreeMeshes() {
    Mesh m0 = MeshOf({Square(0, 0, 0, 2, 2001), Triangle(3, 0, 0, 2, 2002)}, 1001);
    m0.LODs.push_back(MeshOf({Square(0, 0, 0, 2, 2003)}, 1002).LODs[0]);
    Mesh m1 = MeshOf({Square(5, 0, 0, 2, 2004), Square(8, 0, 0, 2, 2005)}, 1003);
    Mesh m2 = MeshOf({Square(11, 0, 0, 2, 2006)}, 1004);
    m2.LODs.push_back(MeshOf({Triangle(11, 0, 0, 2, 2007)}, 1005).LODs[0]);
    return {m0, m1, m2};
}

class GeometryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.refreshers->fill = true;
        h.window->propbar->Press("geometry");
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        Load(ThreeMeshes());
        h.RecordScenesAndDraws();
    }

    // The meshes as a load leaves them, with the recorded calls cleared and
    // the model unchanged. A box that has the focus leaves it first.
    void Load(std::vector<Mesh> meshes) {
        Unfocus();
        h.Load(std::move(meshes));
        h.refreshers->calls.clear();
        h.state.ModelChanged = kNoUnsavedChanges;
    }

    // The display toolbar's level and LOD buttons, as the user presses them.
    void Level(const std::string& key) {
        h.window->dispbar->Press(key);
        QApplication::processEvents();
        h.refreshers->calls.clear();
    }

    frmgeometry& g() { return h.Geometry(); }
    State& state() { return h.state; }
    Calls& Recorded() { return h.refreshers->calls; }
    Mesh& M(int m) { return h.state.Meshes[static_cast<size_t>(m)]; }
    MeshLOD& L(int m, int lod) { return M(m).LODs[static_cast<size_t>(lod)]; }
    Face& F(int m, int lod, int f) { return L(m, lod).Faces[static_cast<size_t>(f)]; }

    // Selects meshes at a LOD in the records and shows them as the LOD
    // buttons would: rows mirroring the flags, the first selected row
    // current with its faces listed.
    void SelectMeshes(const std::vector<int>& meshes, int lod = 0) {
        for (int m = 0; m < h.state.MeshCount(); ++m)
            if (lod < M(m).LODCount()) L(m, lod).Selected = 0;
        std::vector<bool> rows(static_cast<size_t>(h.state.MeshCount()));
        for (int m : meshes) {
            L(m, lod).Selected = -1;
            rows[static_cast<size_t>(m)] = true;
        }
        g().meshlist->SetSelection(rows);
        if (!meshes.empty()) h.refreshers->Refreshers::MeshScreens(meshes.front(), lod);
        h.refreshers->calls.clear();
    }

    // Every face (and with corners, every corner) of LOD lod of the mesh
    // selected or not.
    void SetFaceFlags(int m, int lod, int16_t flag, bool corners) {
        for (Face& face : L(m, lod).Faces) {
            face.Selected = flag;
            if (corners)
                for (FaceVertex& corner : face.Vertices) corner.Selected = flag;
        }
    }

    // The selected flags of the faces of LOD lod of mesh m, -1 or 0 each.
    std::vector<int> FaceFlags(int m, int lod) {
        std::vector<int> flags;
        for (const Face& face : L(m, lod).Faces) flags.push_back(face.Selected);
        return flags;
    }
    // The flags of corners 0 to 3 of a face.
    std::vector<int> CornerFlags(int m, int lod, int f) {
        std::vector<int> flags;
        for (int k = 0; k < 4; ++k) flags.push_back(F(m, lod, f).Vertices[static_cast<size_t>(k)].Selected);
        return flags;
    }

    static std::vector<int> SelectedRows(const ui::ListBox& list) {
        std::vector<int> rows;
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.Selected(i)) rows.push_back(i);
        return rows;
    }

    // Types text into a box as the user does: select all, then the keys.
    static void Type(ui::TextBox* box, const std::string& text) {
        box->selectAll();
        for (char c : text) {
            const QString s(QChar::fromLatin1(c));
            guitest::SendKey(box, 0, Qt::NoModifier, false, QEvent::KeyPress, s);
            guitest::SendKey(box, 0, Qt::NoModifier, false, QEvent::KeyRelease, s);
        }
    }

    static void Press(ui::CommandButton* button) {
        guitest::ClickAt(button, QPointF(button->width() / 2.0, button->height() / 2.0));
    }

    // The focus to the list of the level shown (a box that had it applies).
    void Unfocus() {
        for (QWidget* list : {static_cast<QWidget*>(g().meshlist), static_cast<QWidget*>(g().facelist),
                              static_cast<QWidget*>(g().Xvertexlist)})
            if (list->isVisible()) return Focus(list);
    }

    ViewHarness h;
};

}  // namespace mirvak::geomtest
