/*
 * Turns a model into OBJ and DXF text and writes a set of import files. Text gathers output into
 * one string, closing each line with the line end it was built with, and its Group writes the code
 * line and value line of a DXF group. ModelObjText gives each face corner its own position,
 * texture and normal lines, then a face line pointing at them. ModelDxfText writes a header, in
 * the R2000 layout a block section, then one 3DFACE per face of every LOD. WriteMeshImportFiles
 * generates a model with no textures, fills the counts and both texts, then writes a bitmap and
 * the two model files.
 */
#include "mesh_file_text.h"

#include <charconv>

#include "bench_size.h"
#include "model_generator.h"
#include "opt/texture_bitmap.h"
#include "util/file_io.h"

namespace mirvak {

namespace {

// end_ is a string_view, so the line end passed in must outlive the Text.
class Text {
public:
    explicit Text(std::string_view lineEnd) : end_(lineEnd) {}

    Text& Put(std::string_view s) {
        out_ += s;
        return *this;
    }
    Text& Put(float value) {
        // to_chars with no format writes the shortest text that reads back as the same float.
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, value);
        out_.append(buf, res.ptr);
        return *this;
    }
    Text& Put(long long value) {
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, value);
        out_.append(buf, res.ptr);
        return *this;
    }
    Text& End() {
        out_ += end_;
        return *this;
    }
    // A DXF group: the code line and the value line.
    Text& Group(int code, std::string_view value, bool rightAligned) {
        // Pads the code to three columns when right-aligned: 8 becomes "  8", 70 becomes " 70",
        // 999 stays "999".
        if (rightAligned) out_.append(code < 10 ? "  " : code < 100 ? " " : "");
        Put(static_cast<long long>(code)).End();
        return Put(value).End();
    }
    Text& Group(int code, float value, bool rightAligned) {
        if (rightAligned) out_.append(code < 10 ? "  " : code < 100 ? " " : "");
        Put(static_cast<long long>(code)).End();
        return Put(value).End();
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
    std::string_view end_;
};

}  // namespace

std::string ModelObjText(const State& state, std::string_view lineEnd) {
    Text text(lineEnd);
    text.Put("# generated model").End();
    long long corner = 0;
    for (size_t m = 0; m < state.Meshes.size(); ++m) {
        text.Put("g ").Put(state.MeshNames[m]).End();
        for (const MeshLOD& lod : state.Meshes[m].LODs) {
            for (const Face& face : lod.Faces) {
                const int count = face.CornerCount();
                for (int k = 0; k < count; ++k) {
                    const FaceVertex& v = face.Vertices[static_cast<size_t>(k)];
                    text.Put("v ").Put(v.Position.X).Put(" ").Put(v.Position.Y).Put(" ").Put(v.Position.Z).End();
                    text.Put("vt ").Put(v.U).Put(" ").Put(v.V).End();
                    // Normals are written with their sign flipped.
                    text.Put("vn ").Put(-v.Normal.X).Put(" ").Put(-v.Normal.Y).Put(" ").Put(-v.Normal.Z).End();
                }
                text.Put("f");
                for (int k = 0; k < count; ++k) {
                    // OBJ indices are 1-based and count across the whole file, and each corner
                    // adds exactly one v, vt and vn line, so one n serves all three. After a
                    // triangle and a quad, corner is 7, so the next face starts at 8.
                    const long long n = corner + 1 + k;
                    text.Put(" ").Put(n).Put("/").Put(n).Put("/").Put(n);
                }
                text.End();
                corner += count;
            }
        }
    }
    return text.Take();
}

std::string ModelDxfText(const State& state, DxfLayout layout, std::string_view lineEnd) {
    const bool r12 = layout == DxfLayout::R12;
    Text text(lineEnd);
    text.Group(999, "generated model", r12);
    text.Group(0, "SECTION", r12).Group(2, "HEADER", r12);
    // The R12 layout writes AC1009 and the R2000 layout AC1015.
    text.Group(9, "$ACADVER", r12).Group(1, r12 ? "AC1009" : "AC1015", r12);
    text.Group(9, "$INSUNITS", r12).Group(70, "4", r12);
    text.Group(0, "ENDSEC", r12);
    // Only the R2000 layout gets the block section and the per-entity handle, owner and subclass
    // groups.
    if (!r12) {
        text.Group(0, "SECTION", r12).Group(2, "BLOCKS", r12);
        text.Group(0, "BLOCK", r12).Group(8, "0", r12).Group(2, "*Model_Space", r12);
        text.Group(0, "3DFACE", r12).Group(8, "BLOCKFACE", r12);
        for (int code : {10, 20, 30, 11, 21, 31, 12, 22, 32}) text.Group(code, "1", r12);
        text.Group(0, "ENDBLK", r12);
        text.Group(0, "ENDSEC", r12);
    }
    text.Group(0, "SECTION", r12).Group(2, "ENTITIES", r12);
    // Handles rise by one per face and are written in hex: the first face gets "100", the second
    // "101".
    long long handle = 0x100;
    for (size_t m = 0; m < state.Meshes.size(); ++m) {
        for (const MeshLOD& lod : state.Meshes[m].LODs) {
            for (const Face& face : lod.Faces) {
                text.Group(0, "3DFACE", r12);
                if (!r12) {
                    char buf[32];
                    const auto res = std::to_chars(buf, buf + sizeof buf, handle++, 16);
                    text.Group(5, std::string_view(buf, static_cast<size_t>(res.ptr - buf)), r12);
                    text.Group(330, "1F", r12).Group(100, "AcDbEntity", r12);
                }
                text.Group(8, state.MeshNames[m], r12);
                if (!r12) text.Group(62, "10", r12).Group(100, "AcDbFace", r12);
                const int count = face.CornerCount();
                for (int k = 0; k < count; ++k) {
                    const Vector3& p = face.Vertices[static_cast<size_t>(k)].Position;
                    // Corner k uses codes 10+k, 20+k and 30+k, so a quad writes 10 to 13, 20 to 23
                    // and 30 to 33, and a triangle only its three corners.
                    text.Group(10 + k, p.X, r12).Group(20 + k, p.Y, r12).Group(30 + k, p.Z, r12);
                }
                if (!r12) text.Group(70, "0", r12);
            }
        }
    }
    text.Group(0, "ENDSEC", r12).Group(0, "EOF", r12);
    return text.Take();
}

std::string WriteMeshImportFiles(const std::string& folder, MeshImportFiles& files) {
    State model;
    GeneratorOptions options = BenchModel();
    // With no textures generated, default.bmp below is the only bitmap written.
    options.textureCount = 0;
    std::string error = GenerateProject(model, options);
    files.Faces = 0;
    for (const Mesh& mesh : model.Meshes)
        for (const MeshLOD& lod : mesh.LODs) files.Faces += lod.FaceCount();
    files.Obj = ModelObjText(model, "\n");
    files.Dxf = ModelDxfText(model, DxfLayout::R2000, "\r\n");
    std::array<uint8_t, 1024> palette{};
    const int32_t side = BenchSide(256);
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
    // The cast keeps i * 7 modulo 256: pixel 37 gives 259, stored as 3.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    // Each write runs only if every earlier step succeeded, so the first error is returned. The
    // texts and face count are filled even when generation fails.
    if (error.empty())
        error = WriteFileAtomically(folder, "default.bmp", EncodeTextureBitmap(side, side, palette, pixels));
    if (error.empty()) error = WriteFileAtomically(folder, "model.obj", files.Obj);
    if (error.empty()) error = WriteFileAtomically(folder, "model.dxf", files.Dxf);
    return error;
}

}  // namespace mirvak
