// Small models for the geometry editing tests: unit quads and triangles at
// chosen places, meshes with one or two LODs, names and textures.
#pragma once

#include <string>
#include <vector>

#include "model/state.h"

namespace mirvak::geometry_test {

// A unit quad in the XY plane with its lower left corner at (x, y, z),
// normal (0, 0, 1), texture tex in slot 0.
inline Face Quad(float x, float y = 0, float z = 0, const std::string& tex = kBlankTexture) {
    Face face;
    const Vector3 corners[4] = {{x, y, z}, {x + 1, y, z}, {x + 1, y + 1, z}, {x, y + 1, z}};
    for (size_t c = 0; c < 4; ++c) {
        face.Vertices[c].Position = corners[c];
        face.Vertices[c].Normal = {0, 0, 1};
    }
    face.Normal = {0, 0, 1};
    face.TextureNames = {tex, kBlankTexture, kBlankTexture, kBlankTexture};
    return face;
}

// The quad with corner 3 on corner 0.
inline Face Triangle(float x, float y = 0, float z = 0, const std::string& tex = kBlankTexture) {
    Face face = Quad(x, y, z, tex);
    face.Vertices[3] = face.Vertices[0];
    return face;
}

inline MeshLOD Level(std::vector<Face> faces, int16_t selected = kFalse) {
    MeshLOD level;
    level.Selected = selected;
    level.LODDistance = 1000;
    level.Faces = std::move(faces);
    return level;
}

inline Mesh MeshOf(std::vector<MeshLOD> levels) {
    Mesh mesh;
    mesh.LODs = std::move(levels);
    return mesh;
}

inline void AddMesh(State& state, const std::string& name, Mesh mesh) {
    state.Meshes.push_back(std::move(mesh));
    state.MeshNames.push_back(name);
}

inline void AddTextures(State& state, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        Texture texture;
        texture.FileName = name;
        state.Textures.push_back(texture);
    }
}

inline std::vector<std::string> TextureNames(const State& state) {
    std::vector<std::string> names;
    for (const Texture& texture : state.Textures) names.push_back(texture.FileName);
    return names;
}

template <class S>
auto& FaceOf(S& state, int m, int lod, int f) {
    return state.Meshes[static_cast<size_t>(m)].LODs[static_cast<size_t>(lod)].Faces[static_cast<size_t>(f)];
}

}  // namespace mirvak::geometry_test
