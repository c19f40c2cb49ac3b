#include "hitzone/gui/transformation_handlers.h"

#include "app/gui/frmmirvak.h"
#include "hitzone/gui/frmtransformation.h"
#include "hitzone/gui/hitzone_handlers.h"

namespace mirvak {

void BindTransformationWindow(frmmirvak& main) {
    frmtransformation& t = *main.transformationWindow;
    t.rotanimaxis->Click = [&main] { rotanimaxis_Click(main); };
    t.rotanimaim->Click = [&main] { rotanimaim_Click(main); };
    t.rotanimdegree->Click = [&main] { rotanimdegree_Click(main); };
}

std::vector<ValueBoxRow> TransformationBoxRows(frmtransformation& t) {
    using V = MeshVector;
    return MeshVectorBoxRows(
        {{V::Pivot, "pivot", "pivot", 1560, true, {&t.Xpivottext, &t.Ypivottext, &t.Zpivottext}},
         {V::RotationAxis, "axis", "rotation", 2040, true, {&t.Xaxistext, &t.Yaxistext, &t.Zaxistext}},
         {V::TranslationAxis, "aim", "translation", 2520, true, {&t.Xaimtext, &t.Yaimtext, &t.Zaimtext}},
         {V::ScaleAxis, "degree", "scale", 3000, true, {&t.Xdegreetext, &t.Ydegreetext, &t.Zdegreetext}}},
        {720, 2520, 4320});
}

namespace {

// A preview box clicked: its counter back to 0. Unticked, the view shows the
// meshes without that preview at once: no frame of the preview follows to
// show them.
void PreviewBoxClicked(frmmirvak& main, const ui::CheckBox& box, int16_t& counter) {
    counter = 0;
    if (box.Value() != 0) return;
    // The preview moves the kept lists by a matrix in list 3 alone.
    EndEdit(main, FixedSteps(EditKind::Mode),
            EditOutcome{.Change = EditChange::Shown, .Ask = {.What = SceneAsk::Build::Counted}});
}

}  // namespace

void rotanimaxis_Click(frmmirvak& main) {
    PreviewBoxClicked(main, *main.transformationWindow->rotanimaxis, main.state.PreviewAngle);
}

void rotanimaim_Click(frmmirvak& main) {
    PreviewBoxClicked(main, *main.transformationWindow->rotanimaim, main.state.PreviewStep);
}

void rotanimdegree_Click(frmmirvak& main) {
    PreviewBoxClicked(main, *main.transformationWindow->rotanimdegree, main.state.PreviewScale);
}

}  // namespace mirvak
