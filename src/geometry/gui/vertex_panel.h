// The geometry window's eight vertex lists, each with the box below it that
// shows its value on the current row (the lists' handlers are in
// selection_lists.h). The position boxes Xvertextext, Yvertextext and
// Zvertextext (transform_boxes.h at the vertex level) move the selected
// corners by the typed value minus the current corner's (the vertex lists'
// current row), a triangle's corner 3 with its corner 0, then FaceScreens and
// VertexScreens of that corner; the normal boxes only show; the U and V
// boxes are the texture panel's (texture_panel.h).
#pragma once

#include <string>
#include <vector>

#include "app/gui/value_box.h"
#include "ui/list_box.h"

namespace mirvak {

class frmgeometry;

// A vertex list and its box.
struct VertexColumn {
    ui::ListBox** ListMember;
    std::string ListName;
    std::string ListToolTip;
    BoxPlace ListAt;
    bool OnTexturePanel;  // U and V; the others stand on the geometry panel
    ValueBoxRow Box;      // shows the list's value on the current row; it stands below the list, as wide as it
};

// The eight columns in the order the window makes them: X, I, Y, J, Z, K on
// the geometry panel, U and V on the texture panel.
std::vector<VertexColumn> VertexColumns(frmgeometry& g);

}  // namespace mirvak
