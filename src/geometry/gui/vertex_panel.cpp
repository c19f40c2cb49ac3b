/*
 * Builds the descriptions of the geometry window's eight vertex columns, each a list with the
 * value box under it, for the caller to create. The position boxes come from TransformBoxRows at
 * the vertex level, the normal boxes only show values, and the U and V boxes apply through the
 * texture panel's handlers. A last pass places every box directly below its list.
 */
#include "geometry/gui/vertex_panel.h"

#include <utility>

#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/texture_panel.h"
#include "geometry/gui/transform_boxes.h"

namespace mirvak {

std::vector<VertexColumn> VertexColumns(frmgeometry& g) {
    // Only Position is filled, since the vertex level has only position boxes.
    const TransformBoxMembers positions{.Position = {&g.Xvertextext, &g.Yvertextext, &g.Zvertextext}};
    ui::ListBox** positionLists[3] = {&g.Xvertexlist, &g.Yvertexlist, &g.Zvertexlist};
    ui::ListBox** normalLists[3] = {&g.Ivertnormlist, &g.Jvertnormlist, &g.Kvertnormlist};
    ui::TextBox** normalBoxes[3] = {&g.Ivertnormtext, &g.Jvertnormtext, &g.Kvertnormtext};
    static const char* const kAxes[3] = {"X", "Y", "Z"};
    static const char* const kNormalAxes[3] = {"I", "J", "K"};
    // The columns are 2040 apart: each list is 1935 wide, which leaves a gap of 105, and X/I, Y/J
    // and Z/K share a left edge.
    constexpr int kLeft[3] = {240, 2280, 4320};

    std::vector<VertexColumn> columns;
    for (int a = 0; a < 3; ++a) {
        const Axis axis = static_cast<Axis>(a);
        const std::string letter = kAxes[a];
        const std::string normal = kNormalAxes[a];
        // front() takes the first row made for this axis, which is its position box.
        columns.push_back({positionLists[a],
                           letter + "vertexlist",
                           letter + " vertex coords",
                           {kLeft[a], 4200, 1935, 1230},
                           false,
                           std::move(TransformBoxRows(EditLevel::Vertex, axis, positions).front())});
        // The normal box sets no Kind, Change or Apply, so it only shows its list's value.
        // ShowsVertexList takes a + 3, so I, J and K read 3, 4 and 5, and U and V below read 6 and
        // 7.
        columns.push_back({normalLists[a],
                           normal + "vertnormlist",
                           normal + " vertex normal coords",
                           {kLeft[a], 5880, 1935, 1230},
                           false,
                           {.Name = normal + "vertnormtext",
                            .BackColour = kNormalColour,
                            .Levels = ShownAt::VertexLevel,
                            .Text = ShowsVertexList(a + 3),
                            .Member = normalBoxes[a]}});
    }
    const struct {
        const char* name;
        int left;
        ui::ListBox** list;
        ui::TextBox** box;
        EditOutcome (*apply)(frmmirvak&, const std::string&);
    } coordinates[2] = {{"U", 1440, &g.Ucoordlist, &g.Ucoordtext, Ucoordtext_Apply},
                        {"V", 3480, &g.Vcoordlist, &g.Vcoordtext, Vcoordtext_Apply}};
    for (int c = 0; c < 2; ++c) {
        const std::string letter = coordinates[c].name;
        columns.push_back({coordinates[c].list,
                           letter + "coordlist",
                           letter + " texture vertex coords",
                           {coordinates[c].left, 2880, 1935, 1230},
                           true,
                           {.Kind = kCoordinateBox,
                            .Change = EditKind::TransformBox,
                            .Level = RefreshLevel::Vertex,
                            .Apply = coordinates[c].apply,
                            .Name = letter + "coordtext",
                            .BackColour = kTexCoordColour,
                            .Levels = ShownAt::VertexLevel,
                            .Text = ShowsVertexList(6 + c),
                            .Member = coordinates[c].box}});
    }
    // Each box stands below its list, as wide as it.
    for (VertexColumn& column : columns)
        column.Box.At = {column.ListAt.Left, column.ListAt.Top + column.ListAt.Height, column.ListAt.Width};
    return columns;
}

}  // namespace mirvak
