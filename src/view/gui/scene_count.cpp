// The keys of the lists a build calls, each of everything its list draws
// from, and the count of what a build needs (view/scene_need.h): the lists
// it would compile and let go of, named before it as the build names them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/current_item.h"
#include "model/records.h"
#include "model/state.h"
#include "model/view_lists.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/scene_inputs.h"
#include "view/gui/scene_lists.h"
#include "view/gui/scene_parts.h"
#include "view/scene_fingerprint.h"
#include "view/scene_need.h"

namespace mirvak::scene_detail {

namespace {

void AddColour(Fingerprinter& key, const ColorTriple& c) {
    key.Add(static_cast<uint32_t>(c.R) | static_cast<uint32_t>(c.G) << 16, static_cast<uint32_t>(c.B));
}

// What the keys of one mesh's lists share: which list (1 and 2 the passes,
// 3 the marks), the LOD, the modes and the corners' places; for the faces
// in texture mode also their texture coordinates, texture names and normals
// (the orientation test), which a face drawn as lines without texturing
// does not show.
Fingerprinter KeyStart(const SceneInputs& in, uint32_t list, const KnownFaces& faces) {
    Fingerprinter key;
    key.Add(list, static_cast<uint32_t>(in.lod));
    const uint32_t level = in.meshLevel ? 1 : in.faceLevel ? 2 : in.vertexLevel ? 3 : 0;
    key.Add(level, in.textured ? 1u : 0u);
    key.Add(faces.Prints.Shape);
    if (in.textured && list != 3) {
        key.Add(faces.Prints.Texturing);
        key.Add(faces.Prints.Normals);
    }
    return key;
}

// The key of a first-pass list: the faces' selection names and flags, the
// current face and the selection colours at the face level; whether the mesh
// is drawn; in texture mode the keyed view texture of each texture name.
uint64_t FirstPassKey(const SceneInputs& in, size_t m, const KnownFaces& faces, bool drawn,
                      const std::vector<int32_t>& records) {
    Fingerprinter key = KeyStart(in, 1, faces);
    key.Add(drawn ? 1u : 0u, 0u);
    if (in.faceLevel) {
        key.Add(faces.Prints.Names);
        key.Add(static_cast<uint32_t>(in.currentFace.Mesh == static_cast<int>(m) ? in.currentFace.Item : -1), 0u);
        AddColour(key, in.primary);
        AddColour(key, in.secondary);
    }
    if (in.textured)
        for (int32_t t : records) key.Add(static_cast<uint32_t>(TextureGLName(in, t, 1)), 0u);
    return key.Value();
}

// The key of a second-pass list: whether the mesh is drawn; the plain view
// texture of each texture name and the opacity its faces draw with; and the
// opacity of the texture remembered from the meshes before when the first
// face's name matches no record.
uint64_t SecondPassKey(const SceneInputs& in, const KnownFaces& faces, bool drawn, const std::vector<int32_t>& records,
                       int32_t entry) {
    Fingerprinter key = KeyStart(in, 2, faces);
    key.Add(drawn ? 1u : 0u, 0u);
    for (int32_t t : records)
        key.Add(static_cast<uint32_t>(TextureGLName(in, t, 2)),
                t < 0 ? 0xFFFFFFFFu : Fingerprinter::Bits(PreviewOpacity(in, t)));
    if (faces.Textures.First && TextureRecordOf(in, *faces.Textures.First) < 0)
        key.Add(Fingerprinter::Bits(PreviewOpacity(in, entry)), 1u);
    return key.Value();
}

// The key of the selection marks of a selected mesh: the faces' selection
// names and flags; at the face level their centres and software vectors,
// and their normals when shown; at the vertex level the corners' names,
// flags and normals; the current face or corner, the normals and
// software-vector switches and lengths, and the colours of the marks.
uint64_t MarksKey(const SceneInputs& in, size_t m, const KnownFaces& faces) {
    const State& s = in.s;
    Fingerprinter key = KeyStart(in, 3, faces);
    key.Add(faces.Prints.Names);
    if (in.faceLevel) {
        key.Add(faces.Prints.Centres);
        if (in.showNormals) key.Add(faces.Prints.Normals);
    } else {
        key.Add(faces.Prints.Corners);
    }
    const bool currentFace = in.faceLevel && in.currentFace.Mesh == static_cast<int>(m);
    const bool currentCorner = in.vertexLevel && in.currentVertex.Mesh == static_cast<int>(m);
    key.Add(static_cast<uint32_t>(currentFace ? in.currentFace.Item : -1),
            static_cast<uint32_t>(currentCorner ? in.currentVertex.Item : -1));
    key.Add(static_cast<uint32_t>(currentCorner ? in.currentVertex.Corner : -1),
            (in.showNormals ? 1u : 0u) | (in.softwareVectors ? 2u : 0u));
    key.AddDouble(s.NormalLength);
    AddColour(key, in.primaryWire);
    AddColour(key, in.secondaryWire);
    AddColour(key, s.Colors[NormalColor]);
    AddColour(key, s.Colors[SoftVector1Color]);
    AddColour(key, s.Colors[SoftVector2Color]);
    return key.Value();
}

}  // namespace

// The key of every list the build of in calls, the kept ones marked as used
// (SceneLists::Find). check: fingerprint every mesh's faces afresh.
NamedLists NameMeshLists(SceneLists& cache, const SceneInputs& in, bool check) {
    const size_t meshes = in.s.Meshes.size();
    NamedLists named;
    named.keys.resize(meshes);
    cache.KeepMeshes(meshes);
    const auto name = [&](size_t m, int list, uint64_t key) {
        std::optional<uint64_t>& slot = list == 2 ? named.keys[m].Marks : named.keys[m].Pass[list];
        slot = key;
        if (!cache.Find(key)) named.missing.push_back({m, list});
    };
    int32_t remembered = 0;
    std::vector<int32_t> records;
    for (size_t m = 0; m < meshes; ++m) {
        const MeshLOD* level = LodOf(in, m);
        if (!level) continue;
        const KnownFaces& faces = cache.Faces(m, level->Faces, in.lod, in.slot, check);
        const bool drawn = Drawn(in, m);
        records.clear();
        for (const std::string& texture : faces.Textures.ByLastUse) records.push_back(TextureRecordOf(in, texture));

        MeshListKeys& mesh = named.keys[m];
        if (in.passes >= 1) name(m, 0, FirstPassKey(in, m, faces, drawn, records));
        if (in.passes >= 2) {
            mesh.Carried = remembered;
            name(m, 1, SecondPassKey(in, faces, drawn, records, remembered));
            // The record of the last face that names one, else the one
            // carried in.
            for (int32_t t : records)
                if (t >= 0) {
                    remembered = t;
                    break;
                }
        }
        if ((in.faceLevel || in.vertexLevel) && level->Selected == -1) name(m, 2, MarksKey(in, m, faces));
    }
    return named;
}

// Counts what list `list` of mesh m holds once compiled (view/scene_need.h).
void CountList(SceneCounts& counts, const SceneInputs& in, size_t m, int list) {
    const std::vector<Face>& faces = LodOf(in, m)->Faces;
    if (list == 2)
        CountMarkList(counts, faces, in.faceLevel, in.textured, in.showNormals);
    else
        CountFaceList(counts, faces, Drawn(in, m), in.textured);
}

namespace {

// Counts every list a scene of those keys calls, kept or not, each mesh's
// (meshes alike share a list, and each calls it).
void CountCalledLists(SceneCounts& counts, const SceneInputs& in, const std::vector<MeshListKeys>& keys) {
    for (size_t m = 0; m < keys.size() && m < in.s.Meshes.size(); ++m) {
        if (!LodOf(in, m)) continue;
        for (int list = 0; list < 2; ++list)
            if (keys[m].Pass[list]) CountList(counts, in, m, list);
        if (keys[m].Marks) CountList(counts, in, m, 2);
    }
}

}  // namespace

}  // namespace mirvak::scene_detail

