#include "geometry/gui/vertex_panel.h"

#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/transform_boxes.h"

namespace mirvak {

void BindVertexPanel(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;
    BindValueBoxes(main,
                   TransformBoxRows(EditLevel::Vertex, {.Position = {g.Xvertextext, g.Yvertextext, g.Zvertextext}}));
}

}  // namespace mirvak
