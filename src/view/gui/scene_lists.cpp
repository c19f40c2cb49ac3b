/*
 * Keeps the scene's OpenGL display lists between builds in a map keyed by fingerprint, along with
 * each mesh's face fingerprints and the reusable piece names of list 3. A build marks the lists it
 * needs through Find or Make. It then calls FreeUnnamed to delete the unmarked lists of its render
 * mode, and EndBuild to clear the marks and stamp its mode on the lists it used.
 */
#include "view/gui/scene_lists.h"

#include <algorithm>

namespace mirvak {

// The returned reference points into faces_, so a later call that grows it, or KeepMeshes, can
// invalidate it.
const KnownFaces& SceneLists::Faces(size_t m, const std::vector<Face>& faces, int lod, int slot, bool check) {
    if (faces_.size() <= m) faces_.resize(m + 1);
    KnownFaces& known = faces_[m];
    // A fresh entry holds a null pointer and LOD and Slot of -1, so a first call with a slot of 0
    // or more never counts as same.
    const bool same =
        known.Data == faces.data() && known.Count == faces.size() && known.LOD == lod && known.Slot == slot;
    if (same && !check) return known;
    const FaceFingerprints prints = FingerprintFaces(faces, slot);
    // After a forced check on unchanged faces, texture names are recomputed only when the
    // texturing fingerprint differs.
    if (!same || prints.Texturing != known.Prints.Texturing) known.Textures = TextureUseOf(faces, slot);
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

KeptList* SceneLists::Find(uint64_t key) {
    KeptList* kept = Kept(key);
    if (kept) kept->Used = true;
    return kept;
}

KeptList* SceneLists::Make(uint64_t key) {
    const GLuint list = glGenLists(1);
    if (list == 0) return nullptr;
    KeptList& kept = lists_[key];
    kept = {};
    kept.Draw = list;
    kept.Used = true;
    ++made_;
    peak_ = std::max(peak_, lists_.size());
    return &kept;
}

void SceneLists::Discard(uint64_t key) {
    if (auto it = lists_.find(key); it != lists_.end()) {
        Delete(it->second);
        lists_.erase(it);
    }
}

KeptList* SceneLists::Kept(uint64_t key) {
    auto it = lists_.find(key);
    return it == lists_.end() ? nullptr : &it->second;
}

void SceneLists::KeepPick(KeptList& kept, std::unique_ptr<PickProgram> program) {
    kept.Pick = std::move(program);
    ++picksMade_;
}

void SceneLists::Delete(const KeptList& kept) {
    glDeleteLists(kept.Draw, 1);
    for (GLuint list : kept.More) glDeleteLists(list, 1);
}

GLuint SceneLists::PieceName(size_t n) {
    if (n < pieces_.size()) return pieces_[n];
    pieces_.reserve(n + 1);
    const GLuint list = glGenLists(1);
    // A failed name (0) is not stored, so the next call for that index tries again.
    if (list != 0) pieces_.push_back(list);
    return list;
}

void SceneLists::EmptyPieces() {
    paint_.clear();
    for (GLuint piece : pieces_) {
        // Compiling an empty list under each name releases its commands but keeps the name for the
        // next build.
        glNewList(piece, GL_COMPILE);
        glEndList();
    }
}

bool SceneLists::FreeUnnamed(bool textured) {
    bool any = false;
    for (auto it = lists_.begin(); it != lists_.end();) {
        if (Unnamed(it->second, textured)) {
            Delete(it->second);
            it = lists_.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

uint64_t SceneLists::BytesUnnamed(bool textured) const {
    uint64_t bytes = 0;
    for (const auto& [key, kept] : lists_)
        if (Unnamed(kept, textured)) bytes += kept.Bytes;
    return bytes;
}

void SceneLists::ClearUsed() {
    for (auto& [key, kept] : lists_) kept.Used = false;
}

void SceneLists::EndBuild(bool textured) {
    for (auto& [key, kept] : lists_)
        if (kept.Used) {
            // Only the lists this build used take its mode, so the other mode's lists keep their
            // flag and survive FreeUnnamed in this mode.
            kept.Used = false;
            kept.Textured = textured;
        }
}

void SceneLists::Forget() {
    // Drops every record without glDeleteLists, for when the lists' context is already gone.
    lists_.clear();
    paint_.clear();
    pieces_.clear();
    faces_.clear();
    scene_.clear();
}

void SceneLists::Free() {
    for (const auto& [key, kept] : lists_) Delete(kept);
    for (GLuint list : pieces_) glDeleteLists(list, 1);
    Forget();
}

}  // namespace mirvak
