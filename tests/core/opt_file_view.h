// A small reader of built OPT bytes for the writer tests: node headers,
// child tables and payload values by pointer value, with every pointer
// checked to lie inside the file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/state.h"
#include "model_generator.h"
#include "opt/texture_bitmap.h"
#include "util/file_io.h"

namespace mirvak::opt_test {

struct NodeView {
    int64_t Offset = -1;
    int32_t NamePointer = 0, Type = -1, ChildCount = 0, ChildTable = 0, DataCount = 0, Data = 0;
};

class OptFileView {
public:
    explicit OptFileView(const std::vector<uint8_t>& bytes) : b_(bytes) {}

    int64_t Size() const { return static_cast<int64_t>(b_.size()); }
    int32_t I32(int64_t at) const {
        EXPECT_LE(at + 4, Size());
        if (at < 0 || at + 4 > Size()) return 0;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b_[static_cast<size_t>(at) + i]) << (8 * i);
        return static_cast<int32_t>(u);
    }
    float F32(int64_t at) const {
        const int32_t v = I32(at);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    uint8_t Byte(int64_t at) const { return b_.at(static_cast<size_t>(at)); }
    uint16_t Word(int64_t at) const { return static_cast<uint16_t>(Byte(at) | Byte(at + 1) << 8); }
    // A pointer value's offset, by the rule the header's field at 8 gives.
    int64_t At(int32_t pointer) const { return int64_t{pointer} - I32(8) + 8; }

    NodeView Node(int32_t pointer) const {
        NodeView n;
        n.Offset = At(pointer);
        EXPECT_GE(n.Offset, 22);
        EXPECT_LE(n.Offset + 24, Size());
        if (n.Offset < 0 || n.Offset + 24 > Size()) return n;
        n.NamePointer = I32(n.Offset);
        n.Type = I32(n.Offset + 4);
        n.ChildCount = I32(n.Offset + 8);
        n.ChildTable = I32(n.Offset + 12);
        n.DataCount = I32(n.Offset + 16);
        n.Data = I32(n.Offset + 20);
        return n;
    }
    int32_t ChildPointer(const NodeView& n, int k) const { return I32(At(n.ChildTable) + 4 * k); }
    NodeView Child(const NodeView& n, int k) const { return Node(ChildPointer(n, k)); }
    NodeView Mesh(int m) const { return Node(I32(22 + 4 * m)); }
    std::vector<int32_t> ChildTypes(const NodeView& n) const {
        std::vector<int32_t> types;
        for (int k = 0; k < n.ChildCount; ++k) {
            const int32_t p = ChildPointer(n, k);
            types.push_back(p == 0 ? -1 : Node(p).Type);
        }
        return types;
    }
    // The 9-byte name of a texture node or the name a reference carries.
    std::string TextureName(const NodeView& n) const {
        const int64_t at = n.Type == 20 ? At(n.NamePointer) : At(n.Data);
        std::string name;
        for (int i = 0; i < 9; ++i) name.push_back(static_cast<char>(Byte(at + i)));
        return name;
    }

private:
    const std::vector<uint8_t>& b_;
};

// A project folder in the temporary folder with a state pointing at it.
struct TempProject {
    TempProject() {
        folder = MakeTempFolder("mirvak_opt_");
        state.ProjectFolder = folder;
        ApplyStartValues(state, folder);
    }
    ~TempProject() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TempProject(const TempProject&) = delete;
    TempProject& operator=(const TempProject&) = delete;

    // Writes a bitmap and appends its texture record; returns its index.
    int32_t AddTexture(const std::string& name, int32_t w, int32_t h, const std::array<uint8_t, 1024>& palette,
                       std::vector<uint8_t> pixels = {}) {
        if (pixels.empty()) {
            pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 251);
        }
        EXPECT_EQ(WriteFileAtomically(folder, name, EncodeTextureBitmap(w, h, palette, pixels)), "");
        Texture t;
        t.FileName = name;
        state.Textures.push_back(t);
        return state.TextureCount() - 1;
    }

    std::string folder;
    State state;
};

// A palette whose entry i is (blue, green, red) = (i, 255 - i, i / 2).
inline std::array<uint8_t, 1024> RampPalette() {
    std::array<uint8_t, 1024> p{};
    for (int i = 0; i < 256; ++i) {
        p[4 * i] = static_cast<uint8_t>(i);
        p[4 * i + 1] = static_cast<uint8_t>(255 - i);
        p[4 * i + 2] = static_cast<uint8_t>(i / 2);
    }
    return p;
}

inline FaceVertex Corner(float x, float y, float z, float u = 0, float v = 0, Vector3 n = {0, 0, 1}) {
    FaceVertex c;
    c.Position = {x, y, z};
    c.U = u;
    c.V = v;
    c.Normal = n;
    return c;
}

// A triangle (corner 3 = corner 0) with slot 0 named and slots 1 to 3 BLANK.
inline Face Triangle(const FaceVertex& a, const FaceVertex& b, const FaceVertex& c, const std::string& texture) {
    Face f;
    f.Vertices = {a, b, c, a};
    f.TextureNames = {texture, kBlankTexture, kBlankTexture, kBlankTexture};
    return f;
}

inline Face Quad(const FaceVertex& a, const FaceVertex& b, const FaceVertex& c, const FaceVertex& d,
                 const std::string& texture) {
    Face f;
    f.Vertices = {a, b, c, d};
    f.TextureNames = {texture, kBlankTexture, kBlankTexture, kBlankTexture};
    return f;
}

// A mesh with one LOD holding the faces.
inline Mesh OneLodMesh(std::vector<Face> faces) {
    Mesh m;
    MeshLOD lod;
    lod.Faces = std::move(faces);
    m.LODs.push_back(std::move(lod));
    return m;
}

}  // namespace mirvak::opt_test
