// The OPT container: a little-endian sequence of int32, float32 and byte
// values, built a mesh at a time and handed to the file as it is built.
//
// Every reference from one part of the file to another is a pointer value:
// the target's 0-based offset plus 100, or 0 for no target. The header's
// field at offset 8 holds the pointer value of offset 8 itself (108), so a
// reader finds a target at pointer value - that field + 8.
//
// Every node starts with a NodeHeader of six int32 fields:
//   name pointer, node type, child count, child table pointer,
//   data count (a TextureNode's texture id), data pointer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/project_files.h"
#include "model/records.h"

namespace mirvak {

// Format version at offset 0.
inline constexpr int32_t kOptVersionXvT = -1;
inline constexpr int32_t kOptVersionXWA = -5;

inline constexpr int32_t kPointerBase = 100;  // pointer value = offset + 100
inline constexpr int32_t kNodeHeaderSize = 24;
inline constexpr int32_t kOptHeaderSize = 22;   // up to the mesh table
inline constexpr int32_t kTextureNameSize = 9;  // "TEX" + 5 digits + NUL

// Node types as the file stores them.
enum OptNodeType : int32_t {
    GroupNode = 0,
    FaceDataNode = 1,
    VertexListNode = 3,
    TextureReferenceNode = 7,
    VertexNormalListNode = 11,
    TexCoordListNode = 13,
    TextureNode = 20,
    LODGroupNode = 21,
    HardpointNode = 22,
    TransformNode = 23,
    TextureSwitchNode = 24,
    MeshDescriptorNode = 25,
    TextureAlphaNode = 26,
    EngineGlowNode = 28,
};

// The file being built, held from the first byte not yet handed on
// (Drain) to the last appended. Values are appended at the end; fields
// written earlier (placeholders for pointers and counts) are set in place by
// offset, among the bytes still held. A run of bytes the buffer leaves to
// its owner (Hole: a texture's pixel levels) takes its place in the offsets
// and no memory; the owner hands it on where Drain reaches it. A buffer
// that keeps nothing (Counting) only counts what is appended: the sizes of
// a file before it is written.
class OptBuffer {
public:
    static OptBuffer Counting() {
        OptBuffer counting;
        counting.counting_ = true;
        return counting;
    }

    // Offset of the next byte to be appended.
    int64_t Size() const { return size_; }
    // The pointer value of the next byte to be appended.
    int32_t Pointer() const { return PointerAt(Size()); }
    // The pointer value of a given offset. Files stay below 2 GB (see
    // TooLarge), so every pointer value fits an int32.
    static int32_t PointerAt(int64_t offset) { return static_cast<int32_t>(offset + kPointerBase); }
    // True once the file has grown past what int32 pointer values reach.
    bool TooLarge() const { return Size() > kMaxSize; }

    void Int32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                              static_cast<uint8_t>(u >> 24)};
        Bytes(b, 4);
    }
    // Bit for bit: nothing is rounded or normalised on the way.
    void Float(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        Int32(static_cast<int32_t>(u));
    }
    void Vector(const Vector3& v) {
        Float(v.X);
        Float(v.Y);
        Float(v.Z);
    }
    void Byte(uint8_t v) { Bytes(&v, 1); }
    void Word(uint16_t v) {
        const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        Bytes(b, 2);
    }
    void Bytes(const uint8_t* data, size_t n) {
        size_ += static_cast<int64_t>(n);
        if (!counting_) bytes_.insert(bytes_.end(), data, data + n);
    }
    void Fill(uint8_t value, size_t n) {
        size_ += static_cast<int64_t>(n);
        if (!counting_) bytes_.insert(bytes_.end(), n, value);
    }
    void Zeros32(int32_t count) { Fill(0, static_cast<size_t>(count) * 4); }
    // n bytes whose owner hands them on where Drain reaches them.
    void Hole(int64_t n) {
        if (!counting_) holes_.push_back({size_, bytes_.size(), n});
        size_ += n;
    }

    // A NodeHeader; returns the node's start offset.
    int64_t NodeHeader(int32_t namePointer, int32_t type, int32_t childCount, int32_t childTablePointer,
                       int32_t dataCount, int32_t dataPointer) {
        const int64_t start = Size();
        Int32(namePointer);
        Int32(type);
        Int32(childCount);
        Int32(childTablePointer);
        Int32(dataCount);
        Int32(dataPointer);
        return start;
    }

    // Sets a field among the bytes held (none while counting).
    void SetInt32(int64_t offset, int32_t v) {
        if (counting_) return;
        const auto u = static_cast<uint32_t>(v);
        const size_t at = Index(offset);
        for (size_t i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(u >> (8 * i));
    }
    // Child-table entry k (0-based) of a table at tableOffset := the pointer
    // value of the next byte, i.e. the child about to be appended.
    void LinkChild(int64_t tableOffset, int32_t k) { SetInt32(tableOffset + 4 * int64_t{k}, Pointer()); }

    void Reserve(size_t n) { bytes_.reserve(n); }

    // Hands on every byte held, in order: the runs held to bytes(data, n),
    // each hole to hole(k), k counting the holes since the last drain. The
    // buffer then holds nothing, and goes on at the same offset.
    template <class BytesOut, class HoleOut>
    void Drain(BytesOut&& bytes, HoleOut&& hole) {
        size_t from = 0;
        for (size_t k = 0; k < holes_.size(); ++k) {
            if (holes_[k].Index > from) bytes(bytes_.data() + from, holes_[k].Index - from);
            from = holes_[k].Index;
            hole(k);
        }
        if (bytes_.size() > from) bytes(bytes_.data() + from, bytes_.size() - from);
        bytes_.clear();
        holes_.clear();
        base_ = size_;
    }

    static constexpr int64_t kMaxSize = INT32_MAX - kPointerBase;

private:
    struct HoleAt {
        int64_t Offset;  // in the file
        size_t Index;    // in bytes_: the byte held after it
        int64_t Length;
    };
    // Where the byte at a file offset is held: past the holes before it.
    size_t Index(int64_t offset) const {
        int64_t at = offset - base_;
        for (const HoleAt& hole : holes_)
            if (hole.Offset < offset) at -= hole.Length;
        return static_cast<size_t>(at);
    }

    std::vector<uint8_t> bytes_;
    std::vector<HoleAt> holes_;
    int64_t base_ = 0;  // the offset of bytes_[0]
    int64_t size_ = 0;  // the offset of the next byte
    bool counting_ = false;
};

// The texture's name in an OPT file: TextureLabel of its index ("TEX" and
// five digits) and a NUL; 9 bytes. Indices from 0 to 99999.
std::string OptTextureName(int32_t textureIndex);
inline constexpr int32_t kMaxOptTextureIndex = 99999;

}  // namespace mirvak
