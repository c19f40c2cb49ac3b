// Shared pieces of the OBJ and DXF import tests: the staged meshes written
// as short text, and line-end variants of a fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/value_text.h"
#include "tools/mesh_import.h"

namespace mirvak::mesh_import_test {

// Each staged mesh as its name and its faces, a face as the X of its four
// corners: "MESH 1: [1 2 3 1] [1 3 4 5]; B: [7 8 9 7]". Fixtures give each
// vertex its number as X, so this shows which vertices a face took.
inline std::string Shape(const StagedMeshImport& staged) {
    std::string out;
    for (size_t m = 0; m < staged.Meshes.size(); ++m) {
        if (m > 0) out += "; ";
        out += staged.MeshNames[m] + ":";
        for (const Face& face : staged.Meshes[m].LODs[0].Faces) {
            out += " [";
            for (size_t k = 0; k < 4; ++k) out += (k ? " " : "") + FormatValue(face.Vertices[k].Position.X);
            out += "]";
        }
    }
    return out;
}

// What a read that went through keeps with the counts taken before it: one
// count per mesh, no mesh with more faces than counted for it, and a read
// with its lists reserved to the counts (reserved) stages the same, each
// mesh's faces in the room its count made; a DXF's types passed over are
// all counted.
inline void ExpectCountsCover(const MeshFileCounts& counts, const StagedMeshImport& staged,
                              const StagedMeshImport& reserved) {
    ASSERT_EQ(counts.FacesPerMesh.size(), staged.Meshes.size());
    ASSERT_EQ(reserved.Meshes.size(), staged.Meshes.size());
    int64_t faces = 0;
    for (size_t m = 0; m < staged.Meshes.size(); ++m) {
        EXPECT_LE(staged.Meshes[m].LODs[0].FaceCount(), counts.FacesPerMesh[m]) << m;
        EXPECT_EQ(reserved.Meshes[m].LODs[0].Faces.capacity(), static_cast<size_t>(counts.FacesPerMesh[m])) << m;
        faces += counts.FacesPerMesh[m];
    }
    EXPECT_EQ(counts.Faces, faces);
    EXPECT_EQ(counts.PassedOverKinds, static_cast<int64_t>(staged.PassedOver.size()));
    EXPECT_EQ(reserved.Meshes, staged.Meshes);
    EXPECT_EQ(reserved.MeshNames, staged.MeshNames);
    EXPECT_EQ(reserved.Counters, staged.Counters);
}

// The text with every LF turned into the given line end.
inline std::string WithLineEnds(std::string_view lf, std::string_view end) {
    std::string out;
    for (char c : lf) {
        if (c == '\n')
            out += end;
        else
            out.push_back(c);
    }
    return out;
}

// A file the reader refuses: the line the refusal names and how its reason
// starts, whatever the line ends.
struct RefusalCase {
    std::string text;  // with LF line ends
    int32_t line;
    std::string_view reason;
};

template <class Reader>
void ExpectRefusals(const std::vector<RefusalCase>& cases, Reader read) {
    for (const RefusalCase& c : cases) {
        for (std::string_view end : {"\n", "\r\n", "\r"}) {
            const std::string text = WithLineEnds(c.text, end);
            SCOPED_TRACE(text);
            StagedMeshImport staged;
            const MeshFileError error = read(text, staged);
            EXPECT_EQ(error.Line, c.line);
            EXPECT_EQ(error.Reason.substr(0, c.reason.size()), c.reason);
        }
    }
}

}  // namespace mirvak::mesh_import_test
