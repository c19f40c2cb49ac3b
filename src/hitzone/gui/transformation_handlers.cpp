#include "hitzone/gui/transformation_handlers.h"

#include "app/gui/frmmirvak.h"
#include "hitzone/gui/frmtransformation.h"
#include "hitzone/gui/hitzone_handlers.h"

namespace mirvak {

void BindTransformationWindow(frmmirvak& main) {
    frmtransformation& t = *main.transformationWindow;
    using V = MeshVector;
    BindValueBoxes(main, MeshVectorBoxRows({{V::Pivot, {t.Xpivottext, t.Ypivottext, t.Zpivottext}},
                                            {V::RotationAxis, {t.Xaxistext, t.Yaxistext, t.Zaxistext}},
                                            {V::TranslationAxis, {t.Xaimtext, t.Yaimtext, t.Zaimtext}},
                                            {V::ScaleAxis, {t.Xdegreetext, t.Ydegreetext, t.Zdegreetext}}}));
    t.rotanimaxis->Click = [&main] { rotanimaxis_Click(main); };
    t.rotanimaim->Click = [&main] { rotanimaim_Click(main); };
    t.rotanimdegree->Click = [&main] { rotanimdegree_Click(main); };
}

void rotanimaxis_Click(frmmirvak& main) { main.state.PreviewAngle = 0; }

void rotanimaim_Click(frmmirvak& main) { main.state.PreviewStep = 0; }

void rotanimdegree_Click(frmmirvak& main) { main.state.PreviewScale = 0; }

}  // namespace mirvak
