// A model as a command leaves it, for the tests that a command changes the
// model (and the project folder) whole or not at all, whichever of its
// allocations fails (all_or_nothing.h, the window tests' runs): the
// records, their names, the texture records with their pictures' sizes,
// palettes and pixels, the pick counters and the unsaved mark; and the
// files under a folder, with the means to put them back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/project_test_util.h"
#include "model/bitmap.h"
#include "model/pick_counters.h"
#include "model/state.h"
#include "util/file_io.h"

namespace mirvak::model_snapshot {

// A texture record with its picture taken by what it holds, not by where
// it is held: a picture read again the same is the same picture. The view's
// texture names are left out too: they are the window's uploads, which
// every open and paint gives anew (the core never writes them).
struct TextureSnapshot {
    Texture Record;  // every member but the picture and the view's names
    bool HasPicture = false;
    int32_t Width = 0, Height = 0;
    std::array<uint8_t, 1024> Palette{};
    std::vector<uint8_t> Pixels;
    friend bool operator==(const TextureSnapshot&, const TextureSnapshot&) = default;
};

// Everything of the model a command may change.
struct ModelSnapshot {
    std::vector<Mesh> Meshes;
    std::vector<std::string> MeshNames;
    std::vector<TextureSnapshot> Textures;
    PickCounters Counters;
    int16_t Changed = 0;
    friend bool operator==(const ModelSnapshot&, const ModelSnapshot&) = default;
};

inline ModelSnapshot SnapshotOf(const State& state) {
    ModelSnapshot s;
    s.Meshes = state.Meshes;
    s.MeshNames = state.MeshNames;
    for (const Texture& texture : state.Textures) {
        TextureSnapshot& t = s.Textures.emplace_back();
        t.Record = texture;
        t.Record.Picture = nullptr;
        t.Record.KeyedViewTexture = t.Record.PlainViewTexture = 0;
        t.HasPicture = texture.Picture != nullptr;
        if (texture.Picture) {
            t.Width = texture.Picture->Width;
            t.Height = texture.Picture->Height;
            t.Palette = texture.Picture->Palette;
            t.Pixels = texture.Picture->Pixels;
        }
    }
    s.Counters = PickCounters::Of(state);
    s.Changed = state.ModelChanged;
    return s;
}

// The files under a folder (FolderSnapshot) put back as they were: the
// files that are not in files removed, the others written.
inline void RestoreFolder(const std::string& folder, const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : project_test::FolderSnapshot(folder))
        if (!files.count(name)) std::filesystem::remove_all(std::filesystem::path(folder) / name);
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        if (bytes == "<folder>") {
            std::filesystem::create_directories(path);
        } else if (project_test::ReadText(path.string()) != bytes) {
            ASSERT_EQ(WriteFileAtomically(path.parent_path().string(), path.filename().string(), bytes), "");
        }
    }
}

// What a command leaves, checked after each of its runs: the model and the
// folder both as before, or both as after (its run without a failure).
struct Outcome {
    ModelSnapshot Model;
    std::map<std::string, std::string> Files;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

}  // namespace mirvak::model_snapshot
