// What the OBJ and DXF imports share: the staged result of reading a mesh
// file (new meshes with their names and pick names, the default texture),
// the steps that make a new mesh and a new face, the refusal of a file with
// the line it stopped at, and the messages the user is shown.
//
// Reading changes nothing of the program: a command stages the file and the
// default texture first (StageMeshImport) and appends the staged model only
// when both succeeded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bitmap.h"
#include "model/records.h"
#include "model/staged_model.h"
#include "project/project_file.h"

namespace mirvak {

inline constexpr std::string_view kDefaultTextureName = "default.bmp";
inline constexpr float kImportLodDistance = 1000.0f;

// A bitmap the import brings into the project. BitmapBytes are the file's
// bytes and Picture the same decoded. InProjectFolder: the project folder
// already holds exactly these bytes under FileName, so nothing need be
// written; otherwise the file is to be written there before the model
// changes.
struct ImportTexture {
    std::string FileName;
    std::vector<uint8_t> BitmapBytes;
    std::shared_ptr<const Bitmap> Picture;
    bool InProjectFolder = false;
};

// Entities of one kind that a DXF import passed over, and how many.
struct PassedOverEntities {
    std::string Kind;  // the entity type as the file names it
    int64_t Count = 0;
};

// A mesh file read and not yet part of the model. Meshes each have one LOD
// (distance 1000) and are named "MESH n" (OBJ) or by their layer line (DXF);
// every face names default.bmp in slot 0 and BLANK in slots 1 to 3. Pick
// names are given in file order on from the start counters; Counters holds
// the last ones given. Textures: default.bmp when the model has no record of
// that name (filled by StageMeshImport, not by the readers).
struct StagedMeshImport {
    std::vector<Mesh> Meshes;
    std::vector<std::string> MeshNames;
    std::vector<ImportTexture> Textures;
    PickCounters Counters;
    bool HasTextureCoordinates = false;          // OBJ: the file has "vt" statements
    std::vector<PassedOverEntities> PassedOver;  // DXF: in order of first appearance
    // OBJ: the lines of the polygons of more than four corners that could
    // not be split cleanly and were split as a fan from their first corner.
    std::vector<int32_t> FanSplitLines;
};

// The kinds of mesh file. Each is read by its own counter and reader, which
// a switch in mesh_import.cpp (FormatOf) names: a kind without its case
// there does not compile.
enum class MeshFileKind { Obj, Dxf };

// What a mesh file will give, counted before it is read, without reading a
// number: the faces of each mesh it makes, in order (at least as many as the
// read stages), the entries of the OBJ's "v", "vt" and "vn" lists and the
// corners of its largest polygon. The read reserves its lists to these
// counts, and the command refuses a file whose model would not fit the
// memory (StageMeshImport).
struct MeshFileCounts {
    std::vector<int64_t> FacesPerMesh;  // while the model fits the room (not TooLarge)
    int64_t Meshes = 0;
    int64_t Faces = 0;
    int64_t Vertices = 0;
    int64_t TexCoords = 0;
    int64_t Normals = 0;
    int64_t LargestPolygon = 0;  // corners of the largest face statement
    // The file's bytes, which the read holds and lets go before the view
    // draws the new meshes.
    int64_t FileBytes = 0;
    // DXF: the entity types passed over, each once, which the read keeps
    // with their counts for its message; and what their names and the
    // layer names too long for a string to hold in itself take apart
    // (NameBytesApart), which it keeps beside the meshes.
    int64_t PassedOverKinds = 0;
    int64_t NameBytes = 0;
    // The file's model needs more memory than there is (MeshCountRoom): the
    // count goes on without FacesPerMesh, which the read cannot be given.
    bool TooLarge = false;
    // What the count holds of the file's names to tell them apart (a DXF's
    // layers and types), and whether it stopped part of the way, as that
    // would be more than the memory there is: the file needs more than it
    // counted.
    uint64_t NameTableBytes = 0;
    bool Stopped = false;

    friend bool operator==(const MeshFileCounts&, const MeshFileCounts&) = default;
};

// The bytes importing a file of these counts takes: its staged meshes and
// faces with the texture it brings (default.bmp, DefaultTextureCounts:
// none when the model has it), the reader's lists, names and passed-over
// types and the split of its largest polygon beside them, and the work of
// the calculators the import ends with over LOD 0 of the model's faces
// (modelFaces) and the new ones; or, when it is more, the staged records
// with what the view holds of the new meshes and faces drawn as
// texture.Textured says (ShownBytes), which it draws once that work is
// done and the file's bytes are let go (in the room they leave).
uint64_t MeshImportBytes(const MeshFileCounts& counts, int64_t modelFaces, const StagedCounts& texture = {});

// The whole need of importing a file of these counts: its bytes, which the
// import reads whole and holds while it reads the records, and
// MeshImportBytes beside them.
uint64_t MeshFileNeed(const MeshFileCounts& counts, int64_t modelFaces, const StagedCounts& texture = {});

// The memory a count may find its file needs (MeshFileNeed beside the
// model's faces), read before the file is. A count keeps an entry for each
// mesh the file makes (a line each can make one) while the model fits, and
// drops them once it does not (TooLarge), counting on; a DXF's count keeps
// the names of its layers and the types it passes over too, and stops
// (Stopped) at the name that would make them, with the file's bytes where
// it holds them (FileHeld), more than the room holds as work (RoomTaken).
// Room nullopt: the whole file is counted.
struct MeshCountRoom {
    std::optional<uint64_t> Room;
    int64_t ModelFaces = 0;
    StagedCounts Texture;  // the texture the import brings, and how the view draws
    bool FileHeld = true;  // the count reads the file held whole, not in blocks

