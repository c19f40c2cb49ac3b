#include "hardpoint/engine_glow_edit.h"

#include <cmath>
#include <map>

#include "model/value_text.h"

namespace mirvak {

namespace {

bool ValidAxis(int axis) { return axis >= kAxisX && axis <= kAxisZ; }
bool ValidComponent(int component) { return component >= 0 && component <= 3; }

// The difference of two Singles, times a factor, formed in Double and
// narrowed to a Single.
std::optional<float> Extent(float high, float low, double factor) {
    return CheckedSingle(factor * (static_cast<double>(high) - static_cast<double>(low)));
}

}  // namespace

EngineGlow* EngineGlowAt(State& state, ItemRef item) {
    return const_cast<EngineGlow*>(EngineGlowAt(static_cast<const State&>(state), item));
}

const EngineGlow* EngineGlowAt(const State& state, ItemRef item) {
    if (!ItemExists(state, RowKind::EngineGlowRow, item.Mesh, item.Item)) return nullptr;
    return &state.Meshes[static_cast<size_t>(item.Mesh)].EngineGlows[static_cast<size_t>(item.Item)];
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
    return glow;
}

std::optional<ItemRef> AddEngineGlow(State& state, int32_t mesh, int32_t lod) {
    Mesh* m = MeshAtRow(state, mesh);
    const MeshLOD* level = m ? LODForNewItem(*m, lod) : nullptr;
    if (!level) return std::nullopt;
    auto glow = NewEngineGlow(*level);
    if (!glow) return std::nullopt;
    m->EngineGlows.push_back(*glow);
    return ItemRef{mesh, m->EngineGlowCount() - 1};
}

bool PlaceEngineGlowOnFace(State& state, ItemRef glow, int32_t lod, int32_t faceMesh, int32_t face) {
    EngineGlow* target = EngineGlowAt(state, glow);
    const Face* f = FaceAt(state, faceMesh, lod, face);
    if (!target || !f) return false;
    const auto width = Extent(f->BoundsMax.X, f->BoundsMin.X, 2);
    const auto height = Extent(f->BoundsMax.Z, f->BoundsMin.Z, 2);  // Z extent, not Y
    if (!width || !height) return false;
    target->Position = f->Center;
    target->Width = *width;
    target->Height = *height;
    target->Length = 3.0f;
    return true;
}

uint8_t& ColourComponentOf(EngineGlow& glow, GlowColour colour, int component) {
    RGBA& c = colour == GlowColour::Inner ? glow.InnerColor : glow.OuterColor;
    return component == 0 ? c.R : component == 1 ? c.G : component == 2 ? c.B : c.A;
}

uint8_t ColourComponentOf(const EngineGlow& glow, GlowColour colour, int component) {
    return ColourComponentOf(const_cast<EngineGlow&>(glow), colour, component);
}

bool EditEngineGlowColour(State& state, const std::vector<ItemRef>& items, GlowColour colour, int component,
                          std::string_view text) {
    if (!ValidComponent(component)) return false;
    if (items.empty()) return true;  // nothing to write: the text is not read
    const auto value = ParseValue<uint8_t>(text);
    if (!value) return false;
    for (const ItemRef& item : items)
        if (EngineGlow* glow = EngineGlowAt(state, item)) ColourComponentOf(*glow, colour, component) = *value;
    return true;
}

std::optional<int32_t> SwatchPreset(std::string_view red, std::string_view green, std::string_view blue) {
    const auto r = ParseValue<uint8_t>(red);
    const auto g = ParseValue<uint8_t>(green);
    const auto b = ParseValue<uint8_t>(blue);
    if (!r || !g || !b) return std::nullopt;
    return static_cast<int32_t>(*r) + 256 * static_cast<int32_t>(*g) + 65536 * static_cast<int32_t>(*b);
}

void PaintEngineGlows(State& state, const std::vector<ItemRef>& items, GlowColour colour, int32_t colourValue) {
    const auto bits = static_cast<uint32_t>(colourValue);
    for (const ItemRef& item : items) {
        EngineGlow* glow = EngineGlowAt(state, item);
        if (!glow) continue;
        ColourComponentOf(*glow, colour, 0) = static_cast<uint8_t>(bits & 0xFFu);
        ColourComponentOf(*glow, colour, 1) = static_cast<uint8_t>(bits >> 8 & 0xFFu);
        ColourComponentOf(*glow, colour, 2) = static_cast<uint8_t>(bits >> 16 & 0xFFu);
    }
}

bool EditEngineGlowPosition(State& state, const SelectedItems& selected, int axis, std::string_view text) {
    if (!ValidAxis(axis)) return false;
    const auto value = ParseValue<float>(text);
    if (!value) return false;
    if (EngineGlow* glow = EngineGlowAt(state, selected.Current)) ComponentOf(glow->Position, axis) = *value;
    return true;
}

bool EditEngineGlowSize(State& state, const std::vector<ItemRef>& items, GlowSize size, std::string_view text) {
    const auto value = ParseValue<float>(text);
    if (!value) return false;
    for (const ItemRef& item : items) {
        EngineGlow* glow = EngineGlowAt(state, item);
        if (!glow) continue;
        float& field = size == GlowSize::Width ? glow->Width : size == GlowSize::Height ? glow->Height : glow->Length;
        field = *value;
    }
    return true;
}

bool EngineGlowPositionShown(const State& state, ItemRef current, int axis, std::string_view text) {
    const EngineGlow* glow = EngineGlowAt(state, current);
    return glow && ValidAxis(axis) && ShowsStored(text, ComponentOf(glow->Position, axis));
}

bool EngineGlowColourShown(const State& state, ItemRef current, GlowColour colour, int component,
                           std::string_view text) {
    const EngineGlow* glow = EngineGlowAt(state, current);
    return glow && ValidComponent(component) && ShowsStored(text, ColourComponentOf(*glow, colour, component));
}

std::optional<TurnAngles> ParseTurnAngles(std::string_view x, std::string_view y, std::string_view z) {
    const auto a = ParseValue<double>(x);
    const auto b = ParseValue<double>(y);
    const auto c = ParseValue<double>(z);
    if (!a || !b || !c) return std::nullopt;
    return TurnAngles{*a * kDegreesToRadians, *b * kDegreesToRadians, *c * kDegreesToRadians};
}

std::optional<Vector3> TurnDirection(const Vector3& v, const TurnAngles& angles) {
    Vector3 out = v;
    bool ok = true;
    auto store = [&ok](double value, float& component) {
        const auto single = CheckedSingle(value);
        if (single)
            component = *single;
        else
            ok = false;
    };
    {  // about Y by b
        const double cb = std::cos(angles.B), sb = std::sin(angles.B);
        const double x = out.X, z = out.Z;
        store(x * cb + z * sb, out.X);
        store(z * cb - x * sb, out.Z);
    }
    {  // about X by a
        const double ca = std::cos(angles.A), sa = std::sin(angles.A);
        const double y = out.Y, z = out.Z;
        store(y * ca - z * sa, out.Y);
        store(y * sa + z * ca, out.Z);
    }
    {  // about Z by c, the opposite way
        const double cc = std::cos(angles.C), sc = std::sin(angles.C);
        const double x = out.X, y = out.Y;
        store(x * cc + y * sc, out.X);
        store(y * cc - x * sc, out.Y);
    }
    if (!ok) return std::nullopt;
    return out;
}

bool TurnEngineGlows(State& state, const std::vector<ItemRef>& items, std::string_view x, std::string_view y,
                     std::string_view z) {
    // With no glow to turn the boxes are not read.
    bool anyGlow = false;
    for (const ItemRef& item : items) anyGlow = anyGlow || EngineGlowAt(state, item) != nullptr;
    if (!anyGlow) return true;
    const auto angles = ParseTurnAngles(x, y, z);
    if (!angles) return false;
    // Every turned vector is checked before any glow is written. A glow named
    // twice turns twice, as its rows are walked.
    std::map<ItemRef, EngineGlow> turned;
    for (const ItemRef& item : items) {
        const EngineGlow* glow = EngineGlowAt(state, item);
        if (!glow) continue;
        EngineGlow& g = turned.try_emplace(item, *glow).first->second;
        for (Vector3* v : {&g.Direction2, &g.Direction3, &g.Direction1}) {
            const auto next = TurnDirection(*v, *angles);
            if (!next) return false;
            *v = *next;
        }
    }
    for (const auto& [item, glow] : turned) {
        EngineGlow& target = *EngineGlowAt(state, item);
        target.Direction2 = glow.Direction2;
        target.Direction3 = glow.Direction3;
        target.Direction1 = glow.Direction1;
    }
    return true;
}

void ResetEngineGlowDirections(State& state, const std::vector<ItemRef>& items) {
    for (const ItemRef& item : items) {
        EngineGlow* glow = EngineGlowAt(state, item);
        if (!glow) continue;
        glow->Direction1 = {1, 0, 0};
        glow->Direction2 = {0, 1, 0};
        glow->Direction3 = {0, 0, 1};
    }
}

float DirectionBoxValue(const EngineGlow& glow, const DirectionBox& box) {
    return ComponentOf(glow.*box.Field, box.Axis);
}

}  // namespace mirvak
