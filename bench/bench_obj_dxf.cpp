// The OBJ and DXF readers on the generated model's 100,000 faces (every LOD
// of each mesh as one group or layer): the reading alone from the text in
// memory, the count taken before it, and the staging as the import commands
// run it (the file read, the count, the reader, default.bmp read and
// decoded). The OBJ writes a "v", "vt" and "vn"
// for every corner, more than an exporter that shares vertices; the DXF
// uses the larger 2000-or-later layout with CR LF. A third file holds
// convex polygons of five to twelve corners, 100,000 faces once split.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <filesystem>

#include "mesh_file_text.h"
#include "model_generator.h"
#include "tools/dxf_reader.h"
#include "tools/mesh_import.h"
#include "tools/obj_reader.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

// Regular polygons of 5, 6, ..., 12 corners in turn, each in a tilted plane
// of its own, with a "v", "vt" and "vn" per corner like the generated
// model's text, until their fans make faces faces.
std::string ConvexPolygonsObjText(int64_t faces, int64_t& made) {
    std::string text = "g polygons\n";
    auto put = [&text](float value) {
        char buf[32];
        text.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
    };
    made = 0;
    long long corner = 0;
    for (int polygon = 0; made < faces; ++polygon) {
        const int n = 5 + polygon % 8;
        const float cx = static_cast<float>(polygon % 200) * 3, cy = static_cast<float>(polygon / 200) * 3;
        const float tilt = static_cast<float>(polygon % 7) * 0.1f;
        for (int k = 0; k < n; ++k) {
            const double angle = 6.283185307179586 * k / n;
            const auto c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
            text += "v ";
            put(cx + c);
            text += ' ';
            put(cy + s);
            text += ' ';
            put(tilt * c);
            text += "\nvt ";
            put(0.5f + 0.5f * c);
            text += ' ';
            put(0.5f + 0.5f * s);
            text += "\nvn ";
            put(-tilt);
            text += " 0 1\n";
        }
        text += 'f';
        for (int k = 0; k < n; ++k) {
            char buf[32];
            const std::string_view index(
                buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, corner + 1 + k).ptr - buf));
            text.append(" ").append(index).append("/").append(index).append("/").append(index);
        }
        text += '\n';
        corner += n;
        made += (n - 1) / 2;
    }
    return text;
}

struct MeshFiles {
    MeshFiles() {
        folder = MakeTempFolder("mirvak_bench_objdxf_");
        project.StartFolder = folder;
        project.ProjectFolder = folder + "/project";
        std::filesystem::create_directory(project.ProjectFolder);
        error = WriteMeshImportFiles(folder, files);
        polygons = ConvexPolygonsObjText(files.Faces, polygonFaces);
    }
    ~MeshFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    MeshImportFiles files;
    std::string polygons;
    int64_t polygonFaces = 0;
    std::string folder, error;
    State project;
};

MeshFiles& Files() {
    static MeshFiles files;
    return files;
}

bool FilesReady(benchmark::State& bs) {
    if (Files().error.empty()) return true;
    bs.SkipWithError(Files().error.c_str());
    return false;
}

void Count(benchmark::State& bs, const StagedMeshImport& staged, size_t bytes, int64_t expected = Files().files.Faces) {
    int64_t faces = 0;
    for (const Mesh& mesh : staged.Meshes) faces += mesh.LODs[0].FaceCount();
    if (faces != expected) bs.SkipWithError("not every face was read");
    bs.counters["faces"] = static_cast<double>(faces);
    bs.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ObjRead(benchmark::State& bs) {
    if (!FilesReady(bs)) return;
    StagedMeshImport staged;
    for (auto _ : bs) {
        const MeshFileError error = ReadObjFile(Files().files.Obj, 0, {}, staged);
        if (error.Failed()) bs.SkipWithError(error.Reason.c_str());
        benchmark::DoNotOptimize(staged.Meshes.data());
    }
    Count(bs, staged, Files().files.Obj.size());
}
BENCHMARK(BM_ObjRead)->Unit(benchmark::kMillisecond);

void BM_ObjReadConvexPolygons(benchmark::State& bs) {
    if (!FilesReady(bs)) return;
    StagedMeshImport staged;
    for (auto _ : bs) {
        const MeshFileError error = ReadObjFile(Files().polygons, 0, {}, staged);
        if (error.Failed()) bs.SkipWithError(error.Reason.c_str());
        benchmark::DoNotOptimize(staged.Meshes.data());
    }
    Count(bs, staged, Files().polygons.size(), Files().polygonFaces);
}
BENCHMARK(BM_ObjReadConvexPolygons)->Unit(benchmark::kMillisecond);

void BM_DxfRead(benchmark::State& bs) {
    if (!FilesReady(bs)) return;
    StagedMeshImport staged;
    for (auto _ : bs) {
        const MeshFileError error = ReadDxfFile(Files().files.Dxf, {}, staged);
        if (error.Failed()) bs.SkipWithError(error.Reason.c_str());
        benchmark::DoNotOptimize(staged.Meshes.data());
    }
    Count(bs, staged, Files().files.Dxf.size());
}
BENCHMARK(BM_DxfRead)->Unit(benchmark::kMillisecond);

// The count the staging takes before the read (for the memory it will need
// and the room its lists reserve): a walk through the tokens or groups
// without reading a number.
void BM_ObjCount(benchmark::State& bs) {
    if (!FilesReady(bs)) return;
    for (auto _ : bs) benchmark::DoNotOptimize(CountObjFile(Files().files.Obj).Faces);
    bs.counters["faces"] = static_cast<double>(CountObjFile(Files().files.Obj).Faces);
}
BENCHMARK(BM_ObjCount)->Unit(benchmark::kMillisecond);

void BM_DxfCount(benchmark::State& bs) {
    if (!FilesReady(bs)) return;
    for (auto _ : bs) benchmark::DoNotOptimize(CountDxfFile(Files().files.Dxf).Faces);
    bs.counters["faces"] = static_cast<double>(CountDxfFile(Files().files.Dxf).Faces);
}
BENCHMARK(BM_DxfCount)->Unit(benchmark::kMillisecond);

// As the import commands run it: the file read, counted, read into staged
// meshes, default.bmp read and decoded.
void StageFile(benchmark::State& bs, const char* name, MeshFileKind kind, size_t bytes) {
    if (!FilesReady(bs)) return;
    StagedMeshImport staged;
    for (auto _ : bs) {
        const std::string message = StageMeshImport(Files().project, Files().folder + "/" + name, name, kind, staged);
        if (!message.empty()) bs.SkipWithError(message.c_str());
        benchmark::DoNotOptimize(staged.Meshes.data());
    }
    Count(bs, staged, bytes);
}

void BM_ObjStage(benchmark::State& bs) { StageFile(bs, "model.obj", MeshFileKind::Obj, Files().files.Obj.size()); }
BENCHMARK(BM_ObjStage)->Unit(benchmark::kMillisecond);

void BM_DxfStage(benchmark::State& bs) { StageFile(bs, "model.dxf", MeshFileKind::Dxf, Files().files.Dxf.size()); }
BENCHMARK(BM_DxfStage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
