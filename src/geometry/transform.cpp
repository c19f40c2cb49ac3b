#include "geometry/transform.h"

#include <optional>

#include "model/selection_walk.h"
#include "model/value_box.h"
#include "model/value_text.h"

namespace mirvak {

namespace {

// One run of an edit over its values. The checking run stores nothing and
// notes whether every new value fits a Single; the writing run stores them.
// Put returns the value as it is (or would be) stored, so that values
// derived from new ones (a hitzone span, a triangle's corner 3) are formed
// from the same Singles in both runs.
class Pass {
public:
    explicit Pass(bool write) : write_(write) {}

    float Put(float& field, double value) {
        const std::optional<float> stored = CheckedSingle(value);
        if (!stored) {
            fits_ = false;
            return field;
        }
        if (write_) field = *stored;
        return *stored;
    }
    void Copy(float& field, float value) {
        if (write_) field = value;
    }
    bool Fits() const { return fits_; }

private:
    bool write_;
    bool fits_ = true;
};

// Runs the edit once to check and, when every value fits, once to write.
template <class Edit>
EditResult CheckedEdit(Edit&& edit) {
    Pass check(false);
    edit(check);
    if (!check.Fits()) return EditResult::BeyondSingle;
    Pass write(true);
    edit(write);
    return EditResult::Applied;
}

const Face* FaceAt(const State& state, const EditTarget& target) {
    return FaceAt(state.Meshes, target.Mesh, target.Lod, target.Face);
}

// The reference of a move: the current item's value on the axis.
std::optional<float> ReferenceValue(const State& state, const EditTarget& target, Axis axis) {
    if (!CurrentItemExists(state, target)) return std::nullopt;
    switch (target.Level) {
    case EditLevel::Mesh: {
        Vector3 centre = state.Meshes[static_cast<size_t>(target.Mesh)].LODs[static_cast<size_t>(target.Lod)].Center;
        return ComponentOf(centre, axis);
    }
    case EditLevel::Face: {
        Vector3 centre = FaceAt(state, target)->Center;
        return ComponentOf(centre, axis);
    }
    case EditLevel::Vertex:
        break;
    }
    Vector3 position = FaceAt(state, target)->Vertices[static_cast<size_t>(target.Corner)].Position;
    return ComponentOf(position, axis);
}

// One vector turned about the axis.
void TurnVector(Pass& pass, Vector3& v, Axis axis, const TurnAngle& angle) {
    TurnStep(v, axis, angle, [&pass](float& field, double value) { pass.Put(field, value); });
}

void TurnFace(Pass& pass, Face& face, Axis axis, const TurnAngle& angle) {
    TurnVector(pass, face.Normal, axis, angle);
    for (FaceVertex& corner : face.Vertices) {
        TurnVector(pass, corner.Position, axis, angle);
        TurnVector(pass, corner.Normal, axis, angle);
    }
}

}  // namespace

bool CurrentItemExists(const State& state, const EditTarget& target) {
    const Mesh* mesh = MeshAtRow(state, target.Mesh);
    if (!mesh || !LevelOf(*mesh, target.Lod)) return false;
    if (target.Level == EditLevel::Mesh) return true;
    if (!FaceAt(state, target)) return false;
    if (target.Level == EditLevel::Face) return true;
    return target.Corner >= 0 && target.Corner < 4;
}

EditResult MoveSelection(State& state, const EditTarget& target, Axis axis, std::optional<double> typed) {
    const std::optional<float> reference = ReferenceValue(state, target, axis);
    if (!reference) return EditResult::NoCurrentItem;
    const double offset = typed ? *typed - static_cast<double>(*reference) : 0.0;
    const int32_t lod = target.Lod;
    auto moved = [&](Pass& pass, float& field) { return pass.Put(field, static_cast<double>(field) + offset); };

    return CheckedEdit([&](Pass& pass) {
        switch (target.Level) {
        case EditLevel::Mesh:
            ForEachSelectedMesh(state.Meshes, lod, [&](int32_t, Mesh& mesh, MeshLOD& level) {
                for (Face& face : level.Faces)
                    for (FaceVertex& corner : face.Vertices) moved(pass, ComponentOf(corner.Position, axis));
                if (lod != 0) return;
                for (Hardpoint& hardpoint : mesh.Hardpoints) moved(pass, ComponentOf(hardpoint.Position, axis));
                for (EngineGlow& glow : mesh.EngineGlows) moved(pass, ComponentOf(glow.Position, axis));
                moved(pass, ComponentOf(mesh.HitzoneCenter, axis));
                const float low = moved(pass, ComponentOf(mesh.HitzoneMin, axis));
                const float high = moved(pass, ComponentOf(mesh.HitzoneMax, axis));
                pass.Put(ComponentOf(mesh.HitzoneSpan, axis), static_cast<double>(high) - static_cast<double>(low));
                moved(pass, ComponentOf(mesh.TargetPoint, axis));
                moved(pass, ComponentOf(mesh.Pivot, axis));
            });
            return;
        case EditLevel::Face:
            ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
                for (FaceVertex& corner : face.Vertices) moved(pass, ComponentOf(corner.Position, axis));
            });
            return;
        case EditLevel::Vertex:
            ForEachSelectedCorner(state.Meshes, lod, [&](int32_t, int32_t, int32_t k, Face& face, bool triangle) {
                const float value = moved(pass, ComponentOf(face.Vertices[static_cast<size_t>(k)].Position, axis));
                if (triangle && k == 0) pass.Copy(ComponentOf(face.Vertices[3].Position, axis), value);
            });
            return;
        }
    });
}

