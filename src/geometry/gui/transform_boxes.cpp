#include "geometry/gui/transform_boxes.h"

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "ui/dialogs.h"

namespace mirvak {

namespace {

enum class Change { Move, Turn, Scale };

EditTarget TargetOf(const frmmirvak& main, EditLevel level) {
    EditTarget target;
    target.Level = level;
    target.Lod = CurrentLODIndex(main.state);
    switch (level) {
    case EditLevel::Mesh:
        target.Mesh = CurrentOf(main, ItemList::Mesh).Mesh;
        break;
    case EditLevel::Face: {
        const CurrentItem face = CurrentOf(main, ItemList::Face);
        target.Mesh = face.Mesh;
        target.Face = face.Item;
        break;
    }
    case EditLevel::Vertex: {
        const CurrentItem corner = CurrentOf(main, ItemList::Corner);
        target.Mesh = corner.Mesh;
        target.Face = corner.Item;
        target.Corner = corner.Corner;
        break;
    }
    }
    return target;
}

EditOutcome ApplyBox(frmmirvak& main, const std::string& text, EditLevel level, Axis axis, Change change) {
    if (level == EditLevel::Face && main.geometryWindow->facelist->ListCount() == 0) return EditOutcome::Refused();
    const EditTarget target = TargetOf(main, level);
    // A position box showing the value stored now moves by 0, whatever its
    // digits leave off.
    std::optional<double> value;
    if (change != Change::Move || !ShowsCurrentValue(main.state, target, axis, text)) {
        value = ReadBoxValue<double>(text);
        if (!value) return EditOutcome::Refused();
    }
    EditResult result = EditResult::Applied;
    switch (change) {
    case Change::Move:
        result = MoveSelection(main.state, target, axis, value);
        break;
    case Change::Turn:
        result = TurnSelection(main.state, target, axis, *value);
        break;
    case Change::Scale:
        result = ScaleSelection(main.state, target, axis, *value);
        break;
    }
    if (result == EditResult::Applied) return {};
    ui::Warn(EditRefusalText(result, level));
    return EditOutcome::Refused();
}

BoxEdit Edit(EditLevel level, Axis axis, Change change) {
    return [level, axis, change](frmmirvak& main, const std::string& text) {
        return ApplyBox(main, text, level, axis, change);
    };
}

}  // namespace

BoxEdit MoveBox(EditLevel level, Axis axis) { return Edit(level, axis, Change::Move); }
BoxEdit TurnBox(EditLevel level, Axis axis) { return Edit(level, axis, Change::Turn); }
BoxEdit ScaleBox(EditLevel level, Axis axis) { return Edit(level, axis, Change::Scale); }

std::vector<ValueBoxRow> TransformBoxRows(EditLevel level, const TransformBoxSet& boxes) {
    const RefreshLevel refresh = level == EditLevel::Mesh   ? RefreshLevel::Mesh
                                 : level == EditLevel::Face ? RefreshLevel::Face
                                                            : RefreshLevel::Vertex;
    std::vector<ValueBoxRow> rows;
    const auto add = [&](const std::array<ui::TextBox*, 3>& three, ValueBoxKind kind,
                         BoxEdit (*edit)(EditLevel, Axis)) {
        for (Axis axis : {Axis::X, Axis::Y, Axis::Z})
            if (ui::TextBox* box = three[static_cast<size_t>(axis)])
                rows.push_back({box, kind, EditKind::TransformBox, refresh, edit(level, axis)});
    };
    add(boxes.Position, kPositionBox, MoveBox);
    add(boxes.Rotation, kPlainBox, TurnBox);
    add(boxes.Scale, kPlainBox, ScaleBox);
    return rows;
}

}  // namespace mirvak
