#include "view/gui/scene_lists.h"

namespace mirvak {

const KnownFaces& SceneLists::Faces(size_t m, const std::vector<Face>& faces, int lod, int slot, bool check) {
    if (faces_.size() <= m) faces_.resize(m + 1);
    KnownFaces& known = faces_[m];
    const bool same =
        known.Data == faces.data() && known.Count == faces.size() && known.LOD == lod && known.Slot == slot;
    if (same && !check) return known;
    const FaceFingerprints prints = FingerprintFaces(faces, slot);
    if (!same || prints.Shape != known.Prints.Shape) known.Textures = TextureUseOf(faces, slot);
    known.Data = faces.data();
    known.Count = faces.size();
    known.LOD = lod;
    known.Slot = slot;
    known.Prints = prints;
    return known;
}

void SceneLists::KeepMeshes(size_t count) {
    if (faces_.size() > count) faces_.resize(count);
}

GLuint SceneLists::Find(uint64_t key) {
    auto it = lists_.find(key);
    if (it == lists_.end()) return 0;
    it->second.Used = true;
    return it->second.List;
}

GLuint SceneLists::Make(uint64_t key) {
    const GLuint list = glGenLists(1);
    if (list == 0) return 0;
    lists_[key] = {list, true};
    ++made_;
    return list;
}

void SceneLists::FreeUnused() {
    for (auto it = lists_.begin(); it != lists_.end();) {
        if (!it->second.Used) {
            glDeleteLists(it->second.List, 1);
            it = lists_.erase(it);
        } else {
            it->second.Used = false;
            ++it;
        }
    }
}

void SceneLists::Forget() {
    lists_.clear();
    faces_.clear();
}

void SceneLists::Free() {
    for (const auto& [key, entry] : lists_) glDeleteLists(entry.List, 1);
    Forget();
}

}  // namespace mirvak