    // A new mesh, named (a DXF's layer, whose entry in the count's table
    // holds nameBytes apart) or not, or a type a DXF passes over: false when
    // the count is to stop.
    bool AddMesh(MeshFileCounts& counts, bool named, uint64_t nameBytes = 0) const;
    bool AddPassedOverType(MeshFileCounts& counts, uint64_t nameBytes) const;
    // Faces of the mesh of that index.
    void AddFaces(MeshFileCounts& counts, int64_t mesh, int64_t faces) const;

private:
    bool GoesOn(MeshFileCounts& counts) const;
};

// Why a file is refused: the 1-based line it stopped at (0 when no line
// applies) and the reason. An empty reason is success.
struct MeshFileError {
    int32_t Line = 0;
    std::string Reason;
    bool Failed() const { return !Reason.empty(); }
};

// How the OBJ and DXF readers refuse a file from deep inside their parse:
// RefuseMeshFile throws the refusal, and ReadMeshFile, which runs a reader
// on staged emptied and given the start counters, returns it (success when
// the reader returned).
[[noreturn]] void RefuseMeshFile(int32_t line, std::string reason);

template <class Read>
MeshFileError ReadMeshFile(PickCounters start, StagedMeshImport& staged, Read&& read) {
    staged = StagedMeshImport{};
    staged.Counters = start;
    try {
        read();
    } catch (MeshFileError& refusal) {
        return std::move(refusal);
    }
    return {};
}

// Appends a mesh: visible, one LOD with the next LOD pick name and distance
// 1000, no faces, reserved to the faces counts gives its mesh (when there
// are counts, and one for it); returns its index among the staged meshes.
// Fails (false) only when the pick names have run out.
bool AddImportMesh(StagedMeshImport& staged, std::string meshName, int32_t& whichMesh, const MeshFileCounts* counts);

// Appends a face to LOD 0 of staged mesh whichMesh with the next face pick
// name and the texture names default.bmp, BLANK, BLANK, BLANK; its corners
// are the caller's. Null when the pick names have run out.
Face* AddImportFace(StagedMeshImport& staged, int32_t whichMesh);

// The next corner pick name into *name; false when they have run out.
bool NextImportVertexName(StagedMeshImport& staged, int32_t* name);

// The reason given when a pick counter has reached its end (a file of more
// records than there are 32-bit names).
inline constexpr std::string_view kPickNamesRunOut = "the selection names have run out";

// Reads the file at path with the reader of its kind (meshes named on from
// the model's mesh count, selection names numbered from the counters' reset
// values as a staged model is, AppendStagedModel), then stages
// default.bmp (StageDefaultTexture). Changes nothing. Returns an empty
// string, or the message the user is shown, which names the file and, for a
// refused file, the line. A file that gives no face (an empty file, plain
// text, an OBJ of vertices alone, a DXF without 3DFACE entities) is refused,
// staging nothing, not even default.bmp; so is a file whose import needs
// more memory than the process could get before it was read (counted
// first: MeshFileCounts, MeshFileNeed; from its lines read in blocks where
// the room cannot hold the file), before its model is built, naming that
// whole need ("more than" what a count that stopped had found).
std::string StageMeshImport(const State& state, const std::string& path, const std::string& fileTitle,
                            MeshFileKind kind, StagedMeshImport& staged);

// What the import tail appends, once the staged bitmaps are in the project
// folder (PlaceImportTextures): the meshes with their names, the raised pick
// counters, and per staged bitmap a texture record of its file name with its
// picture and no colour entries. staged keeps its bitmaps and loses its
// meshes and names; a want of memory leaves it as it was.
StagedModel ToStagedModel(StagedMeshImport&& staged);

// A staged mesh file made ready for the import tail: the model it appends
// (ToStagedModel) with room for it made in the model's lists, and only then
// the staged bitmaps put into the project folder (PlaceImportTextures), so
// that once a file is in place nothing can fail. Returns an empty string,
// or the message of the bitmap that could not be put in place (model then
// empty); a want of memory (std::bad_alloc) leaves the folder as it was.
// staged is left empty.
std::string PlaceStagedMeshImport(State& state, StagedMeshImport&& staged, StagedModel& model);

// "Nothing was imported from "title". Line n: reason." and the variant for
// a reason without a line, its first letter a capital: every refusal of
// StageMeshImport. The title quoted as every file message quotes a path
// (QuotedPath); a period ends the reason unless it has one.
std::string MeshImportRefusal(const std::string& fileTitle, const MeshFileError& error);

// The one message after a DXF import that passed entities over, naming how
// many of which kinds; empty when none was.
std::string PassedOverMessage(const StagedMeshImport& staged);

// The one message after an OBJ import that split polygons as a fan since
// they could not be split cleanly: how many, and the first ten lines; empty
// when there was none.
std::string FanSplitMessage(const StagedMeshImport& staged);

// The message shown after an import that went through: the DXF's or the
// OBJ's above, or empty.
std::string ImportNotice(const StagedMeshImport& staged);

}  // namespace mirvak
