#include "hitzone/gui/transformation_handlers.h"

#include "app/gui/frmmirvak.h"
#include "hitzone/gui/frmtransformation.h"
#include "hitzone/gui/hitzone_handlers.h"

namespace mirvak {

void BindTransformationWindow(frmmirvak& main) {
    frmtransformation& t = *main.transformationWindow;
    using V = MeshVector;
    BindValueBoxes(main, {
                             MeshVectorBoxRow(t.Xpivottext, V::Pivot, Axis::X),
                             MeshVectorBoxRow(t.Ypivottext, V::Pivot, Axis::Y),
                             MeshVectorBoxRow(t.Zpivottext, V::Pivot, Axis::Z),
                             MeshVectorBoxRow(t.Xaxistext, V::RotationAxis, Axis::X),
                             MeshVectorBoxRow(t.Yaxistext, V::RotationAxis, Axis::Y),
                             MeshVectorBoxRow(t.Zaxistext, V::RotationAxis, Axis::Z),
                             MeshVectorBoxRow(t.Xaimtext, V::TranslationAxis, Axis::X),
                             MeshVectorBoxRow(t.Yaimtext, V::TranslationAxis, Axis::Y),
                             MeshVectorBoxRow(t.Zaimtext, V::TranslationAxis, Axis::Z),
                             MeshVectorBoxRow(t.Xdegreetext, V::ScaleAxis, Axis::X),
                             MeshVectorBoxRow(t.Ydegreetext, V::ScaleAxis, Axis::Y),
                             MeshVectorBoxRow(t.Zdegreetext, V::ScaleAxis, Axis::Z),
                         });
    t.rotanimaxis->Click = [&main] { rotanimaxis_Click(main); };
    t.rotanimaim->Click = [&main] { rotanimaim_Click(main); };
    t.rotanimdegree->Click = [&main] { rotanimdegree_Click(main); };
}

void rotanimaxis_Click(frmmirvak& main) { main.state.PreviewAngle = 0; }

void rotanimaim_Click(frmmirvak& main) { main.state.PreviewStep = 0; }

void rotanimdegree_Click(frmmirvak& main) { main.state.PreviewScale = 0; }

}  // namespace mirvak
