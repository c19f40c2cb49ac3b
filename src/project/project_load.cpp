#include "project/project_load.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "model/bitmap_file.h"
#include "model/heap_bytes.h"
#include "model/lost_textures.h"
#include "model/value_text.h"
#include "project/project_convert.h"
#include "util/byte_order_mark.h"
#include "util/file_clash.h"
#include "util/file_io.h"
#include "util/line_blocks.h"
#include "util/memory_room.h"
#include "util/message_text.h"
#include "util/paths.h"

namespace mirvak {

namespace fs = std::filesystem;

namespace {

std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

constexpr const char* kCannotOpen = "Cannot open the project file";
constexpr const char* kCannotConvert = "Cannot convert the older project file";

// What decoding the textures' bitmaps takes, told by their headers alone
// (ReadBitmapSize, the first 26 bytes of each file, each file once), taken
// a texture record at a time: every picture and the bytes the largest
// one's decode reads; and what the windows hold of each record's picture
// once they show it, texture 0's previewed unless the model shows one of
// its own (modelShowsTexture). A file whose header cannot be read counts
// nothing; its decode says why. The names met are held, to tell a file
// named twice: once they, with what is held beside them (besideNames), are
// more than the room holds as work (RoomTaken), no more records are
// counted, and what was counted is only the least the pictures take
// (Stopped).
class PictureTally {
public:
    PictureTally(const BitmapLocator& locate, bool modelShowsTexture, std::optional<uint64_t> room = std::nullopt,
                 uint64_t besideNames = 0)
        : locate_(locate), preview_(!modelShowsTexture), room_(room), held_(besideNames) {}

    void Add(const std::string& fileName) {
        const bool first = records_++ == 0;
        if (stopped_) return;
        const auto [at, fresh] = sizes_.try_emplace(fileName);
        if (fresh) {
            held_ += kBytesPerName + NameBytesApart(fileName.size());
            if (room_ && RoomTaken({.Work = held_, .Kept = 0}) > *room_) {
                sizes_.erase(at);
                stopped_ = true;
                return;
            }
            at->second = ReadBitmapSize(locate_(fileName));
            if (!at->second) return;
            const int64_t width = at->second->first, height = at->second->second;
            counts_.PictureBytes += DecodedPictureBytes(width, height);
            largestRead_ = std::max(largestRead_, DeclaredBitmapBytes(width, height));
        }
        if (at->second) CountShownPicture(counts_, at->second->first, at->second->second, first && preview_);
    }

    StagedCounts Counts() const {
        StagedCounts counts = counts_;
        counts.PictureBytes += largestRead_;
        return counts;
    }
    bool Stopped() const { return stopped_; }

    // The width and height counted of a file (nullopt: its header could not
    // be read), or nullptr where none was counted.
    const std::optional<std::pair<int32_t, int32_t>>* Counted(const std::string& fileName) const {
        const auto found = sizes_.find(fileName);
        return found == sizes_.end() ? nullptr : &found->second;
    }