namespace mirvak {

SceneInputs CXXX::GatherInputs(ViewControl& view, const std::optional<CurrentGeometry>& current) {
    SceneInputs in = host_.GatherSceneInputs(view);
    if (current) {
        in.currentMesh = current->Mesh.Mesh;
        in.currentFace = current->Face;
        in.currentVertex = current->Corner;
    }
    return in;
}

uint64_t CXXX::SceneNeed(const ViewModes& modes, const std::optional<CurrentGeometry>& current,
                         const std::vector<int32_t>& redrawn, bool moved) {
    using namespace scene_detail;
    ViewControl& view = View();
    // The whole build, and the first build in a context, compile every list,
    // and no frame drew any of them before.
    const bool kept = !WholeModelBuild && lists_->SameContext(view.ContextSerial());
    // The modes counted stand in the state while the inputs are gathered
    // and the lists named, and the state's own are put back whatever ends
    // the count.
    struct PutBack {
        State& state;
        ViewModes modes;
        ~PutBack() { modes.SetIn(state); }
    } putBack{state_, ViewModes::Of(state_)};
    modes.SetIn(state_);
    const SceneInputs in = GatherInputs(view, current);
    SceneCounts counts;
    SceneLists none;
    SceneLists& cache = kept ? *lists_ : none;
    struct ClearUsed {
        SceneLists& cache;
        ~ClearUsed() { cache.ClearUsed(); }
    } clearUsed{cache};
    const NamedLists named = NameMeshLists(cache, in, true);
    for (const MissingList& list : named.missing) CountList(counts, in, list.mesh, list.list);
    // The lists of the meshes the change will redraw are compiled anew in
    // place of those named now. The build lets the old ones go before it
    // compiles (PrepareMeshLists). What the lists it lets go of held is no
    // room (view/scene_need.h), but for one case: a list of the same faces moved holds
    // as much as the one it replaces, in pieces of the same sizes, which
    // take the memory the old one let go of (a move of every mesh of the
    // generated model of 100,000 faces, 50 lists of 10.7 MB compiled anew,
    // grew the process by 0.04 MB): each such list's is counted as let go
    // of, where the faces only move. Else (a texture assigned) the old
    // lists' memory is no room: lists of other pieces do not fit in the old
    // ones' (a level's lists in place of another's, of the same faces and
    // more, grew the process by their whole size); nor is a list a mesh the
    // change leaves calls too, which stays.
    std::vector<bool> redraws(named.keys.size(), false);
    for (const int32_t mesh : redrawn)
        if (mesh >= 0 && static_cast<size_t>(mesh) < redraws.size()) redraws[static_cast<size_t>(mesh)] = true;
    const auto listsOf = [](const MeshListKeys& keys) {
        return std::array<std::optional<uint64_t>, 3>{keys.Pass[0], keys.Pass[1], keys.Marks};
    };
    std::vector<uint64_t> stays;
    for (size_t m = 0; m < named.keys.size(); ++m)
        if (!redraws[m])
            for (const std::optional<uint64_t>& key : listsOf(named.keys[m]))
                if (key) stays.push_back(*key);
    std::sort(stays.begin(), stays.end());
    std::vector<uint64_t> replaced;
    uint64_t replacedBytes = 0;
    for (size_t m = 0; m < named.keys.size(); ++m) {
        if (!redraws[m] || !LodOf(in, m)) continue;
        const auto lists = listsOf(named.keys[m]);
        for (int list = 0; list < 3; ++list) {
            const KeptList* kept = lists[list] ? cache.Kept(*lists[list]) : nullptr;
            if (!kept) continue;
            SceneCounts one;
            CountList(one, in, m, list);
            CountList(counts, in, m, list);
            const uint64_t key = *lists[list];
            if (!moved || kept->Textured != in.textured || SceneListBytes(one) != kept->Bytes ||
                std::binary_search(stays.begin(), stays.end(), key) ||
                std::find(replaced.begin(), replaced.end(), key) != replaced.end())
                continue;
            replaced.push_back(key);
            // A list drawn textured holds some of its own beside what the
            // old one let go of.
            const auto beside = static_cast<uint64_t>(in.textured ? MovedListBytesTextured() : 0);
            replacedBytes += kept->Bytes - std::min(kept->Bytes, beside);
        }
    }
    counts.ReplacedBytes = replacedBytes;
    counts.LetGoBytes = cache.BytesUnnamed(in.textured);
    // The first paint draws every list the scene calls (meshes alike share
    // a list, and each calls it), counted at its most: whatever the frame
    // before left the driver holding, each batch may go to a new place.
    SceneCounts painted;
    CountCalledLists(painted, in, named.keys);
    counts.Paint = PaintOf(painted);
    lastNeed_ = SceneBuildBytes(counts);
    return lastNeed_;
}

CXXX::KeptListsUse CXXX::UseOfKeptLists(bool checkFaces, const std::optional<CurrentGeometry>& current) {
    using namespace scene_detail;
    ViewControl& view = View();
    if (WholeModelBuild || !lists_->SameContext(view.ContextSerial())) return {.Compiles = true, .LetsGo = true};
    const SceneInputs in = GatherInputs(view, current);
    struct ClearUsed {
        SceneLists& cache;
        ~ClearUsed() { cache.ClearUsed(); }
    } clearUsed{*lists_};
    const bool compiles = !NameMeshLists(*lists_, in, checkFaces).missing.empty();
    return {.Compiles = compiles, .LetsGo = lists_->BytesUnnamed(in.textured) != 0};
}

bool CXXX::SceneCompilesNoList(const std::optional<CurrentGeometry>& current) {
    if (leftToNextBuild_) return false;
    const KeptListsUse use = UseOfKeptLists(true, current);
    return !use.Compiles && !use.LetsGo;
}

void CXXX::SceneChangedWithoutBuild() {
    if (!leftToNextBuild_ && UseOfKeptLists(false).Compiles) leftToNextBuild_ = true;
}

bool CXXX::ListsLeftToNextBuild() { return leftToNextBuild_ || !lists_->SameContext(View().ContextSerial()); }

}  // namespace mirvak
