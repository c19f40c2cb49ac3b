/*
 * Picks, sizes, stages and places the default.bmp that an import gives its faces. DefaultSourceOf
 * makes the one choice of file that both DefaultTextureCounts and StageDefaultTexture rely on, so
 * the file that is counted is the file that is read. Staging only reads and appends to the
 * caller's list of ImportTexture. PlaceImportTextures is the separate step that writes, and it
 * skips any texture already found in the project folder.
 */
#include "tools/default_texture.h"

#include <filesystem>
#include <system_error>

#include "model/bitmap_file.h"
#include "opt/texture_bitmap.h"
#include "util/file_io.h"
#include "util/paths.h"

namespace mirvak {

namespace {

// The default.bmp an import takes: none when the model has a record of
// that name, else the project folder's when there is one, else the start
// folder's. Error: the project folder's could not be looked for.
struct DefaultSource {
    bool Wanted = false;
    bool InProjectFolder = false;
    std::string Path;
    std::string Error;
};

DefaultSource DefaultSourceOf(const State& state) {
    DefaultSource source;
    for (const Texture& texture : state.Textures)
        if (texture.FileName == kDefaultTextureName) return source;
    source.Wanted = true;
    const std::string inProject = InFolder(state.ProjectFolder, kDefaultTextureName);
    std::error_code ec;
    // The error_code form of exists reports a failure to look instead of throwing, and on failure
    // it yields false, so InProjectFolder stays false.
    source.InProjectFolder = std::filesystem::exists(inProject, ec);
    if (ec) source.Error = "Cannot examine \"" + inProject + "\": " + ec.message() + ".";
    source.Path = source.InProjectFolder ? inProject : InFolder(state.StartFolder, kDefaultTextureName);
    return source;
}

}  // namespace

StagedCounts DefaultTextureCounts(const State& state) {
    StagedCounts counts;
    const DefaultSource source = DefaultSourceOf(state);
    // A model that already has the record, or a project folder that could not be examined, is
    // counted as nothing; only the staging call reports the error.
    if (!source.Wanted || !source.Error.empty()) return counts;
    const auto size = ReadBitmapSize(source.Path);
    if (!size) return counts;
    return DefaultTextureCounts(state, size->first, size->second);
}

StagedCounts DefaultTextureCounts(const State& state, int32_t width, int32_t height) {
    StagedCounts counts;
    counts.Textures = 1;
    // The file's bytes as far as its header declares, and its picture.
    counts.PictureBytes = DeclaredBitmapBytes(width, height) + DecodedPictureBytes(width, height);
    // The last argument is true only when the model has no texture yet, which is the case in which
    // the picture is previewed.
    CountShownPicture(counts, width, height, state.Textures.empty());
    return counts;
}

std::string StageDefaultTexture(const State& state, std::vector<ImportTexture>& textures,
                                const BitmapAdmission& admit) {
    const DefaultSource source = DefaultSourceOf(state);
    if (!source.Wanted) return {};
    if (!source.Error.empty()) return source.Error;
    const std::string& path = source.Path;

    std::string why;
    auto bytes = ReadBitmapFileBytes(path, &why, nullptr, admit);
    // Nothing has been appended up to here, so every failure return leaves textures as the caller
    // passed it.
    if (!bytes) return "The default texture cannot be read. " + why + ".";
    BitmapResult decoded = DecodeTextureBitmap(*bytes);
    if (!decoded.bitmap) return "The default texture \"" + path + "\" cannot be used: " + decoded.error + ".";

    ImportTexture texture;
    texture.FileName = std::string(kDefaultTextureName);
    texture.BitmapBytes = std::move(*bytes);
    texture.Picture = std::move(decoded.bitmap);
    texture.InProjectFolder = source.InProjectFolder;
    textures.push_back(std::move(texture));
    return {};
}

std::string PlaceImportTextures(const State& state, const std::vector<ImportTexture>& textures,
                                std::vector<std::string>* newFiles) {
    for (const ImportTexture& texture : textures) {
        if (texture.InProjectFolder) continue;
        const std::string path = InFolder(state.ProjectFolder, texture.FileName);
        // The path is noted before the write: once the file is in place,
        // nothing may fail.
        if (newFiles) newFiles->push_back(path);
        std::error_code ec;
        // symlink_status does not follow a link, so even a dangling link at the path counts as an
        // existing file.
        const bool existed = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
        const std::string why = WriteFileAtomically(state.ProjectFolder, texture.FileName, texture.BitmapBytes);
        // The noted path is withdrawn when a file was there before the write, since it is then not
        // new, or when the write failed.
        if (newFiles && (existed || !why.empty())) newFiles->pop_back();
        if (!why.empty()) return "The bitmap \"" + path + "\" cannot be put into the project folder. " + why + ".";
    }
    return {};
}

}  // namespace mirvak