    // The records of textures counted again, every one of them counted
    // before (not Stopped), with the file fileName as large as size: from
    // the sizes held, reading nothing.
    void Recount(const std::vector<Texture>& textures, const std::string& fileName, std::pair<int32_t, int32_t> size) {
        sizes_[fileName] = size;
        counts_ = StagedCounts{};
        largestRead_ = 0;
        for (const auto& [name, counted] : sizes_) {
            if (!counted) continue;
            counts_.PictureBytes += DecodedPictureBytes(counted->first, counted->second);
            largestRead_ = std::max(largestRead_, DeclaredBitmapBytes(counted->first, counted->second));
        }
        bool first = true;
        for (const Texture& texture : textures) {
            const auto found = sizes_.find(texture.FileName);
            if (found != sizes_.end() && found->second)
                CountShownPicture(counts_, found->second->first, found->second->second, first && preview_);
            first = false;
        }
    }

private:
    // A name's entry in the table, with its share of the buckets.
    static constexpr uint64_t kBytesPerName = 96;
    const BitmapLocator& locate_;
    const bool preview_;
    const std::optional<uint64_t> room_;
    std::unordered_map<std::string, std::optional<std::pair<int32_t, int32_t>>> sizes_;
    StagedCounts counts_;
    int64_t largestRead_ = 0;
    size_t records_ = 0;
    uint64_t held_ = 0;
    bool stopped_ = false;
};

// The whole need of staging a project file of fileBytes: its bytes, held
// while its records are read, with an older file's converted text
// (converted) and the records (their count's Need); then, once the bytes
// are let go, in the room they leave, the pictures with what the windows
// take to show them and the view's lists of the meshes, drawn textured in
// texture mode, and what else the windows show anew (besides: a merge's
// copies of bitmaps the model's textures show).
uint64_t StagingNeed(uint64_t fileBytes, uint64_t converted, const ProjectFileCount& count,
                     const StagedCounts& pictures, const StagedCounts& besides, bool textured) {
    StagedCounts shown = pictures;
    shown.ShownMeshes = count.Shown.ShownMeshes;
    shown.ShownFaces = count.Shown.ShownFaces;
    shown.ShownTextureChanges = count.Shown.ShownTextureChanges;
    shown.ShownTextures += besides.ShownTextures;
    shown.ShownPixels += besides.ShownPixels;
    shown.Textured = textured;
    return HeapBytes(fileBytes) + converted + count.Need + BytesBeyondFreed(StagedModelBytes(shown), fileBytes);
}

// The refusal of a need beyond the room, naming the file, or empty.
std::string StagingShortfall(const char* action, const std::string& path, uint64_t need,
                             const std::optional<uint64_t>& room, bool atLeast) {
    const std::string why = MemoryShortfall(need, room, atLeast);
    return why.empty() ? why : DescribeProjectError(action, path, {0, why});
}

// What staging a project file takes, as StageProjectFile stages it.
struct Staging {
    const std::string& path;
    PickCounters start;
    const BitmapLocator& locate;
    bool modelShowsTexture;
    bool textured;
    const StagedCounts& besides;
    // The bytes the process can get, read once before the file is: the
    // command's whole need is held to it.
    std::optional<uint64_t> room;
    NeedCountedAgain* countAgain;

