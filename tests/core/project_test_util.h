// Shared pieces of the project-file tests: the one-mesh sample project, text
// with CR LF line ends, and whole-folder snapshots.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/state.h"
#include "util/file_io.h"

namespace mirvak::project_test {

// Turns "\n" line ends into "\r\n".
inline std::string Crlf(std::string_view lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    return out;
}

// One mesh (MESH 1, one LOD with one triangle, one engine glow) and one
// texture with one transparency entry.
inline constexpr std::string_view kSampleLf = R"(v1.1
 1 
 1 
MESH 1
 1 
 0 
 1 
 0 
 0 
10, 20, 0
5, 10, 0
0, 0, 0
10, 20, 0
 0 
5, 10, 0
5, 10, 0
0, 0, 32767
0, 32767, 0
32767, 0, 0
LOD 1
 1 
 1000 
FACE 1
0, 0, 0
10, 0, 0
10, 20, 0
0, 0, 0
0, 1
1, 1
1, 0
0, 1
0, 0, 1
0, 0, 1
0, 0, 1
0, 0, 1
0, 0, 1
0, 0, 0
0, 0, 0
default.bmp
BLANK
BLANK
BLANK
EG 1
128, 255, 255, 255
255, 128, 128, 128
5, 10, 0
10, 20, 3
0, 1, 0
0, 0, 1
1, 0, 0
default.bmp
 1 
0, 0, 0
 0 
 255 
 0 
)";

inline std::string SampleText() { return Crlf(kSampleLf); }

// The model of the sample as a reader starting at 1000, 2000, 20000 makes it.
inline void FillSampleModel(State& state) {
    Mesh mesh;
    mesh.Visible = 1;
    mesh.HitzoneSpan = {10, 20, 0};
    mesh.HitzoneCenter = {5, 10, 0};
    mesh.HitzoneMax = {10, 20, 0};
    mesh.TargetPoint = {5, 10, 0};
    mesh.Pivot = {5, 10, 0};
    mesh.RotationAxis = {0, 0, 32767};
    mesh.TranslationAxis = {0, 32767, 0};
    mesh.ScaleAxis = {32767, 0, 0};
    MeshLOD lod;
    lod.PickName = 1001;
    lod.LODDistance = 1000;
    Face face;
    face.PickName = 2001;
    const Vector3 corners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 0, 0}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}};
    for (int c = 0; c < 4; ++c) {
        FaceVertex& v = face.Vertices[c];
        v.PickName = 20001 + c;
        v.Position = corners[c];
        v.U = uv[c][0];
        v.V = uv[c][1];
        v.Normal = {0, 0, 1};
    }
    face.Normal = {0, 0, 1};
    face.TextureNames = {"default.bmp", "BLANK", "BLANK", "BLANK"};
    lod.Faces.push_back(face);
    mesh.LODs.push_back(lod);
    EngineGlow eg;
    eg.InnerColor = {128, 255, 255, 255};
    eg.OuterColor = {255, 128, 128, 128};
    eg.Position = {5, 10, 0};
    eg.Width = 10;
    eg.Height = 20;
    eg.Length = 3;
    eg.Direction2 = {0, 1, 0};
    eg.Direction3 = {0, 0, 1};
    eg.Direction1 = {1, 0, 0};
    mesh.EngineGlows.push_back(eg);
    state.Meshes.push_back(mesh);
    state.MeshNames.push_back("MESH 1");
    Texture texture;
    texture.FileName = "default.bmp";
    texture.TransparencyEntries.push_back({255, 0, 0, 0, 0});
    state.Textures.push_back(texture);
}

// The sample with its one face copied until the mesh has `faces` of them:
// a large model made at once (its project file takes about 460 bytes a
// face).
inline void FillManyFaceModel(State& state, size_t faces) {
    FillSampleModel(state);
    std::vector<Face>& all = state.Meshes[0].LODs[0].Faces;
    all.resize(faces, all[0]);
}

// The lines of a text, without line ends.
inline std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) lf = text.size();
        std::string line(text.substr(start, lf - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = lf + 1;
    }
    return lines;
}

inline std::string JoinCrlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

inline std::string ReadText(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

inline void WriteText(const std::string& path, std::string_view text) {
    const std::filesystem::path file(path);
    WriteFileAtomically(file.parent_path().string(), file.filename().string(), text);
}

// Every file under a folder (relative name -> bytes), subfolders included.
inline std::map<std::string, std::string> FolderSnapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = std::filesystem::relative(it->path(), folder).string();
        files[rel] = it->is_regular_file() ? ReadText(it->path().string()) : std::string("<folder>");
    }
    return files;
}

}  // namespace mirvak::project_test
