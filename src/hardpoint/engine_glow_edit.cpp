/*
 * Holds the engine-glow edits on the model, which the window's handlers call once they have read
 * and checked the boxes' texts. Every per-item edit looks its glow up through EngineGlowAt and
 * skips items that name none. Sizes and turned directions are computed in Double and narrowed
 * through CheckedSingle. The add, place and turn paths give up without writing when a value does
 * not fit, and the turn works on copies, so a failure part way leaves every glow as it was.
 */
#include "hardpoint/engine_glow_edit.h"

#include <algorithm>
#include <map>
#include <utility>

#include "hardpoint/item_rows.h"
#include "model/colour_value.h"
#include "model/rounding.h"
#include "model/selection_walk.h"
#include "model/value_box.h"
#include "model/value_text.h"

namespace mirvak {

namespace {

// Components 0 to 3 are R, G, B and A; the edits and the shown-check refuse anything else before
// ColourComponentOf is reached.
bool ValidComponent(int component) { return component >= 0 && component <= 3; }

// The difference of two Singles, times a factor, formed in Double and
// narrowed to a Single.
std::optional<float> Extent(float high, float low, double factor) {
    // Both operands are widened before subtracting, so the difference cannot overflow a float on
    // the way. For example, high 5, low -3 and factor 2 give 16, while high 3e38 and low -3e38
    // give 6e38, beyond a Single, and so nullopt.
    return CheckedSingle(factor * (static_cast<double>(high) - static_cast<double>(low)));
}

}  // namespace

EngineGlow* EngineGlowAt(State& state, const CurrentItem& item) {
    return const_cast<EngineGlow*>(EngineGlowAt(static_cast<const State&>(state), item));
}

const EngineGlow* EngineGlowAt(const State& state, const CurrentItem& item) {
    return ItemAt(state, item, &Mesh::EngineGlows);
}

std::optional<EngineGlow> NewEngineGlow(const MeshLOD& level) {
    const auto width = Extent(level.BoundsMax.X, level.BoundsMin.X, 1);
    const auto height = Extent(level.BoundsMax.Y, level.BoundsMin.Y, 1);  // Y extent, not Z
    if (!width || !height) return std::nullopt;
    EngineGlow glow;
    glow.InnerColor = {128, 255, 255, 255};
    glow.OuterColor = {255, 128, 128, 128};
    glow.Position = level.Center;
    glow.Width = *width;
    glow.Height = *height;
    glow.Length = 3.0f;
    glow.Direction2 = {0, 1, 0};
    glow.Direction3 = {0, 0, 1};
    glow.Direction1 = {1, 0, 0};
    RoundEngineGlow(glow);
    return glow;
}

std::optional<int32_t> AddEngineGlow(State& state, int32_t mesh, int32_t lod) {
    Mesh* m = MeshAtRow(state, mesh);
    // m is tested first, so LODForNewItem is never called for a missing mesh; the glow is built
    // before anything is pushed, so a failure leaves the mesh untouched.
    const MeshLOD* level = m ? LODForNewItem(*m, lod) : nullptr;
    if (!level) return std::nullopt;
    auto glow = NewEngineGlow(*level);
    if (!glow) return std::nullopt;
    m->EngineGlows.push_back(*glow);
    // The glow was appended last, so its index is the new count minus one: a mesh that now holds
    // three glows returns 2.
    return m->EngineGlowCount() - 1;
}

bool PlaceEngineGlowOnFace(State& state, const CurrentItem& glow, int32_t lod, const CurrentItem& face) {
    EngineGlow* target = EngineGlowAt(state, glow);
    const Face* f = FaceAt(state.Meshes, face.Mesh, lod, face.Item);
    if (!target || !f) return false;
    // Both sizes are computed before any field is written, so a failure leaves the glow unchanged;
    // a face spanning -0.75 to 0.75 in X gives Width 3.
    const auto width = Extent(f->BoundsMax.X, f->BoundsMin.X, 2);
    const auto height = Extent(f->BoundsMax.Z, f->BoundsMin.Z, 2);  // Z extent, not Y
    if (!width || !height) return false;
    target->Position = f->Center;
    target->Width = *width;
    target->Height = *height;
    target->Length = 3.0f;
    RoundEngineGlow(*target);
    return true;
}

uint8_t& ColourComponentOf(EngineGlow& glow, GlowColour colour, int component) {
    RGBA& c = colour == GlowColour::Inner ? glow.InnerColor : glow.OuterColor;
    // Any component other than 0, 1 or 2 selects A, which is why the callers check ValidComponent
    // first.
    return component == 0 ? c.R : component == 1 ? c.G : component == 2 ? c.B : c.A;
}

uint8_t ColourComponentOf(const EngineGlow& glow, GlowColour colour, int component) {
    // Reads through the non-const overload; the reference it returns is only read here, so the
    // const glow is never written.
    return ColourComponentOf(const_cast<EngineGlow&>(glow), colour, component);
}

void EditEngineGlowColour(State& state, const std::vector<CurrentItem>& items, GlowColour colour, int component,
                          uint8_t value) {
    if (!ValidComponent(component)) return;
    for (const CurrentItem& item : items)
        if (EngineGlow* glow = EngineGlowAt(state, item)) ColourComponentOf(*glow, colour, component) = value;
}

void PaintEngineGlows(State& state, const std::vector<CurrentItem>& items, GlowColour colour, int32_t colourValue) {
    const ColourBytes bytes = BytesOfColourValue(colourValue);
    for (const CurrentItem& item : items) {
        EngineGlow* glow = EngineGlowAt(state, item);
        if (!glow) continue;
        ColourComponentOf(*glow, colour, 0) = bytes.Red;
        ColourComponentOf(*glow, colour, 1) = bytes.Green;
        ColourComponentOf(*glow, colour, 2) = bytes.Blue;
    }
}

void EditEngineGlowPosition(State& state, const CurrentItem& target, Axis axis, float value) {
    if (!IsAxis(axis)) return;
    if (EngineGlow* glow = EngineGlowAt(state, target)) ComponentOf(glow->Position, axis) = value;
}

void EditEngineGlowSize(State& state, const std::vector<CurrentItem>& items, GlowSize size, float value) {
    for (const CurrentItem& item : items) {
        EngineGlow* glow = EngineGlowAt(state, item);
        if (!glow) continue;
        float& field = size == GlowSize::Width ? glow->Width : size == GlowSize::Height ? glow->Height : glow->Length;
        field = value;
    }
}

bool EngineGlowPositionShown(const State& state, const CurrentItem& current, Axis axis, std::string_view text) {
    const EngineGlow* glow = EngineGlowAt(state, current);
    return glow && IsAxis(axis) && ShowsStored(text, ComponentOf(glow->Position, axis));
}

bool EngineGlowColourShown(const State& state, const CurrentItem& current, GlowColour colour, int component,
                           std::string_view text) {
    const EngineGlow* glow = EngineGlowAt(state, current);
    return glow && ValidComponent(component) && ShowsStored(text, ColourComponentOf(*glow, colour, component));
}

TurnAngles TurnAnglesOf(double x, double y, double z) { return {TurnAngleOf(x), TurnAngleOf(y), TurnAngleOf(z)}; }

std::optional<Vector3> TurnDirection(const Vector3& v, const TurnAngles& angles) {
    Vector3 out = v;
    bool fits = true;
    // A component that does not fit keeps its old value and clears fits; the remaining steps still
    // run, but their result is then discarded.
    auto store = [&fits](float& component, double value) {
        if (const auto single = CheckedSingle(value))
            component = *single;
        else
            fits = false;
    };
    // Each step works on the Singles the previous one stored, and turns about different axes do
    // not commute, so the order Y, X, Z matters.
    TurnStep(out, Axis::Y, angles.Y, store);
    TurnStep(out, Axis::X, angles.X, store);
    TurnStep(out, Axis::Z, angles.Z, store);
    if (!fits) return std::nullopt;
    return out;
}

bool TurnEngineGlows(State& state, const std::vector<CurrentItem>& items, const TurnAngles& angles) {
    // Every turned vector is checked before any glow is written. A glow named
    // twice turns twice, as its rows are walked.
    std::map<std::pair<int32_t, int32_t>, EngineGlow> turned;
    for (const CurrentItem& item : items) {
        const EngineGlow* glow = EngineGlowAt(state, item);
        if (!glow) continue;
        // try_emplace copies the glow only the first time its (mesh, item) pair is seen. A repeat
        // finds that copy and turns it again, so an item listed twice ends up turned by twice the
        // angles.
        EngineGlow& g = turned.try_emplace({item.Mesh, item.Item}, *glow).first->second;
        for (Vector3* v : {&g.Direction2, &g.Direction3, &g.Direction1}) {
            const auto next = TurnDirection(*v, angles);
            // Returning here leaves the model untouched, because only the copies in turned have
            // been changed so far.
            if (!next) return false;
            *v = *next;
        }
    }
    for (const auto& [index, glow] : turned) {
        // Indexed directly, since each key came from an item that EngineGlowAt resolved; only the
        // three directions are copied back, and the glow's other fields keep their model values.
        EngineGlow& target =
            state.Meshes[static_cast<size_t>(index.first)].EngineGlows[static_cast<size_t>(index.second)];
        target.Direction2 = glow.Direction2;
        target.Direction3 = glow.Direction3;
        target.Direction1 = glow.Direction1;
    }
    return true;
}

namespace {

// The identity frame the reset writes; ResetChangesEngineGlowDirections compares against the same
// constants, so the two always agree.
constexpr Vector3 kResetDirection1{1, 0, 0};
constexpr Vector3 kResetDirection2{0, 1, 0};
constexpr Vector3 kResetDirection3{0, 0, 1};

}  // namespace

void ResetEngineGlowDirections(State& state, const std::vector<CurrentItem>& items) {
    for (const CurrentItem& item : items) {
        EngineGlow* glow = EngineGlowAt(state, item);
        if (!glow) continue;
        glow->Direction1 = kResetDirection1;
        glow->Direction2 = kResetDirection2;
        glow->Direction3 = kResetDirection3;
    }
}

bool ResetChangesEngineGlowDirections(const State& state, const std::vector<CurrentItem>& items) {
    // An empty list, or one naming no glows, gives false, which lets the handler skip asking for
    // room.
    return std::any_of(items.begin(), items.end(), [&state](const CurrentItem& item) {
        const EngineGlow* glow = EngineGlowAt(state, item);
        return glow && !(glow->Direction1 == kResetDirection1 && glow->Direction2 == kResetDirection2 &&
                         glow->Direction3 == kResetDirection3);
    });
}

}  // namespace mirvak