    // The refusal of a need beyond the room, or empty.
    std::string Shortfall(const char* action, uint64_t need, bool atLeast) const {
        return StagingShortfall(action, path, need, room, atLeast);
    }
};

// The refusal of a file there is no room to hold: its need counted from
// its lines, read in blocks (an older file's only as far as its bytes and
// its conversion: more than those).
std::string RefuseUnheldFile(const Staging& s, FileInChunks& file) {
    uint8_t head[16];
    const std::optional<size_t> got = file.ReadAt(0, head, sizeof head);
    if (!got) return DescribeProjectError(kCannotOpen, s.path, {0, file.Error()});
    const std::string_view start(reinterpret_cast<const char*>(head), *got);
    const uint64_t bom = start.size() - WithoutByteOrderMark(start).size();
    if (FirstLine(WithoutByteOrderMark(start)) != kProjectVersion)
        return s.Shortfall(kCannotConvert, HeapBytes(file.Size()) + ConversionBytes(file.Size() - bom), true);
    LineBlocks blocks(file, LineEnds::Lf);
    PictureTally pictures(s.locate, s.modelShowsTexture, s.room);
    ProjectFileCount count;
    const ProjectFileError error = CountProjectFile(
        blocks, s.start, [&](const std::string& name) { pictures.Add(name); }, count);
    if (error.Failed()) return DescribeProjectError(kCannotOpen, s.path, error);
    return s.Shortfall(kCannotOpen, StagingNeed(file.Size(), 0, count, pictures.Counts(), s.besides, s.textured),
                       pictures.Stopped());
}

// StageProjectFile, leaving a failure to allocate to its caller.
std::string StageProjectFileOrThrow(const Staging& s, StagedProject& staged) {
    const std::string& path = s.path;
    ConvertedProject converted;
    // What the need was counted of, held for a bitmap grown since its header
    // was counted: the file's size and conversion, its records, the pictures.
    uint64_t fileBytes = 0, conversion = 0;
    ProjectFileCount count;
    std::optional<PictureTally> pictures;
    {
        FileInChunks file;
        std::string why;
        if (!file.Open(path, &why)) return DescribeProjectError(kCannotOpen, path, {0, why});
        const uint64_t held = HeapBytes(file.Size());
        if (s.room && held > *s.room) return RefuseUnheldFile(s, file);
        // Read through the same open: the file counted is the file read.
        const auto bytes = file.ReadWhole(&why);
        if (!bytes) return DescribeProjectError(kCannotOpen, path, {0, why});
        // A file another program saved may begin with a byte-order mark:
        // its version is the first line after it.
        const std::string_view text = WithoutByteOrderMark(AsText(*bytes));
        fileBytes = bytes->size();
        if (FirstLine(text) != kProjectVersion) {
            // Its records are counted once it is converted: it needs more.
            conversion = ConversionBytes(text.size());
            why = s.Shortfall(kCannotConvert, HeapBytes(bytes->size()) + conversion, true);
            if (!why.empty()) return why;
            ProjectFileError error = ConvertProjectText(text, converted);
            if (error.Failed()) return DescribeProjectError(kCannotConvert, path, error);
            staged.Converted = true;
        }
        const std::string_view current = staged.Converted ? std::string_view(converted.Text) : text;
        // The records beside the file's text and its conversion.
        std::optional<uint64_t> beside;
        if (s.room) beside = *s.room - std::min(*s.room, HeapBytes(bytes->size()) + conversion);
        pictures.emplace(s.locate, s.modelShowsTexture, s.room, HeapBytes(bytes->size()) + conversion);
        ProjectFileError error = ParseProjectFile(current, s.start, staged.Content, beside, &count.Need);
        if (error.Failed() && beside && count.Need > *beside) {
            // Beyond the room: the records go, and the rest of the file is
            // counted without them, for the whole need.
            staged.Content = ProjectContent{};
            error = CountProjectFile(
                current, s.start, [&](const std::string& name) { pictures->Add(name); }, count);
        } else if (!error.Failed()) {
            for (const Texture& texture : staged.Content.Textures) pictures->Add(texture.FileName);
            CountShownMeshes(count.Shown, staged.Content.Meshes);
        }
        if (error.Failed()) {
            if (staged.Converted) error.Line = SourceLine(converted, error.Line);
            return DescribeProjectError(kCannotOpen, path, error);
        }
        // The records with the pictures they will show and the view's lists
        // of their meshes, before any picture is decoded. The file's text
        // goes before the pictures are decoded and the view draws the
        // model: those take only what they need beyond it.
        why = s.Shortfall(kCannotOpen,
                          StagingNeed(fileBytes, conversion, count, pictures->Counts(), s.besides, s.textured),
                          pictures->Stopped());
        if (!why.empty()) return why;
    }

    // Every bitmap, before anything of the program changes: each header
    // read again through the open that reads its pixels, and a bitmap of
    // another size than its header had when it was counted (put in its place
    // since) counted again, the whole need held to the same room, before its
    // pixels are read; refused as the count refuses.
    std::map<std::string, std::shared_ptr<const Bitmap>> loaded;
    ProjectContent& content = staged.Content;
    for (size_t t = 0; t < content.Textures.size(); ++t) {
        Texture& texture = content.Textures[t];
        auto found = loaded.find(texture.FileName);
        if (found == loaded.end()) {
            std::string grown;
            const auto admit = [&](int32_t width, int32_t height) -> std::string {
                const std::pair<int32_t, int32_t> size{width, height};
                const auto* counted = pictures->Counted(texture.FileName);
                if (counted && *counted == size) return {};
                pictures->Recount(content.Textures, texture.FileName, size);
                grown = s.Shortfall(
                    kCannotOpen, StagingNeed(fileBytes, conversion, count, pictures->Counts(), s.besides, s.textured),
                    false);
                return grown;
            };
            const BitmapResult result = ReadTextureBitmap(s.locate(texture.FileName), admit);
            if (!grown.empty()) return grown;
            if (!result.bitmap) {
                int32_t line = content.TextureLines[t];
                if (staged.Converted) line = SourceLine(converted, line);
                return DescribeProjectError(kCannotOpen, path,
                                            {line, "the bitmap " + Quoted(texture.FileName) +
                                                       " named there cannot be read (" + result.error + ")"});
            }
            found = loaded.emplace(texture.FileName, result.bitmap).first;
        }
        texture.Picture = found->second;
    }
    if (staged.Converted) staged.ConvertedText = std::move(converted.Text);
    if (s.countAgain)
        *s.countAgain = [path = s.path, room = s.room, textured = s.textured, fileBytes, conversion, count,
                         pictures = pictures->Counts()](const StagedCounts& besides) {
            return StagingShortfall(
                kCannotOpen, path, StagingNeed(fileBytes, conversion, count, pictures, besides, textured), room, false);
        };
    return {};
}

}  // namespace

std::string StageProjectFile(const std::string& path, PickCounters start, const BitmapLocator& locate,
                             StagedProject& staged, bool modelShowsTexture, bool textured, const StagedCounts& besides,
                             NeedCountedAgain* countAgain) {
    staged = StagedProject{};
    try {
        const Staging staging{path, start, locate, modelShowsTexture, textured, besides, AvailableMemory(), countAgain};
        std::string why = StageProjectFileOrThrow(staging, staged);
        if (!why.empty()) staged = StagedProject{};
        return why;
    } catch (const std::bad_alloc&) {
        staged = StagedProject{};
        return DescribeProjectError(kCannotOpen, path, {0, "there is not enough memory to read it"});
    }
}

std::string StageProjectToOpen(const std::string& path, StagedProject& staged, std::string& lostTextures,
                               bool textured) {
    lostTextures.clear();
    std::string why = StageProjectFile(path, PickCounters{}, BitmapsIn(FolderOf(path)), staged, false, textured);
    if (why.empty()) {
        try {
            lostTextures = BlankUnknownTextures(staged.Content);
        } catch (const std::bad_alloc&) {
            staged = StagedProject{};
            lostTextures.clear();
            return DescribeProjectError(kCannotOpen, path, {0, "there is not enough memory to read it"});
        }
    }
    if (!why.empty()) {
        staged = StagedProject{};
        lostTextures.clear();
    }
    return why;
}

StagedModel StagedModelOf(ProjectContent&& content) {
    StagedModel model;
    model.Meshes = std::move(content.Meshes);
    model.MeshNames = std::move(content.MeshNames);
    model.Textures = std::move(content.Textures);
    model.Counters = content.Counters;
    return model;
}

std::string BlankUnknownTextures(ProjectContent& content, const std::vector<Texture>& alsoKnown) {
    std::unordered_set<std::string> records;
    for (const Texture& texture : content.Textures) records.insert(texture.FileName);
    for (const Texture& texture : alsoKnown) records.insert(texture.FileName);
    const LostTextures lost = BlankTexturesMissingFrom(content.Meshes, records);
    if (lost.Faces == 0) return {};
    constexpr size_t kNamesShown = 5;
    std::string names;
    const size_t shown = std::min(lost.Names.size(), kNamesShown);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) names += i + 1 == lost.Names.size() ? " or " : ", ";
        names += Quoted(lost.Names[i]);
    }
    if (lost.Names.size() > shown)
        names += " or any of " + FormatValue(static_cast<int32_t>(lost.Names.size() - shown)) + " other names";
    return FacesLostTheirTexture(lost.Faces) + ": the project has no texture named " + names + ".";
}

