#include "geometry/gui/vertex_panel.h"

#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/transform_boxes.h"

namespace mirvak {

void BindVertexPanel(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;
    constexpr EditKind kBox = EditKind::TransformBox;
    constexpr RefreshLevel kVertex = RefreshLevel::Vertex;
    constexpr EditLevel kAt = EditLevel::Vertex;
    BindValueBoxes(main, {
                             {g.Xvertextext, kPositionBox, kBox, kVertex, MoveBox(kAt, Axis::X)},
                             {g.Yvertextext, kPositionBox, kBox, kVertex, MoveBox(kAt, Axis::Y)},
                             {g.Zvertextext, kPositionBox, kBox, kVertex, MoveBox(kAt, Axis::Z)},
                         });
}

}  // namespace mirvak
