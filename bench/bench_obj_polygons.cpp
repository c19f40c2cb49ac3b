// The OBJ reader on big concave polygons: star-shaped polygons (corners
// alternately on an outer and an inner circle, each polygon in a tilted
// plane of its own) written as one "f" line each, against the very faces
// their split gives written as triangles over the same "v" lines. The
// difference is what splitting the polygons costs. Arguments: the polygons
// and the corners of each; 100 of 8,000 corners, and one of 800,000 (a
// twentieth of the corners in a smoke run, bench_size.h).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <map>
#include <utility>

#include "bench_size.h"
#include "tools/obj_reader.h"
#include "tools/polygon_split.h"

namespace mirvak {
namespace {

void PutNumber(std::string& text, auto value) {
    char buf[32];
    text.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
}

// The two texts of polygons stars of corners corners each, and the faces
// the triangles' text holds.
struct StarTexts {
    std::string Polygons, Triangles;
    int64_t Faces = 0;
};

StarTexts MakeStarTexts(int stars, int corners) {
    StarTexts texts;
    std::string vertices = "g stars\n", polygonFaces, triangleFaces;
    std::vector<Vector3> star(static_cast<size_t>(corners));
    PolygonSplitter splitter;
    for (int s = 0; s < stars; ++s) {
        const float cx = static_cast<float>(s % 10) * 25, cy = static_cast<float>(s / 10) * 25;
        const double tilt = 0.1 * (s % 7);
        for (int k = 0; k < corners; ++k) {
            const double angle = 6.283185307179586 * k / corners, r = k % 2 == 0 ? 10 : 6;
            const double x = r * std::cos(angle), y = r * std::sin(angle);
            star[static_cast<size_t>(k)] = {cx + static_cast<float>(x), cy + static_cast<float>(y * std::cos(tilt)),
                                            static_cast<float>(y * std::sin(tilt))};
            const Vector3& v = star[static_cast<size_t>(k)];
            vertices += "v ";
            PutNumber(vertices, v.X);
            vertices += ' ';
            PutNumber(vertices, v.Y);
            vertices += ' ';
            PutNumber(vertices, v.Z);
            vertices += '\n';
        }
        const int64_t first = int64_t{s} * corners + 1;
        polygonFaces += 'f';
        for (int k = 0; k < corners; ++k) {
            polygonFaces += ' ';
            PutNumber(polygonFaces, first + k);
        }
        polygonFaces += '\n';
        splitter.Split(star);
        for (const PolygonFace& face : splitter.Faces()) {
            triangleFaces += 'f';
            for (int k = 0; k < face.Count; ++k) {
                triangleFaces += ' ';
                PutNumber(triangleFaces, first + face.Corners[static_cast<size_t>(k)]);
            }
            triangleFaces += '\n';
            ++texts.Faces;
        }
    }
    texts.Polygons = vertices + polygonFaces;
    texts.Triangles = vertices + triangleFaces;
    return texts;
}

const StarTexts& Stars(int stars, int corners) {
    static std::map<std::pair<int, int>, StarTexts> made;
    auto it = made.find({stars, corners});
    if (it == made.end()) it = made.emplace(std::pair{stars, corners}, MakeStarTexts(stars, corners)).first;
    return it->second;
}

void ReadStars(benchmark::State& bs, bool triangles) {
    const StarTexts& texts = Stars(static_cast<int>(bs.range(0)), BenchCount(static_cast<int32_t>(bs.range(1))));
    const std::string& text = triangles ? texts.Triangles : texts.Polygons;
    StagedMeshImport staged;
    for (auto _ : bs) {
        const MeshFileError error = ReadObjFile(text, 0, {}, staged);
        if (error.Failed()) bs.SkipWithError(error.Reason.c_str());
        benchmark::DoNotOptimize(staged.Meshes.data());
    }
    int64_t faces = 0;
    for (const Mesh& mesh : staged.Meshes) faces += mesh.LODs[0].FaceCount();
    if (faces != texts.Faces) bs.SkipWithError("not every face was read");
    if (!staged.FanSplitLines.empty()) bs.SkipWithError("a polygon was split as a fan");
    bs.counters["faces"] = static_cast<double>(faces);
    bs.counters["bytes"] = static_cast<double>(text.size());
}

void BM_ObjReadStarPolygons(benchmark::State& bs) { ReadStars(bs, false); }
BENCHMARK(BM_ObjReadStarPolygons)->Args({100, 8000})->Args({1, 800000})->Unit(benchmark::kMillisecond);

void BM_ObjReadStarTriangles(benchmark::State& bs) { ReadStars(bs, true); }
BENCHMARK(BM_ObjReadStarTriangles)->Args({100, 8000})->Args({1, 800000})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
