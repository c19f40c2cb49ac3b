// Save, open, save again after the edits of the hardpoint and engine-glow
// windows: the second save must write the bytes of the first. Each edit ends
// with the model steps (bounds, rounding) its kind of change runs, as the
// windows end it; open is the read followed by the steps of its own kind.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/project_test_util.h"
#include "hardpoint/engine_glow_edit.h"
#include "hardpoint/hardpoint_edit.h"
#include "model/bounds.h"
#include "model/post_edit.h"
#include "model/rounding.h"
#include "model/value_box.h"
#include "model/value_text.h"
#include "model_builders.h"
#include "model_generator.h"
#include "project/project_file.h"
#include "project/project_load.h"

namespace mirvak {
namespace {

// The steps of the post-edit sequence that change the model; the windows'
// steps (reset, rows, refreshers, repaints, scene) have nothing to save.
class ReopenModelSteps : public PostEditActions {
public:
    explicit ReopenModelSteps(State& state) : state_(state) {}
    void Reset(ResetStep) override {}
    void Rows() override {}
    void Bounds(BoundsStep) override { UpdateModelBounds(state_); }
    void Calculate() override {}
    void Round() override { RoundModel(state_.Meshes); }
    void Refresh(RefreshLevel) override {}
    void RepaintBox() override {}
    void Scene() override {}
    void RepaintView() override {}
    void Mark() override {}

private:
    State& state_;
};

void EndReopenEdit(State& state, EditKind kind) {
    ReopenModelSteps steps(state);
    RunPostEditSteps(StepsFor(kind), steps);
}

std::string SavedProjectText(const State& state) {
    std::string text;
    EXPECT_EQ(FormatProjectFile(state, text), "");
    return text;
}

// The model "open .KVZ" makes of a project file's text, through open's own
// reading: the file staged, the lost textures blanked, the staged model put
// in place, then the steps of open's kind.
State OpenedProjectText(const std::string& text) {
    static const struct ReopenFolder {
        std::string path = MakeTempFolder("mirvak_reopen_");
        ~ReopenFolder() { std::filesystem::remove_all(path); }
    } reopenFolder;
    const std::string& folder = reopenFolder.path;
    const std::string path = folder + "/ship.kvz";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    StagedProject staged;
    const std::string why = StageProjectFile(path, PickCounters{}, BitmapsIn(folder), staged);
    EXPECT_EQ(why, "");
    EXPECT_FALSE(staged.Converted);
    BlankUnknownTextures(staged.Content);
    State state;
    ReplaceByStagedModel(state, StagedModelOf(std::move(staged.Content)));
    EndReopenEdit(state, EditKind::ProjectOpen);
    return state;
}

// An empty string when saving the model, opening what was saved and saving
// again writes the same bytes; otherwise the first line that differs.
std::string ReopenDifference(const State& state) {
    const std::string first = SavedProjectText(state);
    const std::string second = SavedProjectText(OpenedProjectText(first));
    if (second == first) return "";
    const auto a = project_test::Lines(first);
    const auto b = project_test::Lines(second);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return "line " + std::to_string(i + 1) + ": \"" + a[i] + "\" saved again as \"" + b[i] + "\"";
    return "the second save has " + std::to_string(b.size()) + " lines, the first " + std::to_string(a.size());
}

// One face from (-65444.24, 0, 0) to (-65438.56, 9.2039, 0): its X extent
// is 5.6796875 as Singles, twice that 11.359375.
State WideFaceModel() {
    State state;
    test::AddMesh(
        state, test::MakeMesh({{test::MakeFace({{-65444.24f, 0, 0}, {-65438.56f, 0, 0}, {-65438.56f, 9.2039f, 0}})}}));
    EndReopenEdit(state, EditKind::ProjectOpen);
    return state;
}

TEST(ItemEditsReopen, GlowSizedFromABoxSavesWhatOpenReads) {
    const struct {
        const char* what;
        std::function<bool(State&)> edit;
        float width, height;
        const char* sizeLine;  // the saved glow's width, height and length
    } cases[] = {
        {"Add EG: the LOD's X and Y extents", [](State& s) { return AddEngineGlow(s, 0, 0).has_value(); }, 5.6797f,
         9.2039f, "5.6797, 9.2039, 3"},
        {"Set to Face: twice the face's X and Z extents",
         [](State& s) {
             s.Meshes[0].EngineGlows.resize(1);
             CurrentItem glow;
             glow.Mesh = glow.Item = 0;
             CurrentItem face = glow;
             return PlaceEngineGlowOnFace(s, glow, 0, face);
         },
         11.3594f, 0, "11.3594, 0, 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state = WideFaceModel();
        ASSERT_TRUE(c.edit(state));
        EndReopenEdit(state, EditKind::OtherCommand);
        const EngineGlow& glow = state.Meshes[0].EngineGlows.back();
        EXPECT_EQ(glow.Width, c.width);
        EXPECT_EQ(glow.Height, c.height);
        const auto lines = project_test::Lines(SavedProjectText(state));
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[lines.size() - 4], c.sizeLine);  // the three directions follow
        EXPECT_EQ(ReopenDifference(state), "");
    }
}

// Values where saving (7 significant digits), reading and the rounding
// pass disagree most: large magnitudes, where 7 digits hold less than a
// Single; fifth-decimal halves and values just beside them; the Single's
// far range, where twice an extent no longer fits.
float HostileValue(GeneratorRandom& rng) {
    static const float kValues[] = {0.0f,       -0.0f,       0.00005f,   -0.00015f,  1.03125f, -0.03125f,  12.34565f,
                                    2.00005f,   5.6796875f,  -65444.24f, -65438.56f, 9.2039f,  1023.9999f, 1024.0001f,
                                    8388607.5f, 16777215.0f, 8.6e9f,     -3e37f,     2e38f,    1e-6f};
    switch (rng.Below(5)) {
    case 0:
        return kValues[rng.Below(static_cast<int32_t>(std::size(kValues)))];
    case 1:
        return rng.Value(-10, 10);
    case 2:
        return rng.Value(-100000, 100000);
    case 3:  // a half at the fifth decimal
        return static_cast<float>((rng.Below(2000001) - 1000000) / 10000.0 + 0.00005);
    default:
        return rng.Value(-1, 1) * static_cast<float>(1 << rng.Below(31));
    }
}

Vector3 HostileVector(GeneratorRandom& rng) { return {HostileValue(rng), HostileValue(rng), HostileValue(rng)}; }

// A box's text: a hostile value as the refresher shows it, one typed with
// more digits than a Single holds, or either stepped by PageUp or PageDown.
std::string HostileBoxText(GeneratorRandom& rng) {
    static const char* kTyped[] = {"5.6796875",      "0.00005",   "-0.00015",  "12.34565", "1.03125",
                                   "-65444.2421875", "11.359375", "9999999.5", "1e-5",     "3.4e38"};
    std::string text = test::Chance(rng, 30) ? kTyped[rng.Below(static_cast<int32_t>(std::size(kTyped)))]
                                             : FormatValue(HostileValue(rng));
    if (test::Chance(rng, 30)) {
        static const double kSteps[] = {1, 10, 100};
        const ValueBoxAction stepped = ValueBoxKeyDown(kSteppingBox, test::Chance(rng, 50) ? kKeyPageUp : kKeyPageDown,
                                                       text, kSteps[rng.Below(3)]);
        if (stepped.NewText) text = *stepped.NewText;
    }
    return text;
}

// A model of one to three meshes of one or two LODs, faces of hostile
// corners, hardpoints and glows of hostile values, as open makes it from
// its saved text.
State HostileItemModel(GeneratorRandom& rng) {
    State raw;
    const int meshes = 1 + rng.Below(3);
    for (int m = 0; m < meshes; ++m) {
        std::vector<std::vector<Face>> lods(static_cast<size_t>(1 + rng.Below(2)));
        for (auto& faces : lods) {
            const int count = rng.Below(4);
            for (int f = 0; f < count; ++f) {
                std::vector<Vector3> corners;
                const int n = 3 + rng.Below(2);
                for (int c = 0; c < n; ++c) corners.push_back(HostileVector(rng));
                faces.push_back(test::MakeFace(corners));
            }
        }
        Mesh mesh = test::MakeMesh(std::move(lods));
        for (int h = rng.Below(3); h > 0; --h) {
            Hardpoint hardpoint;
            hardpoint.HardpointType = rng.Below(kHardpointTypeRowCount);
            hardpoint.Position = HostileVector(rng);
            mesh.Hardpoints.push_back(hardpoint);
        }
        for (int g = rng.Below(3); g > 0; --g) {
            EngineGlow glow;
            glow.InnerColor = {static_cast<uint8_t>(rng.Below(256)), 255, 0, static_cast<uint8_t>(rng.Below(256))};
            glow.OuterColor = {0, static_cast<uint8_t>(rng.Below(256)), 128, 128};
            glow.Position = HostileVector(rng);
            glow.Width = HostileValue(rng);
            glow.Height = HostileValue(rng);
            glow.Length = HostileValue(rng);
            glow.Direction1 = HostileVector(rng);
            glow.Direction2 = {0, 1, 0};
            glow.Direction3 = HostileVector(rng);
            mesh.EngineGlows.push_back(glow);
        }
        test::AddMesh(raw, std::move(mesh));
    }
    return OpenedProjectText(SavedProjectText(raw));
}

// Items as the lists hand them over: a hardpoint or glow of any mesh (now
// and then none), a face or corner at a LOD, a selection of items.
template <class T>
CurrentItem RandomListItem(const State& state, GeneratorRandom& rng, std::vector<T> Mesh::*list) {
    CurrentItem item;
    if (test::Chance(rng, 5)) return item;
    const int32_t mesh = rng.Below(state.MeshCount());
    const auto count = static_cast<int32_t>((state.Meshes[static_cast<size_t>(mesh)].*list).size());
    if (count == 0) return item;
    item.Mesh = mesh;
    item.Item = rng.Below(count);
    item.Selected = true;
    return item;
}

template <class T>
std::vector<CurrentItem> RandomListSelection(const State& state, GeneratorRandom& rng, std::vector<T> Mesh::*list) {
    std::vector<CurrentItem> items;
    for (int n = rng.Below(4); n > 0; --n)
        if (const CurrentItem item = RandomListItem(state, rng, list); item.Exists()) items.push_back(item);
    return items;
}

CurrentItem RandomFaceItem(const State& state, GeneratorRandom& rng, int32_t lod) {
    CurrentItem item;
    const int32_t mesh = rng.Below(state.MeshCount());
    const Mesh& m = state.Meshes[static_cast<size_t>(mesh)];
    if (lod >= m.LODCount() || m.LODs[static_cast<size_t>(lod)].Faces.empty()) return item;
    const auto& faces = m.LODs[static_cast<size_t>(lod)].Faces;
    item.Mesh = mesh;
    item.Item = rng.Below(static_cast<int32_t>(faces.size()));
    item.Corner = rng.Below(faces[static_cast<size_t>(item.Item)].CornerCount());
    return item;
}

Axis RandomAxis(GeneratorRandom& rng) {
    static const Axis kAxes[] = {Axis::X, Axis::Y, Axis::Z};
    return kAxes[rng.Below(3)];
}

double RandomDegrees(GeneratorRandom& rng) {
    static const double kAngles[] = {0, 90, -90, 45, 30, 360, 1e-3, 12.34565};
    return test::Chance(rng, 50) ? kAngles[rng.Below(8)] : static_cast<double>(rng.Value(-720, 720));
}

// Every edit the two windows make, with the kind of change the window ends
// it with. An edit gives false when its handler would stop before the
// post-edit steps (a refused edit, a text that is no number).
struct ItemWindowEdit {
    const char* name;
    EditKind kind;
    std::function<bool(State&, GeneratorRandom&)> apply;
};

// "Set to Face" or "Set to Vertex": the current item of the list onto the
// current face or corner, at a LOD the mesh may lack.
template <class T, class Place>
std::function<bool(State&, GeneratorRandom&)> PlacementEdit(std::vector<T> Mesh::*list, Place place) {
    return [list, place](State& s, GeneratorRandom& r) {
        const int32_t lod = r.Below(2);
        return place(s, RandomListItem(s, r, list), lod, RandomFaceItem(s, r, lod));
    };
}

const std::vector<ItemWindowEdit>& ItemWindowEdits() {
    constexpr auto kHardpoints = &Mesh::Hardpoints;
    constexpr auto kGlows = &Mesh::EngineGlows;
    static const std::vector<ItemWindowEdit> edits = {
        {"Add HP", EditKind::OtherCommand,
         [](State& s, GeneratorRandom& r) { return AddHardpoint(s, r.Below(s.MeshCount()), r.Below(2)).has_value(); }},
        {"Add EG", EditKind::OtherCommand,
         [](State& s, GeneratorRandom& r) { return AddEngineGlow(s, r.Below(s.MeshCount()), r.Below(2)).has_value(); }},
        {"Delete HP", EditKind::OtherCommand,
         [=](State& s, GeneratorRandom& r) {
             return RemoveItems(s, RandomListSelection(s, r, kHardpoints), RowKind::HardpointRow) > 0;
         }},
        {"Delete EG", EditKind::OtherCommand,
         [=](State& s, GeneratorRandom& r) {
             return RemoveItems(s, RandomListSelection(s, r, kGlows), RowKind::EngineGlowRow) > 0;
         }},
        {"HP Set to Face", EditKind::OtherCommand, PlacementEdit(kHardpoints, PlaceHardpointOnFace)},
        {"HP Set to Vertex", EditKind::OtherCommand, PlacementEdit(kHardpoints, PlaceHardpointOnCorner)},
        {"EG Set to Face", EditKind::OtherCommand, PlacementEdit(kGlows, PlaceEngineGlowOnFace)},
        {"HP type", EditKind::HardpointValue,
         [=](State& s, GeneratorRandom& r) {
             return SetHardpointTypes(s, RandomListSelection(s, r, kHardpoints), r.Below(kHardpointTypeRowCount));
         }},
        {"HP position box", EditKind::HardpointValue,
         [=](State& s, GeneratorRandom& r) {
             const auto value = ParseValue<float>(HostileBoxText(r));
             if (!value) return false;
             EditHardpointPosition(s, RandomListSelection(s, r, kHardpoints), RandomListItem(s, r, kHardpoints),
                                   r.Below(kHardpointTypeRowCount + 1) - 1, RandomAxis(r), *value);
             return true;
         }},
        {"EG position box", EditKind::EngineGlowValue,
         [=](State& s, GeneratorRandom& r) {
             const auto value = ParseValue<float>(HostileBoxText(r));
             if (!value) return false;
             EditEngineGlowPosition(s, RandomListItem(s, r, kGlows), RandomAxis(r), *value);
             return true;
         }},
        {"EG size box", EditKind::EngineGlowValue,
         [=](State& s, GeneratorRandom& r) {
             const auto value = ParseValue<float>(HostileBoxText(r));
             if (!value) return false;
             static const GlowSize kSizes[] = {GlowSize::Width, GlowSize::Height, GlowSize::Length};
             EditEngineGlowSize(s, RandomListSelection(s, r, kGlows), kSizes[r.Below(3)], *value);
             return true;
         }},
        {"EG colour box", EditKind::EngineGlowValue,
         [=](State& s, GeneratorRandom& r) {
             EditEngineGlowColour(s, RandomListSelection(s, r, kGlows),
                                  test::Chance(r, 50) ? GlowColour::Inner : GlowColour::Outer, r.Below(4),
                                  static_cast<uint8_t>(r.Below(256)));
             return true;
         }},
        {"EG swatch", EditKind::EngineGlowValue,
         [=](State& s, GeneratorRandom& r) {
             PaintEngineGlows(s, RandomListSelection(s, r, kGlows),
                              test::Chance(r, 50) ? GlowColour::Inner : GlowColour::Outer, r.Below(0x1000000));
             return true;
         }},
        {"EG turn", EditKind::EngineGlowValue,
         [=](State& s, GeneratorRandom& r) {
             return TurnEngineGlows(s, RandomListSelection(s, r, kGlows),
                                    TurnAnglesOf(RandomDegrees(r), RandomDegrees(r), RandomDegrees(r)));
         }},
        {"EG direction reset", EditKind::EngineGlowValue,
         [=](State& s, GeneratorRandom& r) {
             ResetEngineGlowDirections(s, RandomListSelection(s, r, kGlows));
             return true;
         }},
    };
    return edits;
}

TEST(ItemEditsReopen, EveryEditOfTheItemWindowsSavesWhatOpenReads) {
    const auto& edits = ItemWindowEdits();
    std::vector<int> made(edits.size(), 0);
    std::vector<std::string> firstFault(edits.size());  // per edit, where save, open, save first differed
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        GeneratorRandom rng{seed};
        State state = HostileItemModel(rng);
        ASSERT_EQ(ReopenDifference(state), "") << "model " << seed << " as open made it";
        for (int step = 0; step < 30; ++step) {
            // Now and then a face-list fix (Quad2Tri) before the edit: its bounds
            // pass leaves the face and LOD centres unrounded.
            if (test::Chance(rng, 30)) EndReopenEdit(state, EditKind::FaceListFix);
            const size_t e = static_cast<size_t>(rng.Below(static_cast<int32_t>(edits.size())));
            if (!edits[e].apply(state, rng)) continue;
            EndReopenEdit(state, edits[e].kind);
            ++made[e];
            const std::string difference = ReopenDifference(state);
            if (difference.empty()) continue;
            if (firstFault[e].empty())
                firstFault[e] = "model " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + difference;
            state = OpenedProjectText(SavedProjectText(state));  // go on from a model that saves again as it is
        }
    }
    for (size_t e = 0; e < edits.size(); ++e) {
        SCOPED_TRACE(edits[e].name);
        EXPECT_EQ(firstFault[e], "");
        EXPECT_GT(made[e], 50) << "made too seldom to tell";
    }
}

}  // namespace
}  // namespace mirvak