BitmapLocator BitmapsIn(const std::string& folder) {
    return [folder](const std::string& name) { return InFolder(folder, name); };
}

BitmapLocator MergedBitmaps(const std::string& otherFolder, const std::string& projectFolder) {
    return [otherFolder, projectFolder](const std::string& name) {
        const std::string other = InFolder(otherFolder, name);
        // Whatever is there under the name, so that an entry that is not a
        // plain file is refused rather than passed over.
        std::error_code ec;
        if (IsBitmapFileName(name) && fs::exists(other, ec)) return other;
        return InFolder(projectFolder, name);
    };
}

std::string WriteConvertedFile(const std::string& path, const StagedProject& staged) {
    if (!staged.Converted) return {};
    const std::string folder = FolderOf(path);
    const std::string why = WriteFileAtomically(folder, FileTitleOf(path), staged.ConvertedText);
    if (why.empty()) return {};
    const std::string version(kProjectVersion);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return "The project file " + QuotedPath(path) + " has an older layout and needs converting to version " +
               version + " before it can be read, but its folder " + QuotedPath(folder) +
               " is read-only, so the converted file cannot be written there.  Copy the project to a folder you can "
               "write to, or make this one writable, and try again.";
    return "Cannot rewrite the older project file " + QuotedPath(path) + " as version " + version + ": " + why + ".";
}

