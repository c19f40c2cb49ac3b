// Small projects written to disk for the window tests of the project
// commands: a model of a few one-triangle meshes and textures, and its
// folder with the project file and a bitmap for every texture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/project_test_util.h"
#include "core/texture_test_util.h"
#include "model/state.h"
#include "project/project_file.h"
#include "util/file_io.h"

namespace mirvak::small_projects {

// A model of `meshes` one-triangle meshes and `textures` textures; face m
// names texture m % textures.
inline State SmallModel(int meshes, int textures, const std::string& prefix = "t") {
    State model;
    project_test::FillSampleModel(model);
    model.Meshes.resize(1);
    model.MeshNames.resize(1);
    model.Textures.clear();
    for (int t = 0; t < textures; ++t) {
        Texture texture;
        texture.FileName = prefix + std::to_string(t) + ".bmp";
        if (t % 2 == 0) texture.TransparencyEntries.push_back({255, 0, 1, 2, 3});
        if (t % 3 == 0) texture.IlluminationEntries.push_back({12, 4, 5, 6, 7});
        model.Textures.push_back(texture);
    }
    const Mesh first = model.Meshes[0];
    model.Meshes.clear();
    model.MeshNames.clear();
    for (int m = 0; m < meshes; ++m) {
        Mesh mesh = first;
        for (FaceVertex& v : mesh.LODs[0].Faces[0].Vertices) v.Position.X += static_cast<float>(m);
        mesh.LODs[0].Faces[0].TextureNames[0] =
            textures > 0 ? model.Textures[static_cast<size_t>(m % textures)].FileName : std::string(kBlankTexture);
        model.Meshes.push_back(mesh);
        model.MeshNames.push_back("MESH, " + std::to_string(m + 1));
    }
    return model;
}

// Writes a project folder: name/name.kvz (or fileName) and a bitmap for
// every texture. Returns the project file's path.
inline std::string WriteProject(const std::string& folder, const State& model, const std::string& fileName = "") {
    std::filesystem::create_directories(folder);
    for (size_t t = 0; t < model.Textures.size(); ++t)
        EXPECT_EQ(
            WriteFileAtomically(folder, model.Textures[t].FileName, texture_test::SmallBitmap(static_cast<uint8_t>(t))),
            "");
    const std::string name = fileName.empty() ? std::filesystem::path(folder).filename().string() + ".kvz" : fileName;
    const std::string path = folder + "/" + name;
    EXPECT_EQ(WriteProjectFile(model, folder, name), "");
    return path;
}

}  // namespace mirvak::small_projects
