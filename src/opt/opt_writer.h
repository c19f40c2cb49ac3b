// The OPT writers for XvT and XWA: the file is built from the model a mesh
// at a time, each mesh handed to a temporary file once it is built (the
// textures' pixel levels made from their pictures as they go), after a walk
// that counts where each mesh starts; the temporary file then replaces the
// old one in one step.
//
// File header and mesh table:
//   0  int32  format version: -1 XvT, -5 XWA
//   4  int32  file length - 8
//   8  int32  108 (the pointer value of offset 8)
//  12  byte   2
//  13  byte   0
//  14  int32  mesh count
//  18  int32  122 (the pointer value of the mesh table)
//  22  int32 x mesh count: the pointer value of each mesh's top node
//
// Tree of one mesh (the top node is a GroupNode):
//   XvT: MeshDescriptorNode, TransformNode, geometry group (VertexListNode,
//        TexCoordListNode, VertexNormalListNode, LODGroupNode), one
//        HardpointNode per hardpoint.
//   XWA: VertexListNode, TexCoordListNode, VertexNormalListNode,
//        MeshDescriptorNode, one EngineGlowNode per engine glow,
//        TransformNode, geometry group (child table 0, 0, 0 and the
//        LODGroupNode standing right behind it), one HardpointNode per
//        hardpoint.
// Below the LODGroupNode: per LOD a GroupNode holding, per texture group,
// its texture child (TextureNode, TextureReferenceNode or TextureSwitchNode)
// and its FaceDataNode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/project_files.h"
#include "model/state.h"
#include "opt/opt_format.h"

namespace mirvak {

struct OptWriteHooks {
    // A number in [0, 1) per XWA TextureNode, for its texture id. Empty: the
    // program's random generator (ProgramRandom).
    std::function<float()> NextRandom;
    // Called before and after each mesh is built (0-based index), so a
    // progress window can follow.
    std::function<void(int32_t mesh)> BeforeMesh;
    std::function<void(int32_t mesh)> AfterMesh;
};

struct OptBuildResult {
    std::string Error;                     // empty: built
    std::vector<uint8_t> Bytes;            // the whole file
    std::vector<std::string> WriteStates;  // per texture: "USED" or "UNUSED"
};

// Builds the OPT file of the model; reads the texture bitmaps in
// ProjectFolder. Refuses (Error set, nothing built) when a value of the model
// is not a finite number (NonFiniteValueMessage), when a face's slot-0
// texture name is no texture's file name, a used texture's bitmap cannot be
// read or has a side that is not a power of two, an illumination level lies
// outside 1..16, a used texture's index has more than five digits, a mesh
// has no LOD, or the file would reach 2 GB. Changes nothing in the model.
OptBuildResult BuildOptFile(const State& state, OptGame game, const OptWriteHooks& hooks = {});

// ProjectFolder / OptFileName(ProjectFolderName).
std::string OptFilePath(const State& state, OptGame game);

// Builds the file, writes it over OptFilePath atomically and sets every
// texture's WriteState. Returns an empty string, or the reason nothing was
// written (the model and the old file are then as they were): for a want of
// memory while building it (the hooks' included), kOptNoMemory and what
// follows from it. What the write takes (the pictures of the textures it
// writes, and one mesh's scratch and bytes at a time) is counted before it
// is taken, against the room read once before anything is (AvailableMemory):
// short of it, the write is refused, naming its whole need (MemoryShortfall),
// each bitmap read once, its header counted before the rest of it.
inline constexpr const char* kOptNoMemory = "There is not enough memory to build the OPT file.";
std::string ExportOpt(State& state, OptGame game, const OptWriteHooks& hooks = {});

// The texture id of an XWA TextureNode from r in [0, 1): r x 2147483647 + 1
// in double precision, rounded down. 1 marks XvT files for the reader, so an
// XWA texture never takes it: a draw that gives 1 (or a number outside
// [0, 1)) is drawn again.
int32_t XwaTextureId(const std::function<float()>& nextRandom);

// The program's random generator: std::rand, seeded at start-up; a number
// in [0, 1) with 24 random bits.
float ProgramRandom();

// A repeatable generator of numbers in [0, 1) with 24 random bits
// (splitmix64), for tests and benchmarks.
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}
    float operator()() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / 16777216.0f;
    }

private:
    uint64_t state_;
};

}  // namespace mirvak