bool IsBitmapFileName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return ext == ".bmp";
}

namespace {

// An entry of a folder: its name, what it is with links followed, and
// whether it is a link itself.
struct FolderEntry {
    std::string Name;
    bool PlainFile = false;
    bool Folder = false;
    bool Link = false;
};

// The entries of a folder (not "." and ".."), read through the system's
// own calls: the standard library's walk of a folder ends the program when
// an allocation inside it fails. An entry that cannot be looked at is
// neither a plain file nor a folder. An empty string, or why the folder
// cannot be listed.
std::string ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::strerror(errno);
    struct Closer {
        DIR* dir;
        ~Closer() { ::closedir(dir); }
    } closer{dir};
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) return errno == 0 ? std::string() : std::strerror(errno);
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry& e = entries.emplace_back();
        e.Name = name;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0) {
            e.PlainFile = S_ISREG(st.st_mode);
            e.Folder = S_ISDIR(st.st_mode);
        }
        e.Link = ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    }
}

}  // namespace

std::vector<std::string> ListBitmapFiles(const std::string& folder) {
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    std::vector<std::string> names;
    for (FolderEntry& entry : entries)
        if (entry.PlainFile && IsBitmapFileName(entry.Name)) names.push_back(std::move(entry.Name));
    std::sort(names.begin(), names.end());
    return names;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

namespace {

// The width and height counted of each bitmap of the other folder a copy of
// which would replace one the model's records name (nullopt: its header
// could not be read), by file name.
using CopySizes = std::unordered_map<std::string, std::optional<std::pair<int32_t, int32_t>>>;

// What the windows take to show anew the model's records whose bitmap a
// copy of sizes replaces, each record as large as its copy was counted.
StagedCounts ShownAnew(const std::vector<Texture>& modelTextures, const CopySizes& sizes) {
    StagedCounts shown;
    for (const Texture& texture : modelTextures) {
        const auto found = sizes.find(texture.FileName);
        if (found != sizes.end() && found->second)
            CountShownPicture(shown, found->second->first, found->second->second, false);
    }
    return shown;
}

// The sizes of the copies of the other folder's bitmaps that would replace a
// bitmap of the model's records (as StageProjectBitmaps stages them: a plain
// file of a bitmap's name there, not the project folder's own), from their
// headers before anything is read.
CopySizes CopiesShownAnew(const std::string& otherFolder, const std::string& projectFolder,
                          const std::vector<Texture>& modelTextures) {
    CopySizes sizes;
    if (modelTextures.empty() || SameFile(otherFolder, projectFolder)) return sizes;
    for (const Texture& texture : modelTextures) {
        if (!IsBitmapFileName(texture.FileName) || sizes.count(texture.FileName)) continue;
        const std::string from = InFolder(otherFolder, texture.FileName);
        struct stat st {};
        if (::stat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (SameFile(from, InFolder(projectFolder, texture.FileName))) continue;
        sizes.emplace(texture.FileName, ReadBitmapSize(from));
    }
    return sizes;
}

// Stages the copies of the other folder's bitmaps (none when it is the
// project folder, never a file onto itself), in the order of their names,
// each with the picture the model's records that name it show once it is in
// place: the merged project's own where it names the file, else the copy's
// decoded where a record of the model names it (null where none does, or the
// file is no bitmap that can be read). A copy that would replace a bitmap of
// the project folder that a texture of the model uses with another picture
// is named in clashes: the model's textures would show the other project's
// pictures once the project is opened again, and in every export. A bitmap
// holding the same picture copies as any other.
//
// A copy a record of the model names is read through the open that reads
// its header again: one of another size than sizes counted it is counted
// again (countAgain, the whole need held to the same room) before it is
// read, and refused short of it (refused: the message).
std::string StageProjectBitmaps(const std::string& fromFolder, const std::string& toFolder,
                                const std::vector<Texture>& modelTextures, const std::vector<Texture>& mergedTextures,
                                PreparedMerge& merge, std::vector<std::string>& clashes, CopySizes& sizes,
                                const NeedCountedAgain& countAgain, std::string& refused) {
    if (SameFile(fromFolder, toFolder)) return {};
    const RecordedBitmaps recorded(modelTextures, toFolder);
    std::unordered_map<std::string, std::shared_ptr<const Bitmap>> merged;
    for (const Texture& texture : mergedTextures) merged.emplace(texture.FileName, texture.Picture);
    for (const std::string& name : ListBitmapFiles(fromFolder)) {
        const std::string from = InFolder(fromFolder, name);
        const std::string to = InFolder(toFolder, name);
        if (SameFile(from, to)) continue;
        // Once the merge is refused, only the other clashes are looked for.
        if (!clashes.empty() && !recorded.Names(name)) continue;
        std::string why;
        BitmapAdmission admit;
        if (recorded.Names(name) && countAgain)
            admit = [&](int32_t width, int32_t height) -> std::string {
                const std::optional<std::pair<int32_t, int32_t>> size{{width, height}};
                const auto counted = sizes.find(name);
                if (counted != sizes.end() && counted->second == size) return {};
                sizes[name] = size;
                refused = countAgain(ShownAnew(modelTextures, sizes));
                return refused;
            };
        const auto bytes = ReadBitmapFileToCopy(from, &why, admit);
        if (!refused.empty()) return refused;
        if (!bytes) return why;
        if (recorded.WouldReplace(name, *bytes)) {
            clashes.push_back(name);
            continue;
        }
        if (!clashes.empty()) continue;  // the merge is refused: nothing more to stage
        std::shared_ptr<const Bitmap> picture;
        if (const auto found = merged.find(name); found != merged.end())
            picture = found->second;
        else if (recorded.Names(name))
            picture = DecodeTextureBitmap(*bytes).bitmap;
        why = merge.Bitmaps.Add(name, *bytes);
        if (!why.empty()) return why;
        merge.BitmapNames.push_back(name);
        merge.Pictures.push_back(std::move(picture));
    }
    return {};
}

// The refusal of a merge whose bitmaps would replace those of clashes.
std::string BitmapClash(const std::string& path, const std::vector<std::string>& clashes) {
    const bool one = clashes.size() == 1;
    return "Cannot merge " + QuotedPath(path) + ": " + (one ? "the bitmap " : "the bitmaps ") + QuotedNames(clashes) +
           " of its folder would replace " +
           (one ? "the bitmap of that name in the project folder, which the model's textures use, and it holds "
                  "another picture. Give it another name"
                : "the bitmaps of those names in the project folder, which the model's textures use, and they hold "
                  "other pictures. Give them other names") +
           " in one of the two projects (the bitmap files and the textures naming them), and merge again.";
}

std::string CannotCopy(const std::string& otherFolder, const std::string& why) {
    return "Cannot copy the bitmaps of " + QuotedPath(otherFolder) + " into the project folder: " + why + ".";
}

}  // namespace

std::string PrepareMerge(const std::string& path, PickCounters start, const std::string& projectFolder,
                         const std::vector<Texture>& modelTextures, PreparedMerge& merge, bool textured) {
    merge = PreparedMerge{};
    const std::string otherFolder = FolderOf(path);
    merge.Path = path;
    merge.OtherFolder = otherFolder;
    std::string why;
    CopySizes sizes;
    NeedCountedAgain countAgain;
    try {
        sizes = CopiesShownAnew(otherFolder, projectFolder, modelTextures);
        why = StageProjectFile(path, start, MergedBitmaps(otherFolder, projectFolder), merge.Project,
                               !modelTextures.empty(), textured, ShownAnew(modelTextures, sizes), &countAgain);
    } catch (const std::bad_alloc&) {
        why = DescribeProjectError(kCannotOpen, path, {0, "there is not enough memory to read it"});
    }
    if (why.empty()) {
        try {
            merge.Bitmaps = StagedFiles(projectFolder);
            std::vector<std::string> clashes;
            std::string refused;
            why = StageProjectBitmaps(otherFolder, projectFolder, modelTextures, merge.Project.Content.Textures, merge,
                                      clashes, sizes, countAgain, refused);
            if (!refused.empty())
                why = refused;
            else if (!why.empty())
                why = CannotCopy(otherFolder, why);
            else if (!clashes.empty())
                why = BitmapClash(path, clashes);
        } catch (const std::bad_alloc&) {
            why = CannotCopy(otherFolder, "there is not enough memory");
        }
    }
    if (why.empty()) why = WriteConvertedFile(path, merge.Project);
    if (!why.empty()) merge = PreparedMerge{};
    return why;
}

std::string CommitMerge(PreparedMerge& merge, std::vector<Texture>& textures) {
    const FilesWritten written = merge.Bitmaps.Commit();
    merge.BitmapsWritten = written.Count;
    // Nothing here takes memory: the pictures are ready, and the names sorted.
    const auto first = merge.BitmapNames.begin();
    const auto end = first + static_cast<std::ptrdiff_t>(written.Count);
    for (Texture& texture : textures) {
        const auto found = std::lower_bound(first, end, texture.FileName);
        if (found != end && *found == texture.FileName)
            texture.Picture = merge.Pictures[static_cast<size_t>(found - first)];
    }
    if (written.Count == merge.BitmapNames.size()) return {};
    return CannotCopy(merge.OtherFolder, written.Error);
}

std::string CommitPreparedMerge(PreparedMerge& merge, State& state, StagedModel& model, std::string& warning) {
    std::vector<bool> there;  // a file of each copy's name, before the copies are put in place
    try {
        warning = BlankUnknownTextures(merge.Project.Content, state.Textures);
        model = StagedModelOf(std::move(merge.Project.Content));
        // Room first, so that once the bitmaps are in place nothing can fail.
        ReserveForStagedModel(state, model);
        // The copies that will be new in the folder, in the order they are
        // put in place: what taking the merge back removes.
        model.NewFiles.reserve(merge.BitmapNames.size());
        for (const std::string& name : merge.BitmapNames) model.NewFiles.push_back(InFolder(state.ProjectFolder, name));
        there = FilesThere(model.NewFiles);
    } catch (const std::bad_alloc&) {
        model = StagedModel{};
        warning.clear();
        const std::string path = merge.Path;
        merge = PreparedMerge{};  // the staged copies removed
        return "Cannot merge " + QuotedPath(path) + ": there is not enough memory to add its model.";
    }
    std::string why = CommitMerge(merge, state.Textures);
    KeepNewFiles(model.NewFiles, there, merge.BitmapsWritten);
    return why;
}

std::string CheckProjectName(const std::string& name) {
    const bool dotsOnly = !name.empty() && name.find_first_not_of('.') == std::string::npos;
    const bool plain = IsPlainFileName(name) && name.find(':') == std::string::npos;
    if (!dotsOnly && plain) return {};
    return Quoted(name) +
           " cannot name a project folder.  Give one folder name, not made of dots alone and without \\, / or :.";
}

namespace {

// A limit of the file system at path (pathconf): -1 when it has none; the
// system's usual one when the path cannot be examined.
int64_t FileSystemLimit(const std::string& path, int which, int64_t usual) {
    errno = 0;
    const long limit = ::pathconf(path.c_str(), which);
    if (limit >= 0) return limit;
    return errno == 0 ? -1 : usual;
}

std::string ByteCount(size_t bytes) { return FormatValue(static_cast<int32_t>(std::min<size_t>(bytes, INT32_MAX))); }

// How long a name may be, when one can be.
std::string NameAdvice(int64_t most) {
    if (most < 1) return "  No project name fits there.";
    return "  Give a name of at most " + ByteCount(static_cast<size_t>(most)) + " bytes.";
}

}  // namespace

std::string CheckProjectNameFits(const std::string& name, const std::string& startFolder) {
    std::string longest = ProjectFileName(name);
    for (const OptGame game : {OptGame::XvT, OptGame::XWA})
        if (std::string opt = OptFileName(name, game); opt.size() > longest.size()) longest = std::move(opt);
    const auto added = static_cast<int64_t>(longest.size() - name.size());  // the same for every name
    const std::string start = startFolder.empty() ? "." : startFolder;

    const int64_t nameMax = FileSystemLimit(start, _PC_NAME_MAX, NAME_MAX);
    if (nameMax >= 0 && static_cast<int64_t>(longest.size()) > nameMax) {
        return Quoted(name) + " is too long to name a project: its files would have names of " +
               ByteCount(longest.size()) + " bytes (the name followed by \"" + longest.substr(name.size()) +
               "\"), and the file system takes names of at most " + ByteCount(static_cast<size_t>(nameMax)) +
               " bytes." + NameAdvice(nameMax - added);
    }

    // Paths: the limit counts the end mark, so a path holds one byte less.
    const int64_t pathMax = FileSystemLimit(start, _PC_PATH_MAX, PATH_MAX);
    if (pathMax <= 0) return {};
    const std::string root = RealPath(start).value_or(start);
    const std::string path = InFolder(InFolder(root, name), longest);
    const int64_t longestPath = pathMax - 1;
    if (static_cast<int64_t>(path.size()) <= longestPath) return {};
    // Each byte of the name is in the path twice: in the folder and the file.
    const auto fixed = static_cast<int64_t>(path.size() - 2 * name.size());
    return Quoted(name) + " is too long to name a project in the folder " + QuotedPath(startFolder) +
           ": the paths of its files would have " + ByteCount(path.size()) +
           " bytes, and the system takes paths of at most " + ByteCount(static_cast<size_t>(longestPath)) + " bytes." +
           NameAdvice(std::min(nameMax < 0 ? INT64_MAX : nameMax - added, (longestPath - fixed) / 2));
}

FolderState ProjectFolderState(const std::string& folder, std::string* reason) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_type::not_found) return FolderState::Missing;
    if (ec) {
        if (reason) *reason = ec.message();
        return FolderState::Unreadable;
    }
    return status.type() == fs::file_type::directory ? FolderState::Folder : FolderState::NotAFolder;
}

