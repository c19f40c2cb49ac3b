// The OPT reader: turns an OPT file of either game into new meshes, LODs,
// faces and texture records, appended behind the model's own.
//
// The whole file is held in memory and read by a fixed sequence of passes,
// each walking the mesh tree again from the header and filling one kind of
// data: textures, meshes (with LODs, faces and corner positions), texture
// coordinates, vertex normals, face normals, software vectors, face
// textures, descriptors, transformations, hardpoints, engine glows. A pass
// that meets something it cannot read stops there, keeps what it read, and
// the next pass runs; what stopped is reported.
//
// Every pointer, offset, count, index, width and height is checked against
// the file before it is used: nothing is read outside the file, and nothing
// is allocated from a count the file has not been shown to hold. A pass may
// read each byte of structure only a bounded number of times, so a file
// whose nodes point at each other over and over cannot make the work or the
// records grow beyond what its size allows.
//
// The import stages everything first and changes the model only when at
// least one mesh could be read; the texture bitmaps are written into the
// project folder under names that are always plain file names there.
// What it brings in, the program can keep: every value a finite number and
// every face texture slot naming a texture record or BLANK, so the model
// saves as a project file (and exports once every face has its slot-0
// texture).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/bitmap.h"
#include "model/pick_counters.h"
#include "model/staged_model.h"
#include "model/state.h"
#include "util/file_io.h"

namespace mirvak {

// The import prefix: the file title without its last 4 characters (the
// whole title when it has fewer), with every character that may not stand
// in a file name (separators, drive colons, control bytes, wildcards)
// written as "%" and two hex digits.
std::string ImportPrefix(std::string_view fileTitle);

// The plain file name of a texture of the import: prefix & "_" & name &
// ".BMP". The name is the texture's 8 bytes from the file, cut at the first
// NUL, taken as they stand except what a file name cannot hold: "/", "\",
// control bytes and bytes that are no part of a well-formed UTF-8 character,
// and "%" itself, are written as "%" and two hex digits. So distinct names
// stay distinct and the result never holds a separator, ".." or a control
// byte. The bitmap and the faces use the same name.
std::string ImportTextureFileName(const std::string& importPrefix, std::string_view rawName);

// The LOD distance (kilometres) of an OPT distance value v, the inverse of
// the writers' conversion: v^-1.0848093 x 0.000028537 in double precision
// for 0 < v < 1, stored as a Single (1000 when it exceeds the Single
// range); 0 for v >= 1; 1000 for v <= 0 and for a value that is not a number.
float OptLodDistance(float value);

// One texture read from the file: its bitmap file's bytes (8-bit BMP, the
// palette converted from RGB565, the pixels unpadded) and the same picture
// decoded.
struct OptImportTexture {
    std::string FileName;
    std::vector<uint8_t> BitmapBytes;
    std::shared_ptr<const Bitmap> Picture;
};

// Everything one file gave, not yet part of the model. Meshes are those of
// the file the mesh pass reached and gave at least one LOD (a mesh keeps the
// LODs and faces read before a pass stopped in it), each with 1 or 2 LODs,
// named "MESH n" on from the model's mesh count, every value a finite
// number (one that is not was read as 0, and said so); every face texture
// slot names one of Textures or BLANK (a texture that could not be read
// leaves its faces BLANK, and the faces are counted in Problems). Textures
// in the order their nodes were met (of every LOD, also those beyond the
// two kept), each to become one record and one row of each texture list; a
// name met twice is one bitmap, the later node's.
struct StagedOptImport {
    std::vector<Mesh> Meshes;
    std::vector<std::string> MeshNames;
    std::vector<OptImportTexture> Textures;
    PickCounters Counters;              // after numbering the new records
    int32_t FileMeshCount = 0;          // as the header gives it
    std::vector<std::string> Problems;  // what could not be read, one sentence each
};

// Reads an OPT file held in memory. firstMesh is the model's mesh count (the
// first new mesh is named "MESH " & firstMesh + 1); start the pick counters
// the new records are numbered on from. Never fails as a whole for what the
// file holds: what could not be read is in Problems. A want of memory
// leaves it (std::bad_alloc).
StagedOptImport ReadOptFile(const uint8_t* data, size_t size, const std::string& importPrefix, int32_t firstMesh,
                            PickCounters start);

// What ReadOptFile will stage from the file, counted without making a
// record (StagedModelBytes gives the memory it takes): its meshes, the faces
// of their LODs as the file announces them, the textures with their pixels
// and what the windows hold of them once shown (the first previewed), the
// meshes the view will draw with their largest LOD's faces (drawn as wire:
// the caller sets Textured), the longest corner lists the read holds while
// it reads.
StagedCounts CountOptFile(const uint8_t* data, size_t size, const std::string& importPrefix);

// The same of a file read a page at a time, none of it held but a few
// pages: where there is no room to hold it. A file that cannot be read to
// what the count reaches is counted as far as it could be, with the reason
// in file.Error().
StagedCounts CountOptFile(FileInChunks& file, const std::string& importPrefix);

struct OptImportResult {
    bool Imported = false;              // false: model, lists and files as they were
    std::string Failure;                // why nothing was imported
    // Refused because its bitmaps would replace those of another file of the
    // same title: the title alone does not tell the user which file it was.
    bool TitleClash = false;
    std::vector<std::string> Problems;  // what could not be read or written
    // What StageOptImport staged for the model (Imported only): the meshes
    // with their names, the texture records of the bitmaps written, the
    // raised pick counters. The command hands it to the import tail
    // (EndImport), which appends it.
    StagedModel Model;
};

// Stages a file's bytes for the model of an open project; when its model
// needs more memory than the process can get (counted first: CountOptFile),
// when no mesh could be read, or when a bitmap it would write over a file of
// the project folder that a texture record of the model names holds other
// bytes (another OPT file of the same title), changes nothing. Otherwise makes room in the model's lists for
// what it staged (so that appending it cannot fail), writes the texture
// bitmaps into ProjectFolder, one per name (stopping at the first that
// cannot be written: the textures from there on get no record, and the face
// slots naming them, unless a record the model had names the same file,
// become BLANK) and hands the rest over in Model. No value of the model
// changes.
OptImportResult StageOptImport(State& state, const std::vector<uint8_t>& bytes, const std::string& fileTitle);

// The same for a file on disk, whose bytes count with the need, held to the
// memory the process could get before it was read; where that cannot hold
// the file, the file is counted a page at a time (CountOptFile) and
// refused, naming that whole need.
OptImportResult StageOptImportFile(State& state, const std::string& path, const std::string& fileTitle);

// What the user is told: why nothing was imported, or what of the file could
// not be read; empty when everything was read. The file is named by its
// title, by its path (when given) in the refusal of a title clash.
std::string OptImportMessage(const OptImportResult& result, const std::string& fileTitle,
                             const std::string& path = {});

}  // namespace mirvak
