// Saving a project: the file is written in pieces as its text is made, and
// holds exactly the text made whole; what the file cannot store is refused
// before anything is written; and a large model saves with little memory to
// spare, or says that there is not enough, leaving the old file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_test_util.h"
#include "core/project_test_util.h"
#include "model_generator.h"
#include "project/project_file.h"
#include "support/allocation_failure.h"

namespace mirvak {
namespace {

using namespace project_test;

class ProjectSave : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeTempFolder("mirvak_save_"); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

// The file written piece by piece is the text made whole, byte for byte,
// over models small and large (many pieces, lines across their ends) and
// names longer than a piece; it replaces the old file and leaves nothing
// else.
TEST_F(ProjectSave, TheFileWrittenInPiecesIsTheWholeText) {
    const struct {
        const char* what;
        void (*fill)(State&);
    } cases[] = {
        {"the sample", [](State& s) { FillSampleModel(s); }},
        {"no model", [](State&) {}},
        {"20,000 generated faces", [](State& s) { GenerateProject(s, {.faceCount = 20000, .textureCount = 12}); }},
        {"names longer than a piece",
         [](State& s) {
             FillSampleModel(s);
             s.MeshNames[0] = std::string(300000, 'm');
             s.Meshes[0].LODs[0].Faces[0].TextureNames[2] = std::string(700000, 't');
             s.Textures[0].FileName = std::string(262144, 'f');
             s.Textures.push_back(s.Textures[0]);
             s.Textures[1].FileName = "after.bmp";
         }},
    };
    const std::string path = folder + "/ship.kvz";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state;
        c.fill(state);
        std::string whole;
        ASSERT_EQ(FormatProjectFile(state, whole), "");
        WriteText(path, "old file");
        ASSERT_EQ(WriteProjectFile(state, folder, "ship.kvz"), "");
        EXPECT_TRUE(ReadText(path) == whole) << ReadText(path).size() << " bytes against " << whole.size();
        EXPECT_EQ(FolderSnapshot(folder).size(), 1u);
    }
}

// A save removes the temporary files that saves killed before their rename
// left in the folder, and those alone: a running process's stays.
TEST_F(ProjectSave, ASaveRemovesWhatKilledSavesLeft) {
    const pid_t ended = file_test::EndedProcessId();
    ASSERT_GT(ended, 0);
    const std::string killed = file_test::TemporaryName(ended, 0), running = file_test::TemporaryName(1, 2);
    for (const std::string& name : {killed, file_test::TemporaryName(ended, 9), running})
        WriteText(folder + "/" + name, "half a project");
    State state;
    FillSampleModel(state);
    ASSERT_EQ(WriteProjectFile(state, folder, "ship.kvz"), "");
    std::vector<std::string> names;
    for (const auto& [name, content] : FolderSnapshot(folder)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{running, "ship.kvz"}));
}

// At every allocation of the save failing, with the heap full from there on
// (no memory even for a message) or the failure passing: the file is
// written whole, or the save refuses for want of memory in its own words
// and the old file stays, with nothing beside it; no std::bad_alloc leaves.
TEST_F(ProjectSave, AtEveryAllocationTheFileIsWrittenOrTheSaveSaysThereIsNoMemory) {
    State state;
    FillSampleModel(state);
    std::string whole;
    ASSERT_EQ(FormatProjectFile(state, whole), "");
    const std::string path = folder + "/ship.kvz";
    for (const bool heapStaysFull : {true, false}) {
        SCOPED_TRACE(heapStaysFull ? "the heap stays full" : "one allocation fails");
        ProjectFileRefusal refusal;
        int written = 0, refused = 0;
        testalloc::AtEveryAllocation(
            [&] {
                WriteText(path, "old file");
                refusal = {};
            },
            [&] { refusal = WriteProjectFile(state, folder, "ship.kvz"); },
            [&](bool completed) {
                EXPECT_TRUE(completed);
                if (refusal.empty()) {
                    ++written;
                    EXPECT_TRUE(ReadText(path) == whole);
                } else {
                    ++refused;
                    EXPECT_EQ(refusal, "There is not enough memory to write the project file.  Close other programs, "
                                       "then save again.");
                    EXPECT_EQ(ReadText(path), "old file");
                }
                EXPECT_EQ(FolderSnapshot(folder).size(), 1u);
            },
            100000, heapStaysFull);
        EXPECT_GT(refused, 10);
        EXPECT_EQ(written, 1);
    }
}

// With 64 MB of memory to spare, a model of 300,000 faces (a file of some
// 140 MB) is saved whole: the text never needs to be whole in memory. (The
// model and its text made whole, to compare with, are made in the process
// that saves, before its memory is limited.)
TEST_F(ProjectSave, ThreeHundredThousandFacesSaveWithLittleMemoryToSpare) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
    file_test::FreshProcessDeathTests fresh;
    EXPECT_EXIT(
        {
            State state;
            FillManyFaceModel(state, 300000);
            std::string expected;
            {
                std::string whole;
                if (!FormatProjectFile(state, whole).empty()) file_test::ExitTelling("refused");
                expected = file_test::SizeAndHash(whole);
            }
            if (!file_test::LimitMemoryTo(uint64_t{64} << 20)) file_test::ExitTelling("no limit");
            const std::string why = WriteProjectFile(state, folder, "ship.kvz");
            const std::string written = file_test::SizeAndHashOfFile(folder + "/ship.kvz");
            std::filesystem::remove_all(folder);
            if (!why.empty()) file_test::ExitTelling(why);
            file_test::ExitTelling(written == expected ? "written whole" : written + " written, not " + expected);
        },
        ::testing::ExitedWithCode(0), "^written whole\n");
}

// Where the memory runs out even so, the save says so and the old file
// stays as it was, with no temporary file left beside it.
TEST_F(ProjectSave, WantOfMemoryIsAMessageAndKeepsTheOldFile) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
    State state;
    FillManyFaceModel(state, 20000);
    WriteText(folder + "/ship.kvz", "old file");
    file_test::FreshProcessDeathTests fresh;
    EXPECT_EXIT(
        {
            if (!file_test::LimitMemoryTo(uint64_t{64} << 20)) file_test::ExitTelling("no limit");
            std::string why;
            {
                file_test::MemoryTaken taken(64 << 10);
                why = WriteProjectFile(state, folder, "ship.kvz");
            }
            const auto files = FolderSnapshot(folder);
            std::string left;
            for (const auto& [name, content] : files) left += " [" + name + ": " + content + "]";
            std::filesystem::remove_all(folder);
            file_test::ExitTelling(why + left);
        },
        ::testing::ExitedWithCode(0),
        "There is not enough memory to write the project file\\.  Close other programs, then save again\\. "
        "\\[ship\\.kvz: old file\\]\n");
}

}  // namespace
}  // namespace mirvak
