// OPT files put together byte by byte for the reader tests, node by node as
// the games lay them out (XWA style: the mesh's lists as children of its top
// node, the LOD group behind a geometry group of entries 0, 0, 0 and the LOD
// group), without any of the program's own writers. Each node is appended
// after the nodes it points at; pointer values are offsets + 100.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/records.h"

namespace mirvak::opt_hand_built {

class HandBuiltOpt {
public:
    explicit HandBuiltOpt(int32_t meshCount) : meshes_(meshCount) {
        I32(-5);  // XWA
        I32(0);   // length, set by Bytes()
        I32(108);
        bytes_.push_back(2);
        bytes_.push_back(0);
        I32(meshCount);
        I32(122);
        for (int32_t i = 0; i < meshCount; ++i) I32(0);
    }

    // The pointer value of the next byte.
    int32_t Here() const { return static_cast<int32_t>(bytes_.size()) + 100; }

    // A node whose child table follows its header.
    int32_t Group(int32_t type, const std::vector<int32_t>& children, int32_t dataCount = 1) {
        const int32_t at = Header(0, type, static_cast<int32_t>(children.size()), Here() + 24, dataCount, 0);
        for (const int32_t child : children) I32(child);
        return at;
    }

    int32_t VertexList(const std::vector<Vector3>& vertices) { return List(3, vertices); }
    int32_t NormalList(const std::vector<Vector3>& normals) { return List(11, normals); }
    int32_t TexCoordList(const std::vector<std::array<float, 2>>& uv) {
        const int32_t at = Header(0, 13, 0, 0, static_cast<int32_t>(uv.size()), Here() + 24);
        for (const auto& p : uv) {
            F32(p[0]);
            F32(p[1]);
        }
        return at;
    }

    // A face data node: per face its four vertex indices (-1 last for a
    // triangle), which serve as its texture-coordinate and normal indices
    // too; face normals (0, 0, 1) and software vectors (1, 0, 0), (0, 1, 0).
    int32_t Faces(const std::vector<std::array<int32_t, 4>>& corners) {
        const auto n = static_cast<int32_t>(corners.size());
        const int32_t at = Header(0, 1, 0, 0, n, Here() + 24);
        I32(3 * n);  // edge count
        for (const auto& c : corners) {
            for (int k = 0; k < 4; ++k) I32(c[k]);  // vertices
            for (int k = 0; k < 4; ++k) I32(0);     // edges
            for (int k = 0; k < 4; ++k) I32(c[k]);  // texture coordinates
            for (int k = 0; k < 4; ++k) I32(c[k]);  // normals
        }
        for (int32_t f = 0; f < n; ++f) Vec({0, 0, 1});
        for (int32_t f = 0; f < n; ++f) {
            Vec({1, 0, 0});
            Vec({0, 1, 0});
        }
        return at;
    }

    // Sixteen palettes of 256 RGB565 words; palette 8 (the one the reader
    // takes) has entry i = i x 0x0101 + shade.
    int32_t Palettes(uint16_t shade) {
        const int32_t at = Here();
        for (int p = 0; p < 16; ++p)
            for (int i = 0; i < 256; ++i) {
                const auto word = static_cast<uint16_t>(p == 7 ? i * 0x0101 + shade : 0x1234);
                bytes_.push_back(static_cast<uint8_t>(word));
                bytes_.push_back(static_cast<uint8_t>(word >> 8));
            }
        return at;
    }

    // A texture stored in full, without alpha: the 9-byte name, then its
    // data: palette pointer, 0, level-0 size, level total, width, height and
    // the level-0 pixels (the smaller levels are not read and left out).
    int32_t Texture(const std::string& name, int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
                    int32_t palettes) {
        const int32_t at = Header(Here() + 24, 20, 0, 0, 7, Here() + 33);
        Name(name, 9);
        I32(palettes);
        I32(0);
        I32(width * height);
        I32(width * height);
        I32(width);
        I32(height);
        bytes_.insert(bytes_.end(), pixels.begin(), pixels.end());
        return at;
    }

    // A use of a texture stored in full elsewhere, by its name.
    int32_t TextureReference(const std::string& name) {
        const int32_t at = Header(0, 7, 0, 0, 1, Here() + 24);
        Name(name, 9);
        return at;
    }

    // A LOD group: its face groups, and a distance value per LOD (behind its
    // child table).
    int32_t Lods(const std::vector<int32_t>& faceGroups, const std::vector<float>& distances) {
        const auto n = static_cast<int32_t>(faceGroups.size());
        const int32_t at = Header(0, 21, n, Here() + 24, n, Here() + 24 + 4 * n);
        for (const int32_t group : faceGroups) I32(group);
        for (const float d : distances) F32(d);
        return at;
    }

    int32_t Hardpoint(int32_t type, const Vector3& position) {
        const int32_t at = Header(0, 22, 0, 0, 1, Here() + 24);
        I32(type);
        Vec(position);
        return at;
    }

    int32_t Transform(const Vector3& pivot, const Vector3& rotation, const Vector3& translation, const Vector3& scale) {
        const int32_t at = Header(0, 23, 0, 0, 1, Here() + 24);
        for (const Vector3& v : {pivot, rotation, translation, scale}) Vec(v);
        return at;
    }

    // Mesh i's top node: its lists, the other children given, and the
    // geometry group that leads to the LOD group. i is a slot of the mesh
    // table the file was made with: a test that names another fails, as
    // its pointer would land on the nodes after the table.
    void Mesh(int32_t i, int32_t vertices, int32_t texCoords, int32_t normals, int32_t lods,
              const std::vector<int32_t>& others = {}) {
        if (i < 0 || i >= meshes_) {
            ADD_FAILURE() << "mesh " << i << " of a file made with " << meshes_ << " meshes";
            return;
        }
        const int32_t geometry = Header(0, 0, 4, Here() + 24, 1, 0);
        I32(0);
        I32(0);
        I32(0);
        I32(lods);
        std::vector<int32_t> children = {vertices, texCoords, normals};
        children.insert(children.end(), others.begin(), others.end());
        children.push_back(geometry);
        const int32_t top = Group(0, children);
        Set32(22 + 4 * i, top);
    }

    std::vector<uint8_t> Bytes() {
        Set32(4, static_cast<int32_t>(bytes_.size()) - 8);
        return bytes_;
    }

private:
    void I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void F32(float v) {
        int32_t i;
        std::memcpy(&i, &v, 4);
        I32(i);
    }
    void Vec(const Vector3& v) {
        F32(v.X);
        F32(v.Y);
        F32(v.Z);
    }
    void Set32(size_t at, int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(u >> (8 * i));
    }
    void Name(const std::string& name, size_t length) {
        for (size_t i = 0; i < length; ++i) bytes_.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }
    int32_t Header(int32_t name, int32_t type, int32_t childCount, int32_t childTable, int32_t dataCount,
                   int32_t data) {
        const int32_t at = Here();
        for (const int32_t v : {name, type, childCount, childCount > 0 ? childTable : 0, dataCount, data}) I32(v);
        return at;
    }
    int32_t List(int32_t type, const std::vector<Vector3>& entries) {
        const int32_t at = Header(0, type, 0, 0, static_cast<int32_t>(entries.size()), Here() + 24);
        for (const Vector3& v : entries) Vec(v);
        return at;
    }

    int32_t meshes_;
    std::vector<uint8_t> bytes_;
};

}  // namespace mirvak::opt_hand_built
