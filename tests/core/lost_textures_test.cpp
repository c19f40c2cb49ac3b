// Open's pass over face texture slots that name no texture record: each
// becomes "BLANK", the message says how many faces and which names, and
// what open took saves and exports for both games.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/project_test_util.h"
#include "model_builders.h"
#include "model_generator.h"
#include "opt/opt_writer.h"
#include "opt/texture_bitmap.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

using Slots = std::array<std::string, 4>;

// Builds a triangle shifted along x by x, with the four texture slots set to names.
Face FaceNaming(const Slots& names, float x) {
    Face face = test::MakeFace({{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
    face.TextureNames = names;
    return face;
}

// For each case, this writes a project whose only texture records are a.bmp and c.bmp, stages it,
// and runs the blanking pass. It then checks the message and every face's slots, and checks that
// the result still saves and exports.
TEST(OpenTexturePass, DanglingNamesBecomeBlankAndTheProjectExports) {
    const std::string b = kBlankTexture;
    struct Case {
        const char* what;
        // Each inner vector is one LOD, and each Slots entry is one face.
        std::vector<std::vector<Slots>> lods;  // the faces of one mesh
        // When this is empty, the faces are expected to be unchanged, as in the first case.
        std::vector<std::vector<Slots>> after;
        // The message is empty when no face loses a name.
        std::string message;
    };
    // Faces are counted once however many of their slots are lost, and across all LODs. In the
    // second case, b.bmp in LOD 0 and in LOD 1 makes "2 faces". Names are listed in the order they
    // are first met, face by face and slot by slot. At most five names are listed: with seven
    // unknown names, n1 to n5 are listed and "any of 2 other names" covers the rest. One face
    // takes the singular wording.
    const Case cases[] = {
        {"every name a record", {{{"a.bmp", b, b, b}, {"c.bmp", "a.bmp", "c.bmp", "a.bmp"}}}, {}, ""},
        {"slot 0 of two faces",
         {{{"b.bmp", b, b, b}, {"a.bmp", b, b, b}}, {{"b.bmp", b, b, b}}},
         {{{b, b, b, b}, {"a.bmp", b, b, b}}, {{b, b, b, b}}},
         "2 faces lost their texture: the project has no texture named \"b.bmp\"."},
        {"slots 1 to 3",
         {{{"a.bmp", "x.bmp", "c.bmp", "y.bmp"}, {"a.bmp", b, "x.bmp", b}}},
         {{{"a.bmp", b, "c.bmp", b}, {"a.bmp", b, b, b}}},
         "2 faces lost their texture: the project has no texture named \"x.bmp\" or \"y.bmp\"."},
        {"three names",
         {{{"p", b, b, b}, {"q", "r", b, b}}},
         {{{b, b, b, b}, {b, b, b, b}}},
         "2 faces lost their texture: the project has no texture named \"p\", \"q\" or \"r\"."},
        {"more names than the message lists",
         {{{"n1", "n2", "n3", "n4"}, {"n5", "n6", "n7", "a.bmp"}}},
         {{{b, b, b, b}, {b, b, b, "a.bmp"}}},
         "2 faces lost their texture: the project has no texture named \"n1\", \"n2\", \"n3\", \"n4\", \"n5\" or any "
         "of 2 other names."},
        {"one face",
         {{{"gone.bmp", b, b, b}}},
         {{{b, b, b, b}}},
         "1 face lost its texture: the project has no texture named \"gone.bmp\"."},
    };
    // Both named bitmaps are written once, as 8 x 8 pictures, so that staging finds a file for
    // each record in every case. WriteFileAtomically returns an empty string on success.
    const std::string folder = MakeTempFolder("mirvak_lost_textures_");
    std::array<uint8_t, 1024> palette{};
    for (const char* name : {"a.bmp", "c.bmp"})
        ASSERT_EQ(WriteFileAtomically(folder, name, EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64, 7))),
                  "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model is built for each case and written over the same ship.kvz.
        State model;
        std::vector<std::vector<Face>> lods;
        for (const auto& faces : c.lods) {
            lods.emplace_back();
            // Faces take their LOD's count after emplace_back as x, so all faces of one LOD share
            // the same triangle.
            for (const Slots& names : faces) lods.back().push_back(FaceNaming(names, static_cast<float>(lods.size())));
        }
        test::AddMesh(model, test::MakeMesh(lods));
        for (const char* name : {"a.bmp", "c.bmp"}) {
            model.Textures.emplace_back();
            model.Textures.back().FileName = name;
        }
        ASSERT_EQ(WriteProjectFile(model, folder, "ship.kvz"), "");

        StagedProject staged;
        ASSERT_EQ(StageProjectFile(folder + "/ship.kvz", PickCounters{}, BitmapsIn(folder), staged), "");
        // The pass changes the staged content in place and returns the message.
        EXPECT_EQ(BlankUnknownTextures(staged.Content), c.message);
        State opened;
        opened.ProjectFolder = folder;
        opened.Meshes = std::move(staged.Content.Meshes);
        opened.MeshNames = std::move(staged.Content.MeshNames);
        opened.Textures = std::move(staged.Content.Textures);
        // Index checks are guarded by ASSERT_EQ on the sizes so that a wrong count stops before
        // out-of-range access.
        const auto& after = c.after.empty() ? c.lods : c.after;
        ASSERT_EQ(opened.Meshes[0].LODs.size(), after.size());
        for (size_t l = 0; l < after.size(); ++l) {
            ASSERT_EQ(opened.Meshes[0].LODs[l].Faces.size(), after[l].size());
            for (size_t f = 0; f < after[l].size(); ++f)
                EXPECT_EQ(opened.Meshes[0].LODs[l].Faces[f].TextureNames, after[l][f]) << l << " " << f;
        }
        // Save and, once every face has its slot-0 texture, both exports.
        std::string text;
        // The project must format even with BLANK slots left in place.
        EXPECT_EQ(FormatProjectFile(opened, text), "");
        // Only slot 0 is filled with c.bmp; BLANK in slots 1 to 3 is left for the exports to take.
        for (Mesh& mesh : opened.Meshes)
            for (MeshLOD& lod : mesh.LODs)
                for (Face& face : lod.Faces)
                    if (face.TextureNames[0] == kBlankTexture) face.TextureNames[0] = "c.bmp";
        for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
            OptWriteHooks hooks;
            // Seeding the random hook with 1 makes every build draw the same sequence.
            hooks.NextRandom = SeededRandom(1);
            EXPECT_EQ(BuildOptFile(opened, game, hooks).Error, "");
        }
    }
    // The folder is removed only when every case finishes, because an ASSERT failure returns early
    // and leaves it.
    std::filesystem::remove_all(folder);
}

