/*
 * Writes and reads the program's 8-bit texture bitmaps and keeps decoded results by file.
 * EncodeTextureBitmap lays out a 1078-byte header and palette and then appends unpadded rows.
 * Reading goes header first: CheckHeader sorts the first 54 bytes into a texture bitmap (with
 * where its padded last row ends), a texture bitmap too large to hold, or some other file. The
 * read functions turn that result into the length ReadFileAsDeclared reads, and can pass the width
 * and height to an admission before any pixel is read. Decode then takes the palette and copies
 * padded or unpadded rows into a Bitmap. BitmapCache keys results by path and a stat stamp and
 * reads a file again only when its stamp differs.
 */
#include "model/bitmap_file.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "model/value_text.h"
#include "util/file_clash.h"
#include "util/file_io.h"
#include "util/message_text.h"
#include "util/paths.h"

namespace mirvak {

namespace {

// Fields are stored little-endian, low byte first.
void Put16(std::vector<uint8_t>& out, std::size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A negative value is written as its two's-complement bits.
void Put32(std::vector<uint8_t>& out, std::size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Little-endian read; the caller must ensure at + 3 is inside b.
uint32_t Get32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t Get16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// A failure has a null bitmap and the reason; wantOfMemory stays false unless the caller sets it.
BitmapResult Fail(std::string why) { return {nullptr, std::move(why)}; }

}  // namespace

std::vector<uint8_t> EncodeTextureBitmap(int32_t width, int32_t height, const std::array<uint8_t, 1024>& paletteBGR0,
                                         const std::vector<uint8_t>& pixels) {
    // The header and palette area starts zero-filled, so the fields not set below (compression,
    // image size, resolution, colours used) stay 0.
    std::vector<uint8_t> out(kBitmapPixelOffset, 0);
    // 19778 is 0x4D42; written low byte first it gives the bytes 'B' then 'M'.
    Put16(out, 0, 19778);  // "BM"
    // The pixels start at 1078, which is the 54-byte header plus the 1024-byte palette.
    Put32(out, 10, kBitmapPixelOffset);
    // 40 is the size of the info header. The fields below set one plane and 8 bits per pixel.
    Put32(out, 14, 40);
    Put32(out, 18, width);
    Put32(out, 22, height);
    Put16(out, 26, 1);
    Put16(out, 28, 8);
    for (std::size_t i = 0; i < paletteBGR0.size(); ++i) out[kBitmapHeaderSize + i] = paletteBGR0[i];
    // Rows are appended unpadded. For example, 3 x 2 pixels give 6 bytes and a file of 1084.
    out.insert(out.end(), pixels.begin(), pixels.end());
    // The total file size is filled in last, once the pixels are appended.
    Put32(out, 2, static_cast<int32_t>(out.size()));
    return out;
}

namespace {

// What a bitmap file's header says of it.
enum class HeaderKind {
    Texture,   // a texture bitmap's: Extent is where its last pixel row ends
    TooLarge,  // a texture bitmap's, declaring more than one can hold
    Other,     // not a texture bitmap's at all
};
struct HeaderCheck {
    HeaderKind Kind = HeaderKind::Other;
    std::string Refusal;  // why the file is no texture bitmap; empty for Texture
    uint64_t Extent = 0;
    int32_t Width = 0;  // for Texture
    int32_t Height = 0;
};

HeaderCheck CheckHeader(const std::vector<uint8_t>& b) {
    // A refusal carries an Extent, width and height of 0.
    auto refuse = [](HeaderKind kind, std::string why) { return HeaderCheck{kind, std::move(why), 0}; };
    // Requiring 54 bytes keeps every fixed-offset read below, up to byte 33, inside b.
    if (b.size() < kBitmapHeaderSize || b[0] != 'B' || b[1] != 'M') return refuse(HeaderKind::Other, "not a BMP file");
    const uint32_t pixelOffset = Get32(b, 10);
    const auto width = static_cast<int32_t>(Get32(b, 18));
    const auto height = static_cast<int32_t>(Get32(b, 22));
    const uint16_t bits = Get16(b, 28);
    const uint32_t compression = Get32(b, 30);
    if (bits != 8)
        return refuse(HeaderKind::Other,
                      "not an 8-bit (256-colour) bitmap: " + std::to_string(bits) + " bits per pixel");
    if (compression != 0) return refuse(HeaderKind::Other, "compressed bitmaps are not supported");
    // A negative height marks a top-down BMP, which is refused here together with zero.
    if (height <= 0) return refuse(HeaderKind::Other, "top-down or empty bitmaps are not supported");
    if (width <= 0) return refuse(HeaderKind::Other, "the bitmap has no width");
    // The sides are capped before the extent is computed, so stride times height stays far below
    // the range of uint64.
    if (width > kBitmapMaxSide || height > kBitmapMaxSide) {
        const std::string most = FormatValue(kBitmapMaxSide);
        return refuse(HeaderKind::TooLarge, "its header declares " + FormatValue(width) + " x " + FormatValue(height) +
                                                " pixels, more than the " + most + " x " + most +
                                                " a texture bitmap can hold");
    }
    // TooLarge is kept apart from Other because ReadBitmapFileToCopy refuses the first kind but
    // copies the second whole.
    if (pixelOffset > kBitmapMaxPixelOffset)
        return refuse(HeaderKind::TooLarge, "its header puts the pixels beyond the first " +
                                                FormatValue(static_cast<int32_t>(kBitmapMaxPixelOffset)) +
                                                " bytes of the file, where a texture bitmap's pixels begin");
    // Rounds the width up to a multiple of 4. For example, width 5 gives stride 8, and a 5 x 2
    // bitmap at offset 1078 has an extent of 1094.
    const uint64_t stride = (static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
    return {HeaderKind::Texture, {}, pixelOffset + stride * static_cast<uint64_t>(height), width, height};
}

BitmapResult Decode(const std::vector<uint8_t>& b) {
    // Decode proceeds only for a Texture header; CheckHeader's reason becomes the error.
    if (const HeaderCheck header = CheckHeader(b); header.Kind != HeaderKind::Texture) return Fail(header.Refusal);
    const uint32_t pixelOffset = Get32(b, 10);
    const uint32_t infoSize = Get32(b, 14);
    // b is at least 54 bytes long here, so b.size() - 14 cannot wrap.
    if (infoSize < 40 || infoSize > b.size() - 14) return Fail("unsupported BMP header");
    const auto width = static_cast<int32_t>(Get32(b, 18));
    const auto height = static_cast<int32_t>(Get32(b, 22));
    // Offset 46 lies inside the 54 bytes that CheckHeader has required.
    const uint32_t coloursUsed = Get32(b, 46);

    Bitmap bitmap;
    bitmap.Width = width;
    bitmap.Height = height;
    const std::size_t paletteAt = 14 + static_cast<std::size_t>(infoSize);
    // A colours-used count of 0 or more than 256 means all 256 entries are taken.
    const std::size_t entries = coloursUsed == 0 || coloursUsed > 256 ? 256 : coloursUsed;
    // The palette must fit in the file and end no later than the pixel offset.
    if (paletteAt + entries * 4 > b.size() || paletteAt + entries * 4 > pixelOffset)
        return Fail("the file is too short for its palette");
    for (std::size_t i = 0; i < entries * 4; ++i) bitmap.Palette[i] = b[paletteAt + i];
    // The fourth byte of each entry is forced to 0; entries beyond the ones read stay zero from
    // Palette's initialiser.
    for (std::size_t i = 3; i < 1024; i += 4) bitmap.Palette[i] = 0;

    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t stride = (w + 3) & ~std::size_t{3};
    if (pixelOffset > b.size()) return Fail("the file is too short for its pixels");
    const std::size_t available = b.size() - pixelOffset;
    std::size_t rowStep;
    // Padded rows are taken whenever enough bytes are available for them. For 5 x 4, exactly 20
    // bytes are read unpadded, 32 or more are read with a step of 8, and 25 are read unpadded with
    // the extra bytes ignored.
    if (available == w * h)
        rowStep = w;  // as the program writes them
    else if (available >= stride * h)
        rowStep = stride;
    else if (available >= w * h)
        rowStep = w;
    else
        return Fail("the file is too short for its pixels");
    // This allocation, or make_shared, may throw bad_alloc, which DecodeTextureBitmap catches.
    bitmap.Pixels.resize(w * h);
    for (std::size_t row = 0; row < h; ++row)
        std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(pixelOffset + row * rowStep), w,
                    bitmap.Pixels.begin() + static_cast<std::ptrdiff_t>(row * w));
    // Shared as const, so the cache and its callers hold the same decoded picture.
    return {std::make_shared<const Bitmap>(std::move(bitmap)), {}};
}

}  // namespace

BitmapResult DecodeTextureBitmap(const std::vector<uint8_t>& bytes) {
    try {
        return Decode(bytes);
    } catch (const std::bad_alloc&) {
        // Flagged as want of memory, so BitmapCache does not keep this result and tries again
        // later.
        BitmapResult failed = Fail("there is not enough memory for its pixels");
        failed.wantOfMemory = true;
        return failed;
    }
}

uint64_t DeclaredBitmapLength(const std::vector<uint8_t>& head) {
    const HeaderCheck header = CheckHeader(head);
    // A texture header asks for its padded extent, and never less than the bytes already in head.
    // Any other header asks for head alone.
    return header.Kind == HeaderKind::Texture ? std::max<uint64_t>(header.Extent, head.size()) : head.size();
}

std::optional<std::vector<uint8_t>> ReadBitmapFileBytes(const std::string& path, std::string* error, bool* wantOfMemory,
                                                        const BitmapAdmission& admit) {
    if (!admit)
        return ReadFileAsDeclared(path, kBitmapHeaderSize, DeclaredBitmapLength, error, kReadFileMaxBytes,
                                  wantOfMemory);
    // The header admitted, the pixels read on through the same open; a
    // refused one reads no further.
    std::string refusal;
    auto bytes = ReadFileAsDeclared(
        path, kBitmapHeaderSize,
        [&admit, &refusal](const std::vector<uint8_t>& head) -> uint64_t {
            const HeaderCheck header = CheckHeader(head);
            // Only a Texture header is offered to admit. For TooLarge or Other, refusal stays
            // empty and DeclaredBitmapLength limits the read to head.
            if (header.Kind == HeaderKind::Texture) refusal = admit(header.Width, header.Height);
            // A refused header stops the read at the bytes already read.
            return refusal.empty() ? DeclaredBitmapLength(head) : head.size();
        },
        error, kReadFileMaxBytes, wantOfMemory);
    // A read that completed under a refusal is turned into a failure that carries admit's reason.
    if (bytes && !refusal.empty()) {
        if (error) *error = std::move(refusal);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadBitmapFileToCopy(const std::string& path, std::string* error,
                                                         const BitmapAdmission& admit) {
    std::string refusal, notAdmitted;
    auto bytes = ReadFileAsDeclared(
        path, kBitmapHeaderSize,
        [&refusal, &notAdmitted, &admit](const std::vector<uint8_t>& head) -> uint64_t {
            const HeaderCheck header = CheckHeader(head);
            if (header.Kind == HeaderKind::Texture) {
                if (admit) notAdmitted = admit(header.Width, header.Height);
                // Asks for exactly the padded extent, so a copy leaves out any bytes after the
                // last row.
                return notAdmitted.empty() ? header.Extent : head.size();
            }
            // Any other file is read whole, up to the kBitmapMaxFileBytes limit passed to
            // ReadFileAsDeclared.
            if (header.Kind == HeaderKind::Other) return UINT64_MAX;  // the whole file
            // Only the TooLarge kind reaches here.
            refusal = header.Refusal;
            return head.size();  // no further
        },
        error, kBitmapMaxFileBytes);
    // notAdmitted is set only for Texture headers and refusal only for TooLarge ones, so at most
    // one of these two branches applies.
    if (bytes && !notAdmitted.empty()) {
        if (error) *error = std::move(notAdmitted);
        return std::nullopt;
    }
    if (bytes && !refusal.empty()) {
        // For example, the reason reads: the quoted path, then "is too large for a texture
        // bitmap:", then the header's reason.
        if (error) *error = QuotedPath(path) + " is too large for a texture bitmap: " + refusal;
        return std::nullopt;
    }
    return bytes;
}

RecordedBitmaps::RecordedBitmaps(const std::vector<Texture>& textures, std::string projectFolder)
    : folder_(std::move(projectFolder)) {
    // Only the file names are kept; a name given by several records is held once.
    for (const Texture& texture : textures) names_.insert(texture.FileName);
}

bool RecordedBitmaps::WouldReplace(const std::string& fileName, std::span<const uint8_t> bytes) const {
    // A name no record holds is no clash, and no file is read for it.
    if (!Names(fileName)) return false;
    // The file already in the folder is taken as a copy takes it, so bytes after its last row do
    // not count in the comparison.
    const auto take = [](const std::string& path) { return ReadBitmapFileToCopy(path); };
    // Only a Different comparison counts as a replacement.
    return CompareFileWith(InFolder(folder_, fileName), bytes, take) == FileComparison::Different;
}

BitmapResult ReadTextureBitmap(const std::string& path) { return ReadTextureBitmap(path, {}); }

BitmapResult ReadTextureBitmap(const std::string& path, const BitmapAdmission& admit) {
    std::string error;
    bool wantOfMemory = false;
    const auto bytes = ReadBitmapFileBytes(path, &error, &wantOfMemory, admit);
    if (!bytes) {
        BitmapResult failed = Fail(error);
        failed.wantOfMemory = wantOfMemory;
        return failed;
    }
    return DecodeTextureBitmap(*bytes);
}

std::optional<std::pair<int32_t, int32_t>> ReadBitmapSize(const std::string& path) {
    // The header as far as the height, and nothing after it.
    constexpr size_t kThroughHeight = 26;
    FileInChunks file;
    if (!file.Open(path, nullptr, UINT64_MAX)) return std::nullopt;
    std::vector<uint8_t> head(kThroughHeight);
    const std::optional<size_t> got = file.ReadAt(0, head.data(), head.size());
    // A file shorter than 26 bytes has no height field.
    if (!got || *got < kThroughHeight) return std::nullopt;
    const auto width = static_cast<int32_t>(Get32(head, 18));
    const auto height = static_cast<int32_t>(Get32(head, 22));
    // Only the two size fields are checked here, not the signature or the bit depth.
    if (width <= 0 || height <= 0 || width > kBitmapMaxSide || height > kBitmapMaxSide) return std::nullopt;
    return std::make_pair(width, height);
}

std::optional<BitmapCache::Stamp> BitmapCache::StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // Seconds and nanoseconds combined into one count of nanoseconds.
    auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return Stamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), st.st_size, ns(st.st_mtim),
                 ns(st.st_ctim)};
}

namespace {

// What is kept of a read: not a want of memory, which the next look tries
// again (a size not read may be one).
bool Keeps(const BitmapResult& read) { return !read.wantOfMemory; }
bool Keeps(const std::optional<std::pair<int32_t, int32_t>>& read) { return read.has_value(); }

}  // namespace

template <class Value, class Read>
Value BitmapCache::Lookup(std::unordered_map<std::string, Kept<Value>>& kept, const std::string& path,
                          const Read& read) {
    // Looked at before the read: a file that changes in between is read
    // again next time.
    const std::optional<Stamp> stamp = StampOf(path);
    if (!stamp) {
        // Nothing to keep; the read says why.
        kept.erase(path);
        return read(path);
    }
    const auto it = kept.find(path);
    // An unchanged stamp returns the kept value without reading the file.
    if (it != kept.end() && it->second.Seen == *stamp) return it->second.Read;
    Value value = read(path);
    // A result that is not kept also removes the older entry for the path.
    if (Keeps(value))
        kept.insert_or_assign(path, Kept<Value>{*stamp, value});
    else
        kept.erase(path);
    return value;
}

BitmapResult BitmapCache::Load(const std::string& path) {
    return Lookup(decoded_, path, [](const std::string& file) { return ReadTextureBitmap(file); });
}

BitmapResult BitmapCache::Load(const std::string& path, const BitmapAdmission& admit) {
    bool refused = false;
    // Wraps admit to record whether it refused this read.
    const BitmapAdmission admitting = [&admit, &refused](int32_t width, int32_t height) {
        std::string refusal = admit(width, height);
        refused = !refusal.empty();
        return refusal;
    };
    // The same decoded_ map as the Load without admission, so a result kept by either Load serves
    // both.
    return Lookup(decoded_, path, [&admitting, &refused](const std::string& file) {
        BitmapResult read = ReadTextureBitmap(file, admitting);
        // Refused by the admission, as for want of memory: read again at
        // the next look.
        if (refused) read.wantOfMemory = true;
        return read;
    });
}

std::shared_ptr<const Bitmap> BitmapCache::Unchanged(const std::string& path) const {
    const auto it = decoded_.find(path);
    if (it == decoded_.end()) return nullptr;
    const std::optional<Stamp> stamp = StampOf(path);
    // A stale or vanished file gives null here, but nothing is erased because this is const.
    if (!stamp || !(it->second.Seen == *stamp)) return nullptr;
    // A kept failure has a null bitmap, so the result is null for it as well.
    return it->second.Read.bitmap;
}

std::vector<std::string> BitmapCache::Paths() const {
    std::vector<std::string> paths;
    paths.reserve(decoded_.size() + sizes_.size());
    for (const auto& [path, kept] : decoded_) paths.push_back(path);
    // A path kept in both maps is listed once.
    for (const auto& [path, kept] : sizes_)
        if (!decoded_.count(path)) paths.push_back(path);
    return paths;
}

std::optional<std::pair<int32_t, int32_t>> BitmapCache::Size(const std::string& path) {
    return Lookup(sizes_, path, [](const std::string& file) { return ReadBitmapSize(file); });
}

}  // namespace mirvak