bool ShowsCurrentValue(const State& state, const EditTarget& target, Axis axis, std::string_view text) {
    const std::optional<float> reference = ReferenceValue(state, target, axis);
    return reference && ShowsStored(text, *reference);
}

EditResult TurnSelection(State& state, const EditTarget& target, Axis axis, double degrees) {
    if (target.Level == EditLevel::Vertex || !CurrentItemExists(state, target)) return EditResult::NoCurrentItem;
    const TurnAngle angle = TurnAngleOf(degrees);
    const int32_t lod = target.Lod;

    return CheckedEdit([&](Pass& pass) {
        if (target.Level == EditLevel::Face) {
            ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
                TurnFace(pass, face, axis, angle);
            });
            return;
        }
        ForEachSelectedMesh(state.Meshes, lod, [&](int32_t, Mesh& mesh, MeshLOD& level) {
            for (Face& face : level.Faces) TurnFace(pass, face, axis, angle);
            if (lod != 0) return;
            for (Hardpoint& hardpoint : mesh.Hardpoints) TurnVector(pass, hardpoint.Position, axis, angle);
            for (EngineGlow& glow : mesh.EngineGlows) TurnVector(pass, glow.Position, axis, angle);
        });
    });
}

EditResult ScaleSelection(State& state, const EditTarget& target, Axis axis, double percent) {
    if (target.Level == EditLevel::Vertex || !CurrentItemExists(state, target)) return EditResult::NoCurrentItem;
    const double q = percent / 100.0;
    const int32_t lod = target.Lod;
    auto scaled = [&](Pass& pass, float& field, float centre) {
        const double c = centre;
        return pass.Put(field, (static_cast<double>(field) - c) * q + c);
    };

    return CheckedEdit([&](Pass& pass) {
        if (target.Level == EditLevel::Face) {
            ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD& level, Face& face) {
                const float centre = ComponentOf(level.Center, axis);
                for (FaceVertex& corner : face.Vertices) scaled(pass, ComponentOf(corner.Position, axis), centre);
            });
            return;
        }
        Vector3 modelCentre = state.ModelCenter;
        const float centre = ComponentOf(modelCentre, axis);
        ForEachSelectedMesh(state.Meshes, lod, [&](int32_t, Mesh& mesh, MeshLOD& level) {
            for (Face& face : level.Faces)
                for (FaceVertex& corner : face.Vertices) scaled(pass, ComponentOf(corner.Position, axis), centre);
            if (lod != 0) return;
            for (Hardpoint& hardpoint : mesh.Hardpoints) scaled(pass, ComponentOf(hardpoint.Position, axis), centre);
            for (EngineGlow& glow : mesh.EngineGlows) {
                scaled(pass, ComponentOf(glow.Position, axis), centre);
                if (axis == Axis::X) pass.Put(glow.Width, static_cast<double>(glow.Width) * q);
                if (axis == Axis::Y) pass.Put(glow.Height, static_cast<double>(glow.Height) * q);
            }
            const float low = scaled(pass, ComponentOf(mesh.HitzoneMin, axis), centre);
            const float high = scaled(pass, ComponentOf(mesh.HitzoneMax, axis), centre);
            const float span =
                pass.Put(ComponentOf(mesh.HitzoneSpan, axis), static_cast<double>(high) - static_cast<double>(low));
            pass.Put(ComponentOf(mesh.HitzoneCenter, axis), static_cast<double>(low) + static_cast<double>(span) / 2);
        });
    });
}

std::string EditRefusalText(EditResult result, EditLevel level) {
    switch (result) {
    case EditResult::Applied:
        return {};
    case EditResult::NoCurrentItem:
        switch (level) {
        case EditLevel::Mesh:
            return "There is no current mesh at this level of detail. Nothing was changed.";
        case EditLevel::Face:
            return "There is no current face. Nothing was changed.";
        case EditLevel::Vertex:
            return "There is no current vertex. Nothing was changed.";
        }
        break;
    case EditResult::BeyondSingle:
        return "A new value would lie beyond the range of a Single. Nothing was changed.";
    }
    return {};
}

}  // namespace mirvak
