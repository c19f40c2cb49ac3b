#include "hitzone/gui/transformation_handlers.h"

#include "app/gui/frmmirvak.h"
#include "hitzone/gui/frmtransformation.h"
#include "hitzone/gui/hitzone_handlers.h"

namespace mirvak {

void BindTransformationWindow(frmmirvak& main) {
    frmtransformation& t = *main.transformationWindow;
    using V = MeshVector;
    BindValueBoxes(main, {
                             MeshVectorBoxRow(t.Xpivottext, V::Pivot, kAxisX),
                             MeshVectorBoxRow(t.Ypivottext, V::Pivot, kAxisY),
                             MeshVectorBoxRow(t.Zpivottext, V::Pivot, kAxisZ),
                             MeshVectorBoxRow(t.Xaxistext, V::RotationAxis, kAxisX),
                             MeshVectorBoxRow(t.Yaxistext, V::RotationAxis, kAxisY),
                             MeshVectorBoxRow(t.Zaxistext, V::RotationAxis, kAxisZ),
                             MeshVectorBoxRow(t.Xaimtext, V::TranslationAxis, kAxisX),
                             MeshVectorBoxRow(t.Yaimtext, V::TranslationAxis, kAxisY),
                             MeshVectorBoxRow(t.Zaimtext, V::TranslationAxis, kAxisZ),
                             MeshVectorBoxRow(t.Xdegreetext, V::ScaleAxis, kAxisX),
                             MeshVectorBoxRow(t.Ydegreetext, V::ScaleAxis, kAxisY),
                             MeshVectorBoxRow(t.Zdegreetext, V::ScaleAxis, kAxisZ),
                         });
    t.rotanimaxis->Click = [&main] { rotanimaxis_Click(main); };
    t.rotanimaim->Click = [&main] { rotanimaim_Click(main); };
    t.rotanimdegree->Click = [&main] { rotanimdegree_Click(main); };
}

void rotanimaxis_Click(frmmirvak& main) { main.state.PreviewAngle = 0; }

void rotanimaim_Click(frmmirvak& main) { main.state.PreviewStep = 0; }

void rotanimdegree_Click(frmmirvak& main) { main.state.PreviewScale = 0; }

}  // namespace mirvak
