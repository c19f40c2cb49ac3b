/*
 * Reduces a list of faces to 64-bit fingerprints and a summary of the texture names they draw
 * with. Each Fingerprinter takes words two at a time. Value finishes a copy, so a fingerprinter
 * can go on taking words after it is read. FingerprintFaces feeds six separate fingerprinters, one
 * per kind of field, so a change touches only the fingerprints of the fields it changes.
 */
#include "view/scene_fingerprint.h"

#include <algorithm>

namespace mirvak {

void Fingerprinter::Add(std::string_view text) {
    // The length goes in first, so a text ending in zero bytes differs from a shorter one padded
    // with zeros.
    Add(static_cast<uint64_t>(text.size()));
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        Add(word);
    }
    if (at < text.size()) {
        uint64_t word = 0;
        // The tail is zero-padded: "abc" adds the length 3, then one word holding a, b, c and five
        // zero bytes.
        std::memcpy(&word, text.data() + at, text.size() - at);
        Add(word);
    }
}

uint64_t Fingerprinter::Value() const {
    Fingerprinter end = *this;
    // A word still held with no partner is folded with a fixed constant.
    if (end.pending_) end.Fold(end.held_, 0x2D358DCCAA6C78A5ull);
    // The block count goes in last, with 1 or 2 marking whether a word was left over, so inputs of
    // different lengths finish differently.
    end.Fold(end.blocks_, pending_ ? 1 : 2);
    return end.state_;
}

const std::string& DrawingTextureName(const Face& face, int slot) {
    // The slot is used only when FlightGroupsOn holds for the face; otherwise slot 0 is used.
    return face.TextureNames[static_cast<size_t>(FlightGroupsOn(face) ? slot : 0)];
}

FaceFingerprints FingerprintFaces(const std::vector<Face>& faces, int slot) {
    Fingerprinter shape, texturing, normals, names, centres, corners;
    for (const Face& face : faces) {
        const auto& v = face.Vertices;
        for (const FaceVertex& corner : v) {
            shape.Add(corner.Position.X, corner.Position.Y);
            shape.Add(corner.Position.Z, 0.0f);
            texturing.Add(corner.U, corner.V);
            corners.Add(static_cast<uint32_t>(corner.PickName), static_cast<uint32_t>(corner.Selected));
            corners.Add(corner.Normal, 0.0f);
        }
        texturing.Add(DrawingTextureName(face, slot));
        normals.Add(face.Normal, 0.0f);
        names.Add(static_cast<uint32_t>(face.PickName), static_cast<uint32_t>(face.Selected));
        centres.Add(face.Center, face.SoftwareVector1.X);
        centres.Add(face.SoftwareVector1.Y, face.SoftwareVector1.Z);
        centres.Add(face.SoftwareVector2, 0.0f);
    }
    const uint64_t count = faces.size();
    FaceFingerprints prints;
    for (auto [print, into] : {std::pair{&shape, &prints.Shape}, {&texturing, &prints.Texturing},
                               {&normals, &prints.Normals}, {&names, &prints.Names}, {&centres, &prints.Centres},
                               {&corners, &prints.Corners}}) {
        // Every fingerprint also takes the face count.
        print->Add(count);
        *into = print->Value();
    }
    return prints;
}

TextureUse TextureUseOf(const std::vector<Face>& faces, int slot) {
    TextureUse use;
    if (faces.empty()) return use;
    use.First = DrawingTextureName(faces.front(), slot);
    // From the last face backwards: each name the first time it is met.
    const std::string* previous = nullptr;
    for (auto face = faces.rbegin(); face != faces.rend(); ++face) {
        const std::string& name = DrawingTextureName(*face, slot);
        // A run of faces with the same name is skipped cheaply before the linear search.
        // `previous` points into `faces`, which outlives the loop.
        if (previous && *previous == name) continue;
        previous = &name;
        if (std::find(use.ByLastUse.begin(), use.ByLastUse.end(), name) == use.ByLastUse.end())
            use.ByLastUse.push_back(name);
    }
    return use;
}

}  // namespace mirvak
