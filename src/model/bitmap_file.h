// The texture bitmap files of a project: 8-bit, 256-colour, uncompressed BMP.
// The program writes the palette directly before the pixels and rows without
// padding; it reads those and the padded rows other tools write. Both the
// project reader and the OPT import use these.
//
// The bitmaps the windows show are read through one BitmapCache, the view's
// uploads' (frmmirvak::KeptBitmaps): the texture list's preview and double
// click and the texture pages' marks read through it too, so a click reads
// no file that has not changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/bitmap.h"
#include "model/records.h"

namespace mirvak {

inline constexpr int kBitmapHeaderSize = 54;
inline constexpr int kBitmapPixelOffset = 1078;
// The largest width and height the program reads or writes.
inline constexpr int32_t kBitmapMaxSide = 32768;
// How far into its file a texture bitmap's pixels may begin: its header and
// palette take 1078 bytes as the program writes them, a few more with the
// larger headers of other tools; the rest is room to spare.
inline constexpr uint32_t kBitmapMaxPixelOffset = uint32_t{1} << 20;
// The most of a file a texture bitmap takes: pixels that begin within its
// first kBitmapMaxPixelOffset bytes, and kBitmapMaxSide rows of
// kBitmapMaxSide pixels (a multiple of 4, so rows need no padding).
inline constexpr uint64_t kBitmapMaxFileBytes = kBitmapMaxPixelOffset + uint64_t{kBitmapMaxSide} * kBitmapMaxSide;

// What a memory estimate counts of a texture bitmap of width x height: the
// bytes read of its file (as the program writes it: rows padded to 4), and
// its decoded 8-bit picture with the allocator's share (kPictureBlocksBytes:
// the headers and rounding of the picture's block, shared with its count of
// owners, and of its pixels' block).
inline constexpr int64_t kPictureBlocksBytes = 64;
constexpr int64_t DeclaredBitmapBytes(int64_t width, int64_t height) {
    return kBitmapPixelOffset + ((width + 3) & ~int64_t{3}) * height;
}
constexpr int64_t DecodedPictureBytes(int64_t width, int64_t height) {
    return int64_t{sizeof(Bitmap)} + kPictureBlocksBytes + width * height;
}

// The bytes of such a file: the 54-byte header, the 256-entry palette
// (blue, green, red, 0 per entry) and width x height pixel indices in the
// order given (rows bottom-up), unpadded.
std::vector<uint8_t> EncodeTextureBitmap(int32_t width, int32_t height, const std::array<uint8_t, 1024>& paletteBGR0,
                                         const std::vector<uint8_t>& pixels);

struct BitmapResult {
    std::shared_ptr<const Bitmap> bitmap;  // null on failure
    std::string error;                     // why the file cannot be read
    bool wantOfMemory = false;             // it failed for want of memory
};

// Decodes a file's bytes. Refuses, with the reason, anything but "BM", 8 bits
// per pixel, no compression, a positive width and height (bottom-up rows), a
// header that declares no more than a texture bitmap can hold (a width and
// height of at most kBitmapMaxSide, pixels that begin within the first
// kBitmapMaxPixelOffset bytes; the reason then says the limit) and a file
// long enough for its palette and pixels. Rows may be unpadded (the pixel
// data is exactly width x height bytes) or padded to 4 bytes; bytes after
// the last row are passed over.
BitmapResult DecodeTextureBitmap(const std::vector<uint8_t>& bytes);

// How much of a bitmap file the program reads, told by its first 54 bytes
// (or all it has, when it is shorter): up to the end of the last pixel row
// its header declares, padded to 4 bytes (the header at least); only the
// header itself when the header is no texture bitmap's or declares more than
// one can hold. What
// follows the rows is never read, and the decoder gives the same pixels for
// these bytes as for the whole file.
uint64_t DeclaredBitmapLength(const std::vector<uint8_t>& head);

// What a command that counted a bitmap by its header before it reads it
// says of the width and height the header of the file it reads declares,
// before any pixel is read: an empty string lets the read go on; any other
// text refuses it, as its reason (a bitmap grown since it was counted, and
// counted again, that the room does not hold).
using BitmapAdmission = std::function<std::string(int32_t width, int32_t height)>;

// A bitmap file's bytes, as far as DeclaredBitmapLength says; nullopt with the
// reason in *error when it cannot be read (ReadFileAsDeclared). With admit,
// a texture bitmap's header is handed to it and its pixels read through the
// same open: what was admitted is what is read.
std::optional<std::vector<uint8_t>> ReadBitmapFileBytes(const std::string& path, std::string* error = nullptr,
                                                        bool* wantOfMemory = nullptr,
                                                        const BitmapAdmission& admit = {});

// A bitmap file's bytes as a copy of it takes them: a texture bitmap as far
// as its header declares (the copy is the same bitmap, without the bytes
// after its last row); any other file whole, when it is no larger than the
// most a texture bitmap takes (kBitmapMaxFileBytes). A header that declares
// more than a texture bitmap can hold is refused, and so is a larger file:
// nullopt, with the reason naming the file and the limit in *error.
// With admit, a texture bitmap's header is handed to it before the rest is
// read through the same open, as ReadBitmapFileBytes does.
std::optional<std::vector<uint8_t>> ReadBitmapFileToCopy(const std::string& path, std::string* error = nullptr,
                                                         const BitmapAdmission& admit = {});

// The bitmaps of the project folder that the model's texture records name,
// which the merge and the OPT import may not replace with another picture.
class RecordedBitmaps {
public:
    RecordedBitmaps(const std::vector<Texture>& textures, std::string projectFolder);

