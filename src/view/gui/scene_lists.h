// The display lists of the meshes that list 3 calls, kept from one scene
// build to the next. A list is found by a key: a fingerprint of everything
// its commands depend on (the mesh's faces through their fingerprints,
// scene_fingerprint.h, and the modes, colours, current items and texture
// names that list reads). A build asks for the list of each key it needs,
// compiles the ones missing, and afterwards frees the lists no key of it
// named: the lists of meshes that changed or went. Meshes whose faces are
// alike share one list.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "view/scene_fingerprint.h"

namespace mirvak {

// What the cache knows of one mesh's faces at one LOD.
struct KnownFaces {
    const Face* Data = nullptr;  // where the faces were when fingerprinted
    size_t Count = 0;
    int LOD = -1;
    int Slot = -1;
    FaceFingerprints Prints;
    TextureUse Textures;
};

class SceneLists {
public:
    // The fingerprints and texture names of mesh m's faces (its LOD lod,
    // drawn with flight-group slot slot). check: fingerprint the faces
    // afresh; otherwise only when they moved, changed in number, LOD or slot
    // since they were last fingerprinted. The texture names are worked out
    // again only when the shape fingerprint changed.
    const KnownFaces& Faces(size_t m, const std::vector<Face>& faces, int lod, int slot, bool check);
    // Forgets the faces of the meshes from count on.
    void KeepMeshes(size_t count);

    // The list made for key, marked as used by this build; 0 for none.
    GLuint Find(uint64_t key);
    // A new empty list for key (context current), used by this build; 0
    // when OpenGL has no name left.
    GLuint Make(uint64_t key);
    // Deletes every list that no build named since the last call (context
    // current).
    void FreeUnused();

    // The lists belong to the context of this serial number; a build in
    // another context forgets them (they went with their context).
    bool SameContext(uint64_t serial) const { return serial == context_; }
    void SetContext(uint64_t serial) { context_ = serial; }
    // Forgets every list and every mesh's faces without deleting anything.
    void Forget();
    // Deletes every list (context current) and forgets the meshes' faces.
    void Free();

    size_t ListCount() const { return lists_.size(); }
    // Lists compiled since the cache was made.
    int64_t Made() const { return made_; }

private:
    struct Entry {
        GLuint List = 0;  // never 0
        bool Used = false;
    };
    std::unordered_map<uint64_t, Entry> lists_;
    std::vector<KnownFaces> faces_;
    uint64_t context_ = 0;
    int64_t made_ = 0;
};

}  // namespace mirvak
