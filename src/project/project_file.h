// The project file: the whole model of one project as text. One value, one
// list of values, one name or one tag a line; lines end in CR LF when
// written and in CR LF or LF alone when read. Layout:
//   "v1.1", the mesh count, the texture count;
//   per mesh: its name, the LOD, hardpoint and engine-glow counts, the mesh
//   type, explosion type, hitzone and transformation values (16 lines), then
//   per LOD "LOD n", its face count and LOD distance and 20 lines per face,
//   then 3 lines per hardpoint and 8 per engine glow;
//   per texture: its file name, then its transparency and illumination
//   entries, each list as its count and 3 lines per entry.
// A number line is the number with one blank before it (when it is zero or
// more) and one after; a list line joins its numbers with ", ".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/pick_counters.h"
#include "model/records.h"
#include "model/staged_model.h"
#include "model/state.h"
#include "util/line_blocks.h"
#include "util/write_refusal.h"

namespace mirvak {

inline constexpr std::string_view kProjectVersion = "v1.1";

// A model read from a project file and not yet part of the program. Every
// mesh is visible, nothing is selected, bounds and centres are zero and
// pictures empty: the caller fills them in.
struct ProjectContent {
    std::vector<Mesh> Meshes;
    std::vector<std::string> MeshNames;
    std::vector<Texture> Textures;
    std::vector<int32_t> TextureLines;  // the line of each texture's file name
    PickCounters Counters;              // after the records read were numbered
};

// Why a file cannot be read or written: the 1-based line it stopped at (0
// when no line applies) and the reason. An empty reason is success.
struct ProjectFileError {
    int32_t Line = 0;
    std::string Reason;
    bool Failed() const { return !Reason.empty(); }
};

// The text of the project file for the model (meshes, their names, textures).
// Returns an empty string, or the reason it cannot be written (a name with a
// line break, a mesh-name list that does not match the meshes, a value that is
// not a finite number, a texture file name that is no plain file name); text
// is then left empty.
std::string FormatProjectFile(const State& state, std::string& text);

// The save's refusal for a want of memory, and why a save did not write
// the project file (util/write_refusal.h): empty when it did.
inline constexpr char kProjectFileNoMemory[] =
    "There is not enough memory to write the project file.  Close other programs, then save again.";
using ProjectFileRefusal = WriteRefusal<kProjectFileNoMemory>;

// Writes the project file `name` of the project folder through a temporary
// file, the text going to it in pieces as it is made (it is never whole in
// memory); returns nothing or the reason, leaving an existing file whole.
// What FormatProjectFile refuses is refused before anything is written; a
// want of memory at any point is ProjectFileRefusal::WantOfMemory: no
// std::bad_alloc leaves. The temporary files that killed saves left in the
// folder go first (RemoveLeftoverTemporaries).
ProjectFileRefusal WriteProjectFile(const State& state, const std::string& folder, const std::string& name);

// Reads a "v1.1" project file's text (line 1 is passed over) into content,
// numbering its LODs, faces and corners on from start. On failure content is
// unspecified and the error names the line. With a memory room (the bytes
// the process can still get: AvailableMemory), the records are counted
// before each list of them is made, and the file is refused, at no line,
// once what it has given so far would need more. *memoryNeed, when given,
// gets what the records counted take (StagedModelBytes).
ProjectFileError ParseProjectFile(std::string_view text, PickCounters start, ProjectContent& content,
                                  std::optional<uint64_t> memoryRoom = std::nullopt, uint64_t* memoryNeed = nullptr);

// What the records of a project file take, counted as ParseProjectFile
// reads them but with no record kept: what ParseProjectFile gives as
// memoryNeed for the whole file, and what the view will draw of its meshes
// (CountShownMeshes).
struct ProjectFileCount {
    uint64_t Need = 0;
    StagedCounts Shown;

    friend bool operator==(const ProjectFileCount&, const ProjectFileCount&) = default;
};

// Told the file name of each texture record in turn, as a count meets it.
using TextureFileMet = std::function<void(const std::string& fileName)>;

// Counts a "v1.1" project file's text as ParseProjectFile reads it (line 1
// passed over, numbering from start), refusing what it refuses, but to its
// end whatever the records need and holding no more than one record of a
// kind at a time; or the same of a file handed over in blocks of lines,
// none of it held but the block read (one that cannot be read to its end is
// refused with the reason, at no line).
ProjectFileError CountProjectFile(std::string_view text, PickCounters start, const TextureFileMet& named,
                                  ProjectFileCount& count);
ProjectFileError CountProjectFile(LineBlocks& blocks, PickCounters start, const TextureFileMet& named,
                                  ProjectFileCount& count);

// The first line of a text without its line end.
std::string_view FirstLine(std::string_view text);

// "Cannot open "path": line n: reason." and its variants, for messages.
std::string DescribeProjectError(const std::string& action, const std::string& path, const ProjectFileError& error);

}  // namespace mirvak