std::string CreateProjectFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0777) == 0) return {};
    return "Cannot create the folder " + QuotedPath(folder) + ": " + std::strerror(errno);
}

std::string EmptyProjectFolder(const std::string& folder) {
    // The paths of the files to delete are made before anything is written
    // or deleted: a want of memory leaves the folder as it was, and once
    // the guard file is written the deletions take none.
    constexpr std::string_view kGuard = "temp.txt";
    std::vector<FolderEntry> entries;
    if (std::string why = ListFolder(folder, entries); !why.empty())
        return "Cannot list the folder " + QuotedPath(folder) + ": " + why;
    std::vector<std::string> files;
    files.reserve(entries.size() + 1);
    bool guardListed = false;
    for (const FolderEntry& entry : entries) {
        if (entry.Folder && !entry.Link) continue;
        guardListed = guardListed || entry.Name == kGuard;
        files.push_back(InFolder(folder, entry.Name));
    }
    if (!guardListed) files.push_back(InFolder(folder, kGuard));
    if (std::string why = WriteFileAtomically(folder, std::string(kGuard), std::string_view()); !why.empty())
        return why;
    for (const std::string& file : files)
        if (::unlink(file.c_str()) != 0) return "Cannot delete " + QuotedPath(file) + ": " + std::strerror(errno);
    return {};
}

}  // namespace mirvak
