// What the view's display lists of one mesh draw from the faces of one LOD,
// reduced to 64-bit fingerprints, so the scene builder can tell whether a
// mesh's cached lists still show its faces without keeping a copy of them.
// Each fingerprint covers exactly the fields one kind of list reads; the
// derived boxes (BoundsMin, BoundsMax) are read by no list and left out.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace mirvak {

// A streaming 64-bit hash of words: two words at a time folded through a
// 64 x 64 -> 128-bit product. Equal inputs give equal values; any other input
// gives the same value with a chance of about 2^-64.
class Fingerprinter {
public:
    void Add(uint64_t word) {
        if (!pending_) {
            held_ = word;
            pending_ = true;
            return;
        }
        Fold(held_, word);
        pending_ = false;
    }
    void Add(uint32_t low, uint32_t high) { Add(static_cast<uint64_t>(low) | static_cast<uint64_t>(high) << 32); }
    void Add(float low, float high) { Add(Bits(low), Bits(high)); }
    void Add(const Vector3& v, float w) {
        Add(v.X, v.Y);
        Add(v.Z, w);
    }
    void AddDouble(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    // The length and the bytes: no two different texts give the same words.
    void Add(std::string_view text);

    uint64_t Value() const;

    static uint32_t Bits(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

private:
    void Fold(uint64_t a, uint64_t b) {
        const unsigned __int128 product =
            static_cast<unsigned __int128>(a ^ state_ ^ 0xA0761D6478BD642Full) * (b ^ 0xE7037ED1A0B428DBull);
        state_ = static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
        ++blocks_;
    }

    uint64_t state_ = 0x8EBC6AF09C88C6E3ull;
    uint64_t held_ = 0;
    uint64_t blocks_ = 0;
    bool pending_ = false;
};

// The texture name a face is drawn with: the name of the flight-group slot
// (0..3) when slots 1, 2 and 3 all hold a name other than "BLANK", else the
// name of slot 0.
const std::string& DrawingTextureName(const Face& face, int slot);

struct FaceFingerprints {
    // Per face: every corner's position (all a wire-mode face draws).
    uint64_t Shape = 0;
    // Per face: every corner's texture coordinates and the drawing texture
    // name (texture mode).
    uint64_t Texturing = 0;
    // Per face: the face normal (the textured orientation test, the face
    // level's normal lines).
    uint64_t Normals = 0;
    // Per face: the selection name and flag.
    uint64_t Names = 0;
    // Per face: the centre and both software vectors (the face level's
    // marks).
    uint64_t Centres = 0;
    // Per face: every corner's selection name, flag and normal (the vertex
    // level's marks).
    uint64_t Corners = 0;

    friend bool operator==(const FaceFingerprints&, const FaceFingerprints&) = default;
};

// The fingerprints of faces drawn with flight-group slot slot; each also
// covers the number of faces.
FaceFingerprints FingerprintFaces(const std::vector<Face>& faces, int slot);

// The drawing texture names of a list of faces (slot as above), each once.
struct TextureUse {
    // The names ordered by their last face, the name of the last face first.
    std::vector<std::string> ByLastUse;
    // The name of the first face; none for no faces.
    std::optional<std::string> First;
};
TextureUse TextureUseOf(const std::vector<Face>& faces, int slot);

}  // namespace mirvak