// A merged project's faces may name its own records or the records of the
// project it joins; any other name becomes "BLANK" as on open.
TEST(MergeTexturePass, NamesOfEitherProjectStayAndOthersBecomeBlank) {
    // The merged face 0 names its own record, the joined project's record and an unknown name.
    const std::string b = kBlankTexture;
    ProjectContent merged;
    merged.Meshes.push_back(test::MakeMesh(
        {{FaceNaming({"own.bmp", "joined.bmp", "gone.bmp", b}, 0), FaceNaming({"joined.bmp", b, b, "own.bmp"}, 1)}}));
    merged.Textures.resize(1);
    merged.Textures[0].FileName = "own.bmp";
    std::vector<Texture> joined(1);
    joined[0].FileName = "joined.bmp";

    // This copy is taken before the pass changes merged, so the same faces can be blanked without
    // the joined records.
    ProjectContent alone = merged;
    EXPECT_EQ(BlankUnknownTextures(merged, joined),
              "1 face lost its texture: the project has no texture named \"gone.bmp\".");
    const auto& faces = merged.Meshes[0].LODs[0].Faces;
    // Only slot 2's "gone.bmp" becomes BLANK, and the names of both projects stay.
    EXPECT_EQ(faces[0].TextureNames, (Slots{"own.bmp", "joined.bmp", b, b}));
    // Face 1 names only known records, so it is left unchanged and is not counted.
    EXPECT_EQ(faces[1].TextureNames, (Slots{"joined.bmp", b, b, "own.bmp"}));
    // Without the joined project's records its name is lost too.
    EXPECT_EQ(BlankUnknownTextures(alone),
              "2 faces lost their texture: the project has no texture named \"joined.bmp\" or \"gone.bmp\".");
}

}  // namespace
}  // namespace mirvak