    // Whether a record names the file.
    bool Names(const std::string& fileName) const { return names_.count(fileName) > 0; }

    // Whether writing bytes (a bitmap as a copy takes it) to the file of that
    // name would put another picture in place of one a record names: a
    // record names it, and what is there, taken as a copy takes it
    // (ReadBitmapFileToCopy), holds other bytes or cannot be taken. A file
    // that holds the same bitmap with other bytes after its last row is no
    // clash; nothing at the name is none.
    bool WouldReplace(const std::string& fileName, std::span<const uint8_t> bytes) const;

private:
    std::unordered_set<std::string> names_;
    std::string folder_;
};

// Reads (ReadBitmapFileBytes) and decodes a file.
BitmapResult ReadTextureBitmap(const std::string& path);
// The same, the header admitted first (a refusal of admit's is the error).
BitmapResult ReadTextureBitmap(const std::string& path, const BitmapAdmission& admit);

// The width and height fields of a bitmap file's header, checked: nullopt
// when the file cannot be read, is shorter than its header, or holds a width
// or height that is not positive or beyond 32768. Reads the first 26 bytes
// alone, through a FileInChunks (a file put in its place once it is open is
// not what it reads).
std::optional<std::pair<int32_t, int32_t>> ReadBitmapSize(const std::string& path);

// Bitmaps by path, each read again only when its file changed: the decoded
// bitmaps (ReadTextureBitmap) and the sizes their headers give
// (ReadBitmapSize), kept apart. A file is known by its device and file
// number, size, and the times of its last change of content and of any
// change (which no one can set back): a file written in place, replaced by
// another or touched is read again. A read that failed for want of memory is
// not kept: it is tried again at the next look.
class BitmapCache {
public:
    BitmapResult Load(const std::string& path);
    // The same, a file not kept read with its header admitted first
    // (ReadTextureBitmap); a read admit refused is not kept either.
    BitmapResult Load(const std::string& path, const BitmapAdmission& admit);
    // The bitmap Load keeps of the file while the file is as it was read,
    // else null; reads nothing (a look at the file's stamp).
    std::shared_ptr<const Bitmap> Unchanged(const std::string& path) const;
    std::optional<std::pair<int32_t, int32_t>> Size(const std::string& path);
    // Forgets every file: open and new, which replace the model's textures,
    // so that the bitmaps of the project before are not held beside the
    // new ones.
    void Clear() {
        decoded_.clear();
        sizes_.clear();
    }
    // The paths of the files it keeps, decoded or sized, in no order.
    std::vector<std::string> Paths() const;

private:
    struct Stamp {
        uint64_t Device = 0;
        uint64_t Inode = 0;
        int64_t Size = -1;
        int64_t ModifiedNs = -1;
        int64_t ChangedNs = -1;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> StampOf(const std::string& path);
    template <class Value>
    struct Kept {
        Stamp Seen;
        Value Read;
    };
    template <class Value, class Read>
    static Value Lookup(std::unordered_map<std::string, Kept<Value>>& kept, const std::string& path, const Read& read);
    std::unordered_map<std::string, Kept<BitmapResult>> decoded_;
    std::unordered_map<std::string, Kept<std::optional<std::pair<int32_t, int32_t>>>> sizes_;
};

}  // namespace mirvak
